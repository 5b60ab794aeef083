// The sky box through the fixed-function emulation: the cube of the star sky
// with its FVF, texture-stage states and transforms, drawn around the viewer.
#include "gl_device_fixture.h"

#include <algorithm>
#include <cstring>

namespace {
struct SkyVertex
{
    float position[3];
    float direction[3];
};

// Without the TEXCOORDSIZE3 term an FVF coordinate set has two floats, and the 24-byte vertices
// would not match.
constexpr DWORD kSkyFVF = D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
constexpr UINT kFaceSize = 4;

// The colour of each cube face (+X, -X, +Y, -Y, +Z, -Z); the +Z face has its
// top half (rows 0 and 1) in kZTopColour.
constexpr D3DCOLOR kFaceColours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu};
constexpr D3DCOLOR kZTopColour = 0xFFFFFFFFu;

// The 24 corners and 36 indices of the star sky: each corner three times, copy
// l looking up on the faces of axis l.
void BuildSky(SkyVertex* pVertices, uint16_t* pIndices)
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 3; ++l)
                {
                    // The four loop counters give each vertex its own slot from 0 to 23: i = 1, j
                    // = 0, k = 1, l = 2 is 12 + 3 + 2 = 17.
                    SkyVertex& v = pVertices[12 * i + 6 * j + 3 * k + l];
                    const float corner[3] = {i - 0.5f, j - 0.5f, k - 0.5f};
                    for (int a = 0; a < 3; ++a)
                    {
                        v.position[a] = 2000.0f * corner[a];
                        // Component l has size 1 and the other two 0.99995, so the largest names a
                        // single face. For i = j = 1, k = 0, l = 1 the direction is (0.99995, 1,
                        // -0.99995), which picks +Y; equal sizes would leave the face at a corner
                        // open.
                        v.direction[a] = (a == l ? 2.0f : 1.9999f) * corner[a];
                    }
                }
    // Six indices per face in the order -X, +X, +Y, -Y, +Z, -Z. Each group uses a single copy l,
    // as 0, 6, 3 and 9 all leave 0 when divided by 3, so a face never mixes lookups. The triangles
    // run clockwise seen from inside the cube, which the D3DCULL_CCW in Render keeps.
    const uint16_t indices[36] = {0, 6,  3,  3, 6, 9,  12, 15, 21, 12, 21, 18, 10, 7,  22, 7, 19, 22,
                                  1, 16, 13, 1, 4, 16, 5,  11, 17, 11, 23, 17, 2,  20, 8,  2, 14, 20};
    std::copy(indices, indices + 36, pIndices);
}

// A left-handed view from the origin along `forward`, with `right` and `up`.
D3DMATRIX LookFromOrigin(const float* right, const float* up, const float* forward)
{
    // The axes fill the columns, so a row vector times m gives its dot products with right, up and
    // forward. With forward -X the point (-1000, 0, 0) gets depth 1000.
    D3DMATRIX m = {};
    for (int a = 0; a < 3; ++a)
    {
        m.m[a][0] = right[a];
        m.m[a][1] = up[a];
        m.m[a][2] = forward[a];
    }
    m._44 = 1.0f;
    return m;
}

// Left-handed perspective projection with a square field of view of 90 degrees.
D3DMATRIX SkyProjection(float zn, float zf)
{
    D3DMATRIX m = {};
    m._11 = m._22 = 1.0f;  // cot(45 degrees)
    // Depth after the divide by w = z is 0 at zn and 1 at zf; the cube's walls, 1000 away, lie
    // between Render's 0.1 and 4000.
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

template <class T>
void Fill(T* pBuffer, const void* pData, UINT nBytes)
{
    void* pLocked = nullptr;
    ASSERT_EQ(pBuffer->Lock(0, 0, &pLocked, 0), S_OK);
    std::memcpy(pLocked, pData, nBytes);
    ASSERT_EQ(pBuffer->Unlock(), S_OK);
}
}  // namespace

