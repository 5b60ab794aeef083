// The small agent mesh: made from the agent mesh by the simplifier, over the
// same vertices, keeping the outline (the box round its triangles) with a
// fraction of the triangles.
#include "gl_device_fixture.h"
#include "render/AgentResources.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SmallMesh.h"
#include "small_mesh_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The box round the vertices that the indices use.
struct Box
{
    // The box starts inside out, so the first vertex taken in replaces both corners. With no
    // indices at all it stays that way, and its extent is negative.
    D3DXVECTOR3 vMin{1e30f, 1e30f, 1e30f};
    D3DXVECTOR3 vMax{-1e30f, -1e30f, -1e30f};
};

// Goes through the indices and not the vertex list, because the full and the small mesh share one
// vertex buffer: a vertex that the small mesh no longer uses must not widen its box.
Box BoxOf(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices)
{
    Box box;
    for (uint32_t i : indices)
    {
        const FLOAT* p = vertices[i].position;
        box.vMin = D3DXVECTOR3(std::min(box.vMin.x, p[0]), std::min(box.vMin.y, p[1]), std::min(box.vMin.z, p[2]));
        box.vMax = D3DXVECTOR3(std::max(box.vMax.x, p[0]), std::max(box.vMax.y, p[1]), std::max(box.vMax.z, p[2]));
    }
    return box;
}

// Measured from the model's origin and left squared, which is enough for comparing two lengths and
// saves the root.
float LengthSq(const MeshVertex& vertex)
{
    const FLOAT* p = vertex.position;
    return p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
}

// Loads the agent mesh through the program's own loader before a test. A test makes the small
// index buffer itself and puts it in m_pSmallIB, so that TearDown releases it even when an
// assertion ends the test early.
class SmallMesh : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_EQ(LoadMesh(m_pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &m_pVB, &m_pIB,
                           &m_dwFaces, &m_dwVertices, &m_dwIndices),
                  S_OK);
    }

    // The buffers are released before the base class's TearDown, since they were made with the
    // device that the base class provides.
    void TearDown() override
    {
        SafeRelease(m_pSmallIB);
        SafeRelease(m_pIB);
        SafeRelease(m_pVB);
        GLDeviceTest::TearDown();
    }

    // Copies the indices out as 32-bit numbers whatever the buffer's format, so that the full and
    // the small mesh can be compared alike. dwCount must be no more than the buffer holds, as the
    // loop reads that many without asking.
    std::vector<uint32_t> Indices(IDirect3DIndexBuffer9* pIB, DWORD dwCount) const
    {
        D3DINDEXBUFFER_DESC desc;
        EXPECT_EQ(pIB->GetDesc(&desc), S_OK);
        void* pLocked = nullptr;
        EXPECT_EQ(pIB->Lock(0, 0, &pLocked, D3DLOCK_READONLY), S_OK);
        std::vector<uint32_t> indices(dwCount);
        for (DWORD i = 0; i < dwCount; ++i)
            indices[i] = desc.Format == D3DFMT_INDEX16 ? static_cast<const uint16_t*>(pLocked)[i]
                                                       : static_cast<const uint32_t*>(pLocked)[i];
        pIB->Unlock();
        return indices;
    }

    // Reads the buffer as an array of MeshVertex, which holds because SetUp loads the mesh with
    // g_MeshVertexElements and the tests pass sizeof(MeshVertex) as the stride.
    std::vector<MeshVertex> Vertices() const
    {
        std::vector<MeshVertex> vertices(m_dwVertices);
        void* pLocked = nullptr;
        EXPECT_EQ(m_pVB->Lock(0, 0, &pLocked, D3DLOCK_READONLY), S_OK);
        std::copy_n(static_cast<const MeshVertex*>(pLocked), m_dwVertices, vertices.data());
        m_pVB->Unlock();
        return vertices;
    }

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    IDirect3DIndexBuffer9* m_pSmallIB = nullptr;
    DWORD m_dwFaces = 0, m_dwVertices = 0, m_dwIndices = 0;
};

