// The small agent mesh: made from the agent mesh by the simplifier, over the
// same vertices, keeping the outline (the box round its triangles) with a
// fraction of the triangles.
#include "gl_device_fixture.h"
#include "render/AgentResources.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SmallMesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The box round the vertices that the indices use.
struct Box
{
    // The box starts inside out, so the first vertex replaces both ends on each axis. An empty
    // index list leaves it that way, with a negative span.
    D3DXVECTOR3 vMin{1e30f, 1e30f, 1e30f};
    D3DXVECTOR3 vMax{-1e30f, -1e30f, -1e30f};
};

// Goes through the indices and not the whole vertex array: the full and the small mesh share one
// vertex buffer, so a box round all its vertices would be the same for both.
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

// Squared distance from the mesh's own origin. It is only compared with other squared distances,
// so no root is needed.
float LengthSq(const MeshVertex& vertex)
{
    const FLOAT* p = vertex.position;
    return p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
}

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

    void TearDown() override
    {
        // The buffers are given back before the base class's teardown runs.
        SafeRelease(m_pSmallIB);
        SafeRelease(m_pIB);
        SafeRelease(m_pVB);
        GLDeviceTest::TearDown();
    }

    // Copies dwCount indices out, widened to 32 bits whichever format the buffer has, so both
    // meshes' indices can be compared alike. dwCount must not exceed what the buffer holds. The
    // checks are EXPECT because gtest's ASSERT needs a function that returns void.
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

    std::vector<MeshVertex> Vertices() const
    {
        std::vector<MeshVertex> vertices(m_dwVertices);
        void* pLocked = nullptr;
        EXPECT_EQ(m_pVB->Lock(0, 0, &pLocked, D3DLOCK_READONLY), S_OK);
        // Reads the buffer as an array of MeshVertex, which holds because SetUp loads the mesh
        // with g_MeshVertexElements.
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
    // Starts below zero, so the check for at least 0 further down also shows that the call wrote
    // an error.
    float fError = -1.0f;
    ASSERT_EQ(CreateSmallMeshIndices(m_pDevice, m_pVB, m_dwVertices, sizeof(MeshVertex), m_pIB, m_dwIndices,
                                     &m_pSmallIB, &dwSmallIndices, &fError),
              S_OK);
    // Whole triangles only, which makes the divisions by 3 below exact: 12 to 16 triangles are 36
    // to 48 indices.
    ASSERT_EQ(dwSmallIndices % 3, 0u);
    EXPECT_GE(dwSmallIndices / 3, 12u);
    EXPECT_LE(dwSmallIndices / 3, 16u);
    // The division rounds down and the comparison is strict: 12 small triangles need a full mesh
    // of at least 39, since 39 / 3 = 13.
    EXPECT_LT(dwSmallIndices / 3, m_dwFaces / 3) << "a third of the full mesh's triangles at most";
    EXPECT_GE(fError, 0.0f);
    EXPECT_LT(fError, 0.1f) << "the simplified surface within a tenth of the mesh's extent";

    const std::vector<MeshVertex> vertices = Vertices();
    const std::vector<uint32_t> full = Indices(m_pIB, m_dwIndices);
    const std::vector<uint32_t> small = Indices(m_pSmallIB, dwSmallIndices);
    float fFullRadiusSq = 0.0f;
    for (uint32_t i : full)
        fFullRadiusSq = std::max(fFullRadiusSq, LengthSq(vertices[i]));
    for (uint32_t i : small)
    {
        // Stops the test here, because the next line uses the index to read the vertex array.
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
    // Compares the span on each axis: a full span of 2.0 asks for 1.8 to 2.0. The upper bound
    // needs no tolerance, because both boxes take their coordinates unchanged from the same
    // vertices.
    for (int a = 0; a < 3; ++a)
    {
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
    // Side B has its own four vertices at side A's positions and the opposite winding: 4, 5, 6
    // faces +z and 8, 10, 9 faces -z. In all there are 8 triangles, 4 of the solid and 2 on each
    // side.
    const uint32_t indices[] = {0, 2,  1, 0, 1,  3, 0, 3, 2, 1, 2, 3,           // solid
                                4, 5,  6, 4, 6,  7,                             // side A
                                8, 10, 9, 8, 11, 10};                           // side B
    const SimplifiedTriangles small =
        SimplifyTriangles(indices, std::size(indices), positions, std::size(positions), sizeof(positions[0]), 3);
    size_t nPlate = 0;
    float fPlateMaxX = 0.0f;
    for (uint32_t i : small.indices)
    {
        // Vertices 0 to 3 are the solid's, so an index from 4 up belongs to the plate. Indices are
        // counted, not triangles: the 6 asked for below are two triangles' worth.
        nPlate += i >= 4;
        if (i >= 4)
            fPlateMaxX = std::max(fPlateMaxX, positions[i][0]);
    }
    EXPECT_GE(nPlate, 6u) << "a triangle on each side of the plate";
    // 5 is the plate's far edge and 3 its near one. Exact equality works because the positions are
    // looked up and never recomputed.
    EXPECT_EQ(fPlateMaxX, 5.0f);
}

}  // namespace
