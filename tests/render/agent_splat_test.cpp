// Far agents splatted against the same agents as points, on the program's own
// effect and mesh: a crowd whose agents share pixels (the nearest must win), a
// crowd reaching past every edge of the view, another back-buffer size, far
// agents behind a near mesh and in front of a mesh, with the mesh drawn before
// them and after them. The picture is the points' picture within rounding.
// And the records packed in pieces, in any order, draw what one piece does.
#include "agent_scene.h"
#include "case_name.h"
#include "gl_device_fixture.h"

#include <random>

namespace {

constexpr D3DCOLOR kClear = 0xFF101418u;
constexpr float kFieldOfView = 0.785398f;
// What lighting from a position carried through the view-projection and back
// may move a channel by.
constexpr int kRounding = 2;
// The share of the far agents whose pixel may differ: a point whose centre
// lies within the rasteriser's snapping of a pixel's edge may land in the
// pixel beside the splat's, and two agents in one pixel whose depths the D16
// buffer cannot tell apart show the one drawn last as points.
constexpr double kMostDifferingShare = 0.01;

const D3DXCOLOR kPalette[6] = {
    D3DXCOLOR(1.0f, 0.2f, 0.2f, 1.0f), D3DXCOLOR(0.2f, 1.0f, 0.2f, 1.0f), D3DXCOLOR(0.2f, 0.3f, 1.0f, 1.0f),
    D3DXCOLOR(1.0f, 1.0f, 0.2f, 1.0f), D3DXCOLOR(0.2f, 1.0f, 1.0f, 1.0f), D3DXCOLOR(1.0f, 0.3f, 1.0f, 1.0f),
};

// Where the mesh stands against the far agents, and when it is drawn.
enum class MeshPlace
{
    None,
    InFront,          // near the eye, far agents behind it
    Behind,           // the far agents between it and the eye
    BehindDrawnLast,  // as Behind, but drawn after them
    InFrontDrawnLast,
};

struct SplatCase
{
    const char* szName;
    UINT nWidth;
    UINT nHeight;
    int nFarAgents;
    // Far agents spread over this much of the view's width and height (more
    // than 1 reaches past its edges), or when negative in a band this wide
    // across the view's four edges, between these depths.
    float fSpread;
    float fNearest;
    float fFarthest;
    MeshPlace mesh;
};

void PrintTo(const SplatCase& splatCase, std::ostream* pStream)
{
    *pStream << splatCase.szName;
}

const SplatCase kSplatCases[] = {
    {"CrowdSharingPixels", 160, 120, 4000, 0.9f, 100.0f, 800.0f, MeshPlace::None},
    {"PastEveryEdge", 160, 120, 4000, 1.6f, 20.0f, 900.0f, MeshPlace::None},
    {"AlongTheEdges", 160, 120, 3000, -0.04f, 50.0f, 900.0f, MeshPlace::None},
    {"AnotherBackBuffer", 96, 150, 3000, 1.2f, 50.0f, 900.0f, MeshPlace::None},
    {"BehindANearMesh", 160, 120, 3000, 0.3f, 40.0f, 600.0f, MeshPlace::InFront},
    {"InFrontOfAMesh", 160, 120, 1500, 0.15f, 11.0f, 22.0f, MeshPlace::Behind},
    {"InFrontOfAMeshDrawnLast", 160, 120, 1500, 0.15f, 11.0f, 22.0f, MeshPlace::BehindDrawnLast},
    {"BehindANearMeshDrawnLast", 160, 120, 3000, 0.3f, 40.0f, 600.0f, MeshPlace::InFrontDrawnLast},
};

class AgentSplatPicture : public GLDeviceTest, public testing::WithParamInterface<SplatCase>
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        const SplatCase& splatCase = GetParam();
        ResizeBackBuffer(splatCase.nWidth, splatCase.nHeight);
        ASSERT_EQ(m_Scene.Create(m_pDevice, static_cast<UINT>(splatCase.nFarAgents) + 1), S_OK);
        const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f), at(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        const float fAspect = static_cast<float>(splatCase.nWidth) / static_cast<float>(splatCase.nHeight);
        D3DXMatrixPerspectiveFovLH(&projection, kFieldOfView, fAspect, 10.0f, 1000.0f);
        m_Scene.SetCamera(view, projection);
        MakeAgents(splatCase, fAspect);
    }

    void TearDown() override
    {
        m_Scene.Release();
        GLDeviceTest::TearDown();
    }

    void MakeAgents(const SplatCase& splatCase, float fAspect)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-1.0f, 1.0f);
        std::uniform_real_distribution<float> depth(splatCase.fNearest, splatCase.fFarthest);
        const float fTanHalfHeight = std::tan(0.5f * kFieldOfView);
        for (int i = 0; i < splatCase.nFarAgents; ++i)
        {
            const float fZ = depth(random);
            float fAcross[2] = {across(random) * splatCase.fSpread, across(random) * splatCase.fSpread};
            if (splatCase.fSpread < 0.0f)
            {
                // One coordinate anywhere along the edge, the other across it.
                const int nAlong = i % 2;
                fAcross[nAlong] = across(random);
                fAcross[1 - nAlong] = ((i / 2) % 2 == 0 ? 1.0f : -1.0f) * (1.0f + fAcross[1 - nAlong]);
            }
            Agent agent;
            D3DXMatrixTranslation(&agent.world, fAcross[0] * fZ * fTanHalfHeight * fAspect,
                                  fAcross[1] * fZ * fTanHalfHeight, fZ);
            agent.colour = kPalette[random() % 6];
            m_FarAgents.push_back(agent);
        }
        const float fMeshDepth =
            splatCase.mesh == MeshPlace::InFront || splatCase.mesh == MeshPlace::InFrontDrawnLast ? 12.0f : 30.0f;
        D3DXMATRIX turn, place;
        D3DXMatrixRotationYawPitchRoll(&turn, 1.2f, 0.3f, 0.0f);
        D3DXMatrixTranslation(&place, 0.0f, 0.0f, fMeshDepth);
        D3DXMatrixMultiply(&m_Mesh.world, &turn, &place);
        m_Mesh.colour = D3DXCOLOR(0.9f, 0.9f, 0.9f, 1.0f);
    }

    // The frame as the case draws it, far agents drawn as asked.
    Picture DrawFrame(FarAgentsDrawing drawing)
    {
        const MeshPlace mesh = GetParam().mesh;
        const bool bMeshFirst = mesh == MeshPlace::InFront || mesh == MeshPlace::Behind;
        const bool bMeshLast = mesh == MeshPlace::InFrontDrawnLast || mesh == MeshPlace::BehindDrawnLast;
        std::vector<Agent> agents = m_FarAgents;
        std::vector<AgentLook> looks(agents.size(), AgentLook::Point);
        if (bMeshFirst)
        {
            agents.push_back(m_Mesh);
            looks.push_back(AgentLook::Mesh);
        }
        ClearTo(kClear);
        m_pDevice->BeginScene();
        EXPECT_EQ(m_Scene.DrawLooks(agents, looks, drawing), bMeshFirst ? 2 : 1);
        if (bMeshLast)
        {
            EXPECT_EQ(m_Scene.Draw({m_Mesh}, AgentDrawPath::Instanced), 1);
        }
        m_pDevice->EndScene();
        return Read();
    }

    AgentScene m_Scene;
    std::vector<Agent> m_FarAgents;
    Agent m_Mesh;
};