TEST_F(SmallMesh, HasAFractionOfTheTrianglesAndKeepsTheAgentsOutline)
{
    DWORD dwSmallIndices = 0;
    // Starts below zero, so that the check for at least 0 further down also shows that the call
    // wrote an error value.
    float fError = -1.0f;
    ASSERT_EQ(CreateSmallMeshIndices(m_pDevice, m_pVB, m_dwVertices, sizeof(MeshVertex), m_pIB, m_dwIndices,
                                     &m_pSmallIB, &dwSmallIndices, &fError),
              S_OK);
    // Has to hold before the counts below mean anything: dividing by 3 would quietly round a
    // cut-off triangle away.
    ASSERT_EQ(dwSmallIndices % 3, 0u);
    EXPECT_GE(dwSmallIndices / 3, 12u);
    EXPECT_LE(dwSmallIndices / 3, 16u);
    // Both sides are whole-number divisions: a mesh of 100 faces would allow at most 32 triangles
    // here, being strictly less than 33.
    EXPECT_LT(dwSmallIndices / 3, m_dwFaces / 3) << "a third of the full mesh's triangles at most";
    EXPECT_GE(fError, 0.0f);
    EXPECT_LT(fError, 0.1f) << "the simplified surface within a tenth of the mesh's extent";

    const std::vector<MeshVertex> vertices = Vertices();
    const std::vector<uint32_t> full = Indices(m_pIB, m_dwIndices);
    const std::vector<uint32_t> small = Indices(m_pSmallIB, dwSmallIndices);
    float fFullRadiusSq = 0.0f;
    // The farthest vertex that the full mesh uses sets a sphere round the origin, and no vertex of
    // the small mesh may lie outside it.
    for (uint32_t i : full)
        fFullRadiusSq = std::max(fFullRadiusSq, LengthSq(vertices[i]));
    for (uint32_t i : small)
    {
        // An assertion and not an expectation, because the next line, and BoxOf after it, use the
        // index to reach into the vertices.
        ASSERT_LT(i, m_dwVertices);
        EXPECT_LE(LengthSq(vertices[i]), fFullRadiusSq);
    }
    // The outline: nose, fin tips and tail span nearly the full mesh's box.
    const Box fullBox = BoxOf(vertices, full);
    const Box smallBox = BoxOf(vertices, small);
    const float fullMin[3] = {fullBox.vMin.x, fullBox.vMin.y, fullBox.vMin.z};
    const float fullMax[3] = {fullBox.vMax.x, fullBox.vMax.y, fullBox.vMax.z};
    const float smallMin[3] = {smallBox.vMin.x, smallBox.vMin.y, smallBox.vMin.z};
    const float smallMax[3] = {smallBox.vMax.x, smallBox.vMax.y, smallBox.vMax.z};
    for (int a = 0; a < 3; ++a)
    {
        // The small mesh may lose a tenth of the span on an axis but may not gain any: an axis 2
        // long has to come out between 1.8 and 2. The upper bound needs no slack, as the small
        // triangles use the same vertices and no newly computed ones.
        const float fExtent = fullMax[a] - fullMin[a];
        EXPECT_GE(smallMax[a] - smallMin[a], 0.9f * fExtent) << "axis " << a;
        EXPECT_LE(smallMax[a] - smallMin[a], fExtent) << "axis " << a;
    }
}

// The simplifier left alone folds a flat two-sided plate away at no error:
// a plate beside a box keeps some of its triangles and its span.
TEST(SimplifyTriangles, KeepsATwoSidedPlateBesideASolid)
{
    // A tetrahedron and, away from it, a square plate with both sides.
    const float positions[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},   // solid
                                  {3, 0, 0}, {5, 0, 0}, {5, 2, 0}, {3, 2, 0},   // plate, side A
                                  {3, 0, 0}, {5, 0, 0}, {5, 2, 0}, {3, 2, 0}};  // plate, side B
    // Side B has the positions of side A under numbers of its own and winds the other way (4, 5, 6
    // against 8, 10, 9), so the two sides face apart. The solid uses vertices 0 to 3, so any index
    // from 4 up belongs to the plate.
    const uint32_t indices[] = {0, 2,  1, 0, 1,  3, 0, 3, 2, 1, 2, 3,           // solid
                                4, 5,  6, 4, 6,  7,                             // side A
                                8, 10, 9, 8, 11, 10};                           // side B
    // Eight triangles toward 3, which is fewer than the solid alone has, so the plate has to last
    // although the target leaves no room for it.
    const SimplifiedTriangles small =
        SimplifyTriangles(indices, std::size(indices), positions, std::size(positions), sizeof(positions[0]), 3);
    size_t nPlate = 0;
    float fPlateMaxX = 0.0f;
    for (uint32_t i : small.indices)
    {
        // The comparison counts as 0 or 1, so this counts corners and not triangles: the 6
        // expected below are two triangles.
        nPlate += i >= 4;
        if (i >= 4)
            fPlateMaxX = std::max(fPlateMaxX, positions[i][0]);
    }
    EXPECT_GE(nPlate, 6u) << "a triangle on each side of the plate";
    // Compared exactly, since the value is copied from the positions: a corner on the plate's far
    // edge, at x = 5, must still be in use.
    EXPECT_EQ(fPlateMaxX, 5.0f);
}

