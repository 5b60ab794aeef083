#include "platform/d3dx9/mesh_adjacency.h"
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_normals.h"
#include "platform/d3dx9/mesh_vertex_cache.h"

#include "mesh_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

CpuMesh PositionsOnly(const std::vector<D3DXVECTOR3>& positions, std::vector<uint32_t> indices)
{
    CpuMesh mesh;
    mesh.sourceName = "built.x";
    for (const D3DXVECTOR3& p : positions)
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z});
    mesh.indices = std::move(indices);
    return mesh;
}

TEST(ComputeNormals, CubeGetsOutwardUnitNormals)
{
    CpuMesh loaded;
    ASSERT_TRUE(LoadMeshFromXFile(WriteTempFile("cube.x", kCubeX), loaded).Ok());
    CpuMesh mesh = CloneWithLayout(loaded, kMeshPosition | kMeshNormal);
    ASSERT_TRUE(ComputeNormals(mesh).Ok());
    // Each corner touches three sides at right angles: angle weighting gives the
    // diagonal exactly, however the sides were cut into triangles.
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
        ExpectVectorNear(mesh.Vector3(v, kMeshNormal), mesh.Vector3(v, kMeshPosition) * (1.0f / std::sqrt(3.0f)));
}

TEST(ComputeNormals, DegenerateFacesAddNothingLoneVerticesGetUnitNormals)
{
    // Face 0 is a real triangle facing -z; face 1 repeats vertex 0 and adds the
    // collinear vertex 3; face 2 is a point (vertex 4 three times).
    CpuMesh mesh = PositionsOnly({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}}, {0, 1, 2, 0, 2, 3, 4, 4, 4});
    mesh = CloneWithLayout(mesh, kMeshPosition | kMeshNormal);
    ASSERT_TRUE(ComputeNormals(mesh).Ok());
    for (uint32_t v : {0u, 1u, 2u})
        ExpectVectorNear(mesh.Vector3(v, kMeshNormal), D3DXVECTOR3(0, 0, -1));
    for (uint32_t v : {3u, 4u})
    {
        const D3DXVECTOR3 n = mesh.Vector3(v, kMeshNormal);
        EXPECT_NEAR(D3DXVec3Length(&n), 1.0f, 1e-6f);
    }
}