int PixelsBeyond(const Picture& a, const Picture& b, int nTolerance)
{
    int nBeyond = 0;
    for (int y = 0; y < a.nHeight; ++y)
    {
        for (int x = 0; x < a.nWidth; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > nTolerance)
                {
                    ++nBeyond;
                    break;
                }
            }
        }
    }
    return nBeyond;
}

TEST_P(AgentSplatPicture, IsThePointsPicture)
{
    const Picture points = DrawFrame(FarAgentsDrawing::Points);
    const Picture splat = DrawFrame(FarAgentsDrawing::Splat);
    ASSERT_EQ(splat.nWidth, static_cast<int>(GetParam().nWidth));
    ASSERT_EQ(splat.nHeight, static_cast<int>(GetParam().nHeight));
    EXPECT_LE(PixelsBeyond(splat, points, kRounding), GetParam().nFarAgents * kMostDifferingShare);
    // The far agents show: hundreds of pixels are not the background.
    ClearTo(kClear);
    EXPECT_GT(PixelsBeyond(splat, Read(), kRounding), 300);
}

INSTANTIATE_TEST_SUITE_P(, AgentSplatPicture, testing::ValuesIn(kSplatCases), CaseName());

class AgentPacking : public GLDeviceTest
{
};

// Runs the pieces one after another from the last to the first.
void RunPiecesBackwards(void*, size_t nCount, size_t nGrain, PieceRunner::PieceFunction fnPiece, void* pPiece)
{
    for (size_t nBegin = (nCount - 1) / nGrain * nGrain;; nBegin -= nGrain)
    {
        fnPiece(pPiece, nBegin, std::min(nBegin + nGrain, nCount));
        if (nBegin == 0)
            break;
    }
}