// Positions of three floats and the triangles over them, for the simplifier.
struct Triangles
{
    // Three floats to a vertex, one after the other, so vertex i starts at element 3 * i and the
    // vertex count is the size divided by 3.
    std::vector<float> positions;
    std::vector<uint32_t> indices;
};

// A tetrahedron: four solid triangles over four corners.
Triangles Tetrahedron()
{
    return {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}};
}

// A cube of eight shared corners, or of four corners a side as meshes with hard
// edges have them: 12 triangles either way.
Triangles Cube(bool bCornersPerSide)
{
    // A corner's number holds its coordinates in its bits, x lowest: corner 5 is binary 101, so x
    // = 1, y = 0, z = 1. A side lists its corners in order round the square, turning so that the
    // right-hand normal points out of the cube; any other order would break the two triangles cut
    // from it below.
    const uint32_t sides[6][4] = {{2, 3, 1, 0}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    Triangles cube;
    // With shared corners, corner i is stored as vertex i, which is what lets the numbers in sides
    // serve as indices unchanged. With corners per side the loop does not run at all.
    for (int i = 0; i < 8 && !bCornersPerSide; ++i)
        cube.positions.insert(cube.positions.end(), {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    for (const auto& side : sides)
    {
        uint32_t corner[4];
        for (int c = 0; c < 4; ++c)
        {
            // The new index is the vertex count before the insertion below, so the two must stay
            // in this order. The first side gets vertices 0 to 3, the second 4 to 7, and the last
            // ends at 23.
            corner[c] = bCornersPerSide ? static_cast<uint32_t>(cube.positions.size() / 3) : side[c];
            if (bCornersPerSide)
                cube.positions.insert(cube.positions.end(),
                                      {float(side[c] & 1), float((side[c] >> 1) & 1), float((side[c] >> 2) & 1)});
        }
        cube.indices.insert(cube.indices.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
    return cube;
}

// A flat two-sided strip of nTriangles a side, away from the origin: a fin.
Triangles TwoSidedStrip(unsigned nTriangles)
{
    Triangles strip;
    for (int side = 0; side < 2; ++side)
    {
        const uint32_t first = static_cast<uint32_t>(strip.positions.size() / 3);
        // A strip of n triangles needs n + 2 vertices. They zigzag between y = 0 and y = 1 and
        // step along x every second one: (3,0), (3,1), (4,0), (4,1).
        for (unsigned i = 0; i < nTriangles + 2; ++i)
            strip.positions.insert(strip.positions.end(), {3.0f + float(i / 2), float(i % 2), 0.0f});
        for (uint32_t i = 0; i < nTriangles; ++i)
        {
            // Neighbouring triangles of a strip wind opposite ways, so every second one has its
            // last two corners swapped to make a side face one way; the second side swaps the
            // others instead. With one triangle a side this gives 0, 1, 2 and 3, 5, 4.
            const bool bForward = (i % 2 == 0) == (side == 0);
            strip.indices.insert(strip.indices.end(),
                                 {first + i, first + i + (bForward ? 1 : 2), first + i + (bForward ? 2 : 1)});
        }
    }
    return strip;
}

// The solid beside the fin, the fin's indices after the solid's vertices.
Triangles Beside(const Triangles& solid, const Triangles& fin)
{
    Triangles both = solid;
    // The solid keeps its own numbers and only the fin's are moved up: behind a tetrahedron the
    // fin's index 0 becomes 4. The test that looks for the solid's triangles in the result relies
    // on this.
    const uint32_t nSolidVertices = static_cast<uint32_t>(solid.positions.size() / 3);
    both.positions.insert(both.positions.end(), fin.positions.begin(), fin.positions.end());
    for (uint32_t i : fin.indices)
        both.indices.push_back(nSolidVertices + i);
    return both;
}

// The vertex count follows from the bytes and the stride, so a stride other than 12 changes it
// too: the 96 bytes of a cube with shared corners are 8 vertices at 12 bytes and would be 12 at 8
// bytes.
SimplifiedTriangles SimplifyToward(const Triangles& triangles, size_t nTarget, size_t nStride = 3 * sizeof(float))
{
    return SimplifyTriangles(triangles.indices.data(), triangles.indices.size(), triangles.positions.data(),
                             triangles.positions.size() * sizeof(float) / nStride, nStride, nTarget);
}

// Meshes at or under the target, a fin alone (no solid part), a solid under
// the target beside a fin over it: the simplifier is never asked for more
// triangles than it is given (it asserts), and what it need not simplify comes
// back as given, each triangle with its own vertices.
TEST(SimplifyTriangles, GivesBackWhatIsAlreadyWithinTheTarget)
{
    const Triangles triangle = {{0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 1, 2}};
    const struct
    {
        const char* szName;
        Triangles triangles;
        size_t nTarget;
    } cases[] = {
        {"no triangle", {}, kSmallMeshTriangles},
        {"one triangle", triangle, kSmallMeshTriangles},
        {"one triangle toward none", triangle, 0},
        {"a tetrahedron at its own count", Tetrahedron(), 4},
        {"a cube of shared corners", Cube(false), kSmallMeshTriangles},
        {"a cube with corners of its own a side", Cube(true), kSmallMeshTriangles},
        {"a cube at its own count", Cube(true), 12},
        {"a fin of one triangle a side", TwoSidedStrip(1), kSmallMeshTriangles},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        const SimplifiedTriangles small = SimplifyToward(c.triangles, c.nTarget);
        // Comparing the index lists pins the order of the triangles and the vertex of each corner.
        // The same shape over other vertices at the same positions would fail, as for the cube
        // that has 24 vertices at 8 places.
        EXPECT_EQ(small.indices, c.triangles.indices);
        EXPECT_EQ(small.fRelativeError, 0.0f);
    }
}

TEST(SimplifyTriangles, SimplifiesEachPartOnlyWhereItIsOverItsTarget)
{
    {
        SCOPED_TRACE("a fin alone, over the target");
        // Twelve triangles a side make 24, or 72 indices, of which at most 36 may come back.
        // Something must be left too, since there is no solid part to stand in for a fin that
        // vanished.
        const Triangles fin = TwoSidedStrip(12);
        const SimplifiedTriangles small = SimplifyToward(fin, kSmallMeshTriangles);
        EXPECT_GT(small.indices.size(), 0u);
        EXPECT_LE(small.indices.size(), fin.indices.size() / 2);
    }
    {
        SCOPED_TRACE("a tetrahedron within what the fin leaves of the target");
        const Triangles tetrahedron = Tetrahedron();
        // 20 triangles toward 14: the fin's 16 toward 8, the tetrahedron's 4 toward at least 6.
        const Triangles both = Beside(tetrahedron, TwoSidedStrip(8));
        const SimplifiedTriangles small = SimplifyToward(both, kSmallMeshTriangles);
        // Fewer indices than given shows that the fin was simplified. The assertion after it keeps
        // the subtraction from end() below within the list.
        ASSERT_LT(small.indices.size(), both.indices.size());
        ASSERT_GE(small.indices.size(), tetrahedron.indices.size());
        // The solid's triangles are looked for at the end of the result, although Beside put them
        // first in the input: the test relies on the simplifier giving out the solid part after
        // the fin.
        const std::vector<uint32_t> solidPart(small.indices.end() - tetrahedron.indices.size(), small.indices.end());
        EXPECT_EQ(solidPart, tetrahedron.indices) << "the solid's triangles as given";
    }
}

// Indices that are not triangles over the vertices would trip the simplifier's
// and the remaps' assertions: they give nothing.
TEST(SimplifyTriangles, GivesNothingForIndicesThatAreNotTrianglesOverTheVertices)
{
    Triangles pastTheVertices = Cube(false);
    // The cube with shared corners has vertices 0 to 7, so 8 is the first number that is too high.
    pastTheVertices.indices.back() = 8;
    Triangles cutShort = Cube(false);
    cutShort.indices.pop_back();
    const struct
    {
        const char* szName;
        Triangles triangles;
        size_t nStride;
    } cases[] = {
        {"an index past the vertices", pastTheVertices, 12},
        {"a triangle cut short", cutShort, 12},
        {"a stride narrower than a position", Cube(false), 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_TRUE(SimplifyToward(c.triangles, 1, c.nStride).indices.empty());
    }
}

// A user's mesh of any size gets a small mesh only where the simplifier brings
// it below its own triangles; otherwise it is its own small mesh: no buffer,
// no error.
class SmallMeshOfAFile : public GLDeviceTest
{
protected:
    struct Made
    {
        // Starts as a failure, so a file that does not load cannot pass the tests' check for S_OK.
        HRESULT hr = E_FAIL;
        DWORD dwFaces = 0;
        DWORD dwSmallIndices = 0;
        bool bSmallBuffer = false;
    };

    // Takes a file's bytes through the loader and the making of the small mesh, and gives back
    // plain facts, so that no buffer outlives the call. It uses EXPECT because gtest's ASSERT
    // needs a function returning void; the test goes on after a failed load, hence the check of
    // both pointers.
    Made Make(const std::string& bytes)
    {
        Made made;
        IDirect3DVertexBuffer9* pVB = nullptr;
        IDirect3DIndexBuffer9* pIB = nullptr;
        IDirect3DIndexBuffer9* pSmallIB = nullptr;
        DWORD dwVertices = 0, dwIndices = 0;
        EXPECT_EQ(LoadMesh(m_pDevice, WriteFile("agent.x", bytes).c_str(), g_MeshVertexElements, &pVB, &pIB,
                           &made.dwFaces, &dwVertices, &dwIndices),
                  S_OK);
        if (pVB && pIB)
        {
            // A marker that is no real count: the 0 that the tests expect where no small mesh is
            // made must have been written by the call.
            made.dwSmallIndices = 0xDEAD;
            made.hr = CreateSmallMeshIndices(m_pDevice, pVB, dwVertices, sizeof(MeshVertex), pIB, dwIndices, &pSmallIB,
                                             &made.dwSmallIndices, nullptr);
        }
        made.bSmallBuffer = pSmallIB != nullptr;
        SafeRelease(pSmallIB);
        SafeRelease(pIB);
        SafeRelease(pVB);
        return made;
    }
};

TEST_F(SmallMeshOfAFile, IsMadeOnlyWithFewerTrianglesThanTheMesh)
{
    // The last row has exactly kSmallMeshTriangles triangles and still gets no buffer; the loop
    // after the table starts one triangle above that, so the two pin the limit from both sides.
    const struct
    {
        const char* szName;
        std::string bytes;
        DWORD dwFaces;
    } tooSmall[] = {
        {"one triangle", TriangleXFile(XEncoding::Text), 1},
        {"a cube in text", CubeXFile(XEncoding::Text), 12},
        {"a cube in compressed binary", CubeXFile(XEncoding::CompressedBinary), 12},
        {"a cube with vertex colours", CubeXFile(XEncoding::Binary, true), 12},
        {"a strip just under the small mesh", StripXFile(kSmallMeshTriangles - 1), kSmallMeshTriangles - 1},
        {"a strip of the small mesh's triangles", StripXFile(kSmallMeshTriangles), kSmallMeshTriangles},
    };
    for (const auto& c : tooSmall)
    {
        SCOPED_TRACE(c.szName);
        const Made made = Make(c.bytes);
        EXPECT_EQ(made.dwFaces, c.dwFaces);
        EXPECT_EQ(made.hr, S_OK);
        EXPECT_FALSE(made.bSmallBuffer);
        EXPECT_EQ(made.dwSmallIndices, 0u);
    }
    for (unsigned nTriangles : {kSmallMeshTriangles + 1, 3 * kSmallMeshTriangles})
    {
        SCOPED_TRACE(testing::Message() << "a strip of " << nTriangles);
        const Made made = Make(StripXFile(nTriangles));
        EXPECT_EQ(made.hr, S_OK);
        EXPECT_TRUE(made.bSmallBuffer);
        EXPECT_EQ(made.dwSmallIndices % 3, 0u);
        EXPECT_GT(made.dwSmallIndices, 0u);
        EXPECT_LE(made.dwSmallIndices / 3, kSmallMeshTriangles);
    }
}

// Buffers whose counts or indices are not a mesh would take the simplifier
// past its vertices: refused with the reason, nothing made.
TEST_F(SmallMeshOfAFile, RefusesBuffersThatDoNotHoldTheirMesh)
{
    MeshVertex vertices[3] = {};
    vertices[1].position[1] = 1.0f;
    vertices[2].position[0] = 1.0f;
    // The counts passed to the call are given apart from what the buffers hold. In the first two
    // rows the buffers are long enough but the indices are wrong; in the last two the indices are
    // sound but a count claims more than its buffer has.
    const struct
    {
        const char* szName;
        std::vector<uint16_t> indices;
        DWORD dwNumVertices;
        DWORD dwNumIndices;
        const char* szReason;
    } cases[] = {
        {"an index past the vertices", {0, 1, 2, 0, 2, 3}, 3, 6, "do not make whole triangles over its 3 vertices"},
        {"a triangle cut short", {0, 1, 2, 0}, 3, 4, "do not make whole triangles"},
        {"more indices than the buffer", {0, 1, 2}, 3, 6, "index buffer holds fewer than 6 indices"},
        {"more vertices than the buffer", {0, 1, 2}, 4, 3, "vertex buffer holds fewer than 4 vertices"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        IDirect3DVertexBuffer9* pVB = nullptr;
        IDirect3DIndexBuffer9* pIB = nullptr;
        // The vertex buffer holds three vertices in every row, which is what makes a claim of four
        // too many. The index buffer is sized by the row's own list, at two bytes an index.
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(sizeof(vertices), 0, 0, D3DPOOL_DEFAULT, &pVB, nullptr), S_OK);
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(static_cast<UINT>(2 * c.indices.size()), 0, D3DFMT_INDEX16,
                                               D3DPOOL_DEFAULT, &pIB, nullptr),
                  S_OK);
        void* pLocked = nullptr;
        ASSERT_EQ(pVB->Lock(0, 0, &pLocked, 0), S_OK);
        std::memcpy(pLocked, vertices, sizeof(vertices));
        pVB->Unlock();
        ASSERT_EQ(pIB->Lock(0, 0, &pLocked, 0), S_OK);
        std::memcpy(pLocked, c.indices.data(), 2 * c.indices.size());
        pIB->Unlock();
        IDirect3DIndexBuffer9* pSmallIB = nullptr;
        DWORD dwSmallIndices = 0xDEAD;
        // Captured round this one call only. The assertions that could leave the test early all
        // come before it, as gtest allows one capture of stderr at a time and an open one would
        // break the next row.
        testing::internal::CaptureStderr();
        const HRESULT hr = CreateSmallMeshIndices(m_pDevice, pVB, c.dwNumVertices, sizeof(MeshVertex), pIB,
                                                  c.dwNumIndices, &pSmallIB, &dwSmallIndices, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(hr, D3DERR_INVALIDCALL);
        EXPECT_EQ(pSmallIB, nullptr);
        EXPECT_EQ(dwSmallIndices, 0u);
        EXPECT_NE(err.find("no small mesh can be made from the agent mesh: "), std::string::npos) << err;
        // The reason is checked as well as the opening words, so a row passes only if it was
        // refused on its own grounds and not by another check that happened to come first.
        EXPECT_NE(err.find(c.szReason), std::string::npos) << err;
        SafeRelease(pSmallIB);
        SafeRelease(pIB);
        SafeRelease(pVB);
    }
}

}  // namespace