TEST(ComputeNormals, RefusesALayoutWithoutNormals)
{
    CpuMesh mesh = PositionsOnly({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    const std::vector<float> before = mesh.vertices;
    const MeshStatus status = ComputeNormals(mesh);
    EXPECT_EQ(status.code, MeshErrorCode::MissingElement);
    EXPECT_EQ(status.message, "built.x: cannot compute normals: the vertex layout has no normal");
    EXPECT_EQ(mesh.vertices, before);
}

TEST(CloneWithLayout, KeepsSharedElementsAndZeroesNewOnes)
{
    CpuMesh mesh = PositionsOnly({{1, 2, 3}}, {});
    mesh = CloneWithLayout(mesh, kMeshPosition | kMeshTexcoord0);
    EXPECT_EQ(mesh.zeroFilled, uint32_t(kMeshTexcoord0));
    mesh.Element(0, kMeshTexcoord0)[1] = 0.5f;
    const CpuMesh full = CloneWithLayout(mesh, kMeshVertexLayout);
    ASSERT_EQ(full.vertices.size(), 14u);  // 56 bytes
    EXPECT_EQ(full.vertices, (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f}));
    // Still zero-filled as far as the mesh knows: only ComputeNormals and
    // ComputeTangents mark what they write.
    EXPECT_EQ(full.zeroFilled, uint32_t(kMeshNormal | kMeshTangent | kMeshBinormal | kMeshTexcoord0));
}

TEST(Adjacency, NeighboursAcrossSharedEdgesThroughPointReps)
{
    // A quad as two triangles sharing the diagonal 0-2. In the split copy, the
    // second triangle has its own vertices 3 and 4 at the places of 0 and 2.
    const std::vector<D3DXVECTOR3> corners = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    const CpuMesh shared = PositionsOnly(corners, {0, 1, 2, 0, 2, 3});
    const CpuMesh split =
        PositionsOnly({corners[0], corners[1], corners[2], corners[3], corners[0], corners[2]}, {0, 1, 2, 4, 5, 3});
    const std::vector<uint32_t> expected = {kNoNeighbour, kNoNeighbour, 1, 0, kNoNeighbour, kNoNeighbour};
    EXPECT_EQ(AdjacencyFromPointReps(shared, {}), expected);
    EXPECT_EQ(AdjacencyFromPointReps(split, {}), std::vector<uint32_t>(6, kNoNeighbour));
    EXPECT_EQ(AdjacencyFromPointReps(split, {0, 1, 2, 3, 0, 2}), expected);
}

// A triangle as its three corner positions, rotated so the smallest comes first:
// equal for the same triangle with the same winding, whatever its vertex numbers.
using Corners = std::array<std::array<float, 3>, 3>;

std::vector<Corners> TriangleSet(const CpuMesh& mesh)
{
    std::vector<Corners> triangles;
    for (uint32_t f = 0; f < mesh.FaceCount(); ++f)
    {
        Corners corners;
        for (int c = 0; c < 3; ++c)
        {
            const D3DXVECTOR3 p = mesh.Vector3(mesh.indices[3 * f + c], kMeshPosition);
            corners[c] = {p.x, p.y, p.z};
        }
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
        triangles.push_back(corners);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// A 12 x 12 grid of quads with faces and vertices in a scrambled order, plus
// one vertex no face uses.
CpuMesh ScrambledGrid()
{
    const uint32_t n = 13;
    std::vector<D3DXVECTOR3> positions;
    for (uint32_t i = 0; i < n * n; ++i)
        positions.emplace_back(float((i * 7) % n), float(((i * 7) / n) % n), 0.0f);
    positions.emplace_back(100.0f, 100.0f, 100.0f);
    auto at = [&](uint32_t x, uint32_t y) {
        return uint32_t(std::find_if(positions.begin(), positions.end(),
                                     [&](const D3DXVECTOR3& p) { return p.x == float(x) && p.y == float(y); }) -
                        positions.begin());
    };
    std::vector<uint32_t> indices;
    for (uint32_t k = 0; k < (n - 1) * (n - 1); ++k)
    {
        const uint32_t q = (k * 37) % ((n - 1) * (n - 1));
        const uint32_t x = q % (n - 1), y = q / (n - 1);
        indices.insert(indices.end(),
                       {at(x, y + 1), at(x + 1, y + 1), at(x + 1, y), at(x, y + 1), at(x + 1, y), at(x, y)});
    }
    return PositionsOnly(positions, indices);
}

// A fan of 300 triangles around vertex 0, then 300 copies of one triangle: the
// vertices are shared by so many faces that the faces are ordered the linear way.
CpuMesh FanAndCopies()
{
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < 302; ++i)
        positions.emplace_back(std::cos(0.02f * float(i)), std::sin(0.02f * float(i)), 0.0f);
    positions.emplace_back(0.0f, 0.0f, 1.0f);
    for (uint32_t i = 2; i < 302; ++i)
        indices.insert(indices.end(), {0, i - 1, i});
    for (uint32_t i = 0; i < 300; ++i)
        indices.insert(indices.end(), {302, 5, 9});
    return PositionsOnly(positions, indices);
}

TEST(OptimizeVertexCache, KeepsTheSameTrianglesWithTheirWinding)
{
    const struct
    {
        const char* name;
        CpuMesh mesh;
        uint32_t usedVertices;
    } cases[] = {{"scrambled grid", ScrambledGrid(), 169}, {"fan and copies", FanAndCopies(), 303}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CpuMesh mesh = c.mesh;
        const std::vector<Corners> before = TriangleSet(mesh);
        ASSERT_TRUE(OptimizeVertexCache(mesh).Ok());
        EXPECT_EQ(TriangleSet(mesh), before);
        EXPECT_EQ(mesh.VertexCount(), c.usedVertices);
        // Vertices now come in the order the faces first use them.
        uint32_t nextNew = 0;
        for (uint32_t index : mesh.indices)
        {
            ASSERT_LE(index, nextNew);
            nextNew = std::max(nextNew, index + 1);
        }
    }
}

// meshoptimizer asserts whole triangles over the vertices: a mesh that is not
// one fails with its reason and stays as it was.
TEST(OptimizeVertexCache, RefusesIndicesThatAreNotTrianglesOverTheVertices)
{
    const std::vector<D3DXVECTOR3> positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const struct
    {
        const char* name;
        std::vector<uint32_t> indices;
        const char* reason;
    } cases[] = {{"an index past the vertices", {0, 1, 2, 2, 1, 3}, "index 5 names vertex 3 of only 3"},
                 {"a triangle cut short", {0, 1, 2, 0, 1}, "5 indices are not whole triangles"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CpuMesh mesh = PositionsOnly(positions, c.indices);
        const MeshStatus status = OptimizeVertexCache(mesh);
        EXPECT_EQ(status.code, MeshErrorCode::InvalidData);
        EXPECT_NE(status.message.find("built.x: cannot order the mesh for the vertex cache"), std::string::npos)
            << status.message;
        EXPECT_NE(status.message.find(c.reason), std::string::npos) << status.message;
        EXPECT_EQ(mesh.indices, c.indices);
        EXPECT_EQ(mesh.VertexCount(), 3u);
    }
}

TEST(IndexBuffer, SixteenBitsWhileEveryIndexFitsBelowFFFF)
{
    const struct
    {
        uint32_t vertexCount;
        bool bSixteenBits;
    } cases[] = {{3, true}, {0xFFFF, true}, {0x10000, false}, {70000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vertexCount);
        CpuMesh mesh;
        mesh.vertices.assign(size_t(c.vertexCount) * 3, 0.0f);
        mesh.indices = {0, 1, c.vertexCount - 1};
        EXPECT_EQ(FitsIndex16(mesh), c.bSixteenBits);
    }
}

}  // namespace