// Every piece in one call, as a pool of one worker runs them.
void RunPiecesAtOnce(void*, size_t nCount, size_t, PieceRunner::PieceFunction fnPiece, void* pPiece)
{
    fnPiece(pPiece, 0, nCount);
}

// Four pieces and a bit, meshes and points in each of them and some left out:
// every record lands where one piece puts it, whatever order the pieces run.
TEST_F(AgentPacking, PiecesInAnyOrderDrawWhatOnePieceDraws)
{
    constexpr int kAgents = 4 * static_cast<int>(kAgentsPerPackPiece) + 1000;
    ResizeBackBuffer(160, 120);
    AgentScene scene;
    ASSERT_EQ(scene.Create(m_pDevice, kAgents), S_OK);
    const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f), at(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, kFieldOfView, 160.0f / 120.0f, 1.0f, 1000.0f);
    scene.SetCamera(view, projection);

    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-1.0f, 1.0f);
    std::vector<Agent> agents(kAgents);
    std::vector<AgentLook> looks(kAgents, AgentLook::Point);
    for (int i = 0; i < kAgents; ++i)
    {
        const bool bMesh = i % 7919 == 0;
        const float fZ = bMesh ? 60.0f : 200.0f + 600.0f * std::abs(across(random));
        D3DXMatrixTranslation(&agents[i].world, across(random) * fZ * 0.5f, across(random) * fZ * 0.4f, fZ);
        agents[i].colour = kPalette[i % 6];
        looks[i] = bMesh ? AgentLook::Mesh : (i % 5 == 0 ? AgentLook::Unseen : AgentLook::Point);
    }
    Picture pictures[3];
    const PieceRunner runners[3] = {PieceRunner(), PieceRunner{RunPiecesBackwards, nullptr},
                                    PieceRunner{RunPiecesAtOnce, nullptr}};
    for (int nRun = 0; nRun < 3; ++nRun)
    {
        ClearTo(kClear);
        m_pDevice->BeginScene();
        EXPECT_EQ(scene.DrawLooks(agents, looks, FarAgentsDrawing::Points, runners[nRun]), 2);
        m_pDevice->EndScene();
        pictures[nRun] = Read();
    }
    scene.Release();
    EXPECT_EQ(LargestDifference(pictures[0], pictures[1]), 0) << "pieces backwards";
    EXPECT_EQ(LargestDifference(pictures[0], pictures[2]), 0) << "pieces at once";
    ClearTo(kClear);
    EXPECT_GT(PixelsBeyond(pictures[0], Read(), 0), 1000);
}

}  // namespace