class D3D9SkyBox : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        SkyVertex vertices[24];
        uint16_t indices[36];
        BuildSky(vertices, indices);
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY, kSkyFVF, D3DPOOL_MANAGED, &m_pVB,
                                                nullptr),
                  S_OK);
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                               &m_pIB, nullptr),
                  S_OK);
        Fill(m_pVB, vertices, sizeof(vertices));
        Fill(m_pIB, indices, sizeof(indices));
        ASSERT_EQ(m_pDevice->CreateCubeTexture(kFaceSize, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pCube, nullptr),
                  S_OK);
        // Asking for 0 levels gives the whole chain: 4, 2 and 1 texels.
        ASSERT_EQ(m_pCube->GetLevelCount(), 3u);
        for (UINT face = 0; face < 6; ++face)
        {
            for (UINT level = 0; level < m_pCube->GetLevelCount(); ++level)
            {
                FillFace(static_cast<D3DCUBEMAP_FACES>(face), level);
            }
        }
    }

    void FillFace(D3DCUBEMAP_FACES face, UINT level)
    {
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(m_pCube->GetLevelDesc(level, &desc), S_OK);
        ASSERT_EQ(m_pCube->LockRect(face, level, &locked, nullptr, 0), S_OK);
        for (UINT row = 0; row < desc.Height; ++row)
        {
            // Pitch counts bytes and may exceed the row's width, so the step is made on a BYTE
            // pointer.
            DWORD* pRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
            // At 4 texels rows 0 and 1 are the top, at 2 row 0; at the 1-texel level Height / 2 is
            // 0 and the face takes its plain colour.
            const bool bTop = face == D3DCUBEMAP_FACE_POSITIVE_Z && row < desc.Height / 2;
            std::fill(pRow, pRow + desc.Width, bTop ? kZTopColour : kFaceColours[face]);
        }
        ASSERT_EQ(m_pCube->UnlockRect(face, level), S_OK);
    }

    void TearDown() override
    {
        for (IUnknown* pObject :
             {static_cast<IUnknown*>(m_pVB), static_cast<IUnknown*>(m_pIB), static_cast<IUnknown*>(m_pCube)})
        {
            if (pObject != nullptr)
            {
                pObject->Release();
            }
        }
        GLDeviceTest::TearDown();
    }

    // The sky box's draw, state for state.
    void Render(const D3DMATRIX& view)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        // No shaders bound means the fixed-function path, driven by the FVF and the stage states
        // below.
        m_pDevice->SetPixelShader(nullptr);
        m_pDevice->SetVertexShader(nullptr);
        ASSERT_EQ(m_pDevice->SetFVF(kSkyFVF), S_OK);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Alpha comes from this factor, not the texture, and 0 makes every drawn pixel's alpha 0.
        // That is why the tests mask their colours with 0x00FFFFFF.
        m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0);
        m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        m_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        m_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        m_pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        m_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
        m_pDevice->SetStreamSource(0, m_pVB, 0, sizeof(SkyVertex));
        m_pDevice->SetIndices(m_pIB);
        m_pDevice->SetTexture(0, m_pCube);
        m_pDevice->SetTexture(1, nullptr);
        const D3DMATRIX identity = LookFromOrigin(kX, kY, kZ);
        const D3DMATRIX projection = SkyProjection(0.1f, 4000.0f);
        // The view goes in as the world matrix beside an identity view; the product of the three
        // matrices is the same either way.
        m_pDevice->SetTransform(D3DTS_WORLD, &view);
        m_pDevice->SetTransform(D3DTS_VIEW, &identity);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12), S_OK);
        m_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        m_pDevice->EndScene();
    }

    static constexpr float kX[3] = {1, 0, 0};
    static constexpr float kY[3] = {0, 1, 0};
    static constexpr float kZ[3] = {0, 0, 1};
    static constexpr float kNegX[3] = {-1, 0, 0};
    static constexpr float kNegY[3] = {0, -1, 0};
    static constexpr float kNegZ[3] = {0, 0, -1};

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    IDirect3DCubeTexture9* m_pCube = nullptr;
};

TEST_F(D3D9SkyBox, EachFaceShowsItsColourInItsDirectionWithTheFactorsAlpha)
{
    struct Case
    {
        const char* pName;
        const float* pRight;
        const float* pUp;
        const float* pForward;
        D3DCUBEMAP_FACES face;
    };
    // +Z is left out since its centre lies on the border of its two colours; the test after this
    // one covers it. Each right vector is the cross product of up and forward, so no view is
    // mirrored.
    const Case cases[] = {
        {"+X", kNegZ, kY, kX, D3DCUBEMAP_FACE_POSITIVE_X},    {"-X", kZ, kY, kNegX, D3DCUBEMAP_FACE_NEGATIVE_X},
        {"+Y", kX, kNegZ, kY, D3DCUBEMAP_FACE_POSITIVE_Y},    {"-Y", kX, kZ, kNegY, D3DCUBEMAP_FACE_NEGATIVE_Y},
        {"-Z", kNegX, kY, kNegZ, D3DCUBEMAP_FACE_NEGATIVE_Z},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Render(LookFromOrigin(c.pRight, c.pUp, c.pForward));
        ExpectColour(Pixel(kSize / 2, kSize / 2), kFaceColours[c.face] & 0x00FFFFFFu);
    }
}

TEST_F(D3D9SkyBox, TheTopRowsOfAFaceAppearAtTheTopOfTheScreen)
{
    Render(LookFromOrigin(kX, kY, kZ));
    // A quarter down the screen, with a 90 degree view, looks a quarter down the face: the border
    // of rows 0 and 1, both in kZTopColour. Three quarters down meets rows 2 and 3.
    ExpectColour(Pixel(kSize / 2, kSize / 4), kZTopColour & 0x00FFFFFFu);
    ExpectColour(Pixel(kSize / 2, 3 * kSize / 4), kFaceColours[D3DCUBEMAP_FACE_POSITIVE_Z] & 0x00FFFFFFu);
}
