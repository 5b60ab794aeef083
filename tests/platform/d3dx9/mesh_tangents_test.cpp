/*
 * Checks the tangents and binormals that ComputeTangents writes into a mesh already cloned to a
 * layout with room for them. Exact directions are compared on the flat quad; on a bent strip and
 * with degenerate texture coordinates the test asks for finite, unit-length, mutually
 * perpendicular axes. Normals and real texture coordinates have to be in the mesh before the call,
 * and the last test checks the refusal when a needed element is absent.
 */
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_normals.h"
#include "platform/d3dx9/mesh_tangents.h"

#include "mesh_test_files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The clone keeps the quad's normals and texture coordinates and adds zeroed tangents and
// binormals for ComputeTangents to fill.
CpuMesh LoadQuadInVertexLayout()
{
    CpuMesh mesh;
    const MeshStatus status = LoadMeshFromXFile(WriteTempFile("quad.x", kQuadX), mesh);
    EXPECT_TRUE(status.Ok()) << status.message;
    return CloneWithLayout(mesh, kMeshVertexLayout);
}

// Tests the tangent and binormal against each other and against the normal, but not which way they
// point: a mirrored frame passes too. Callers that care about direction check it separately.
void ExpectOrthonormalFrame(const CpuMesh& mesh, uint32_t v)
{
    const D3DXVECTOR3 n = mesh.Vector3(v, kMeshNormal);
    const D3DXVECTOR3 t = mesh.Vector3(v, kMeshTangent);
    const D3DXVECTOR3 b = mesh.Vector3(v, kMeshBinormal);
    for (const D3DXVECTOR3& axis : {t, b})
    {
        ASSERT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z));
        EXPECT_NEAR(D3DXVec3Length(&axis), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(D3DXVec3Dot(&n, &t), 0.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3Dot(&n, &b), 0.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3Dot(&t, &b), 0.0f, 1e-5f);
}

TEST(ComputeTangents, TangentFollowsUAndBinormalFollowsVDownTheImage)
{
    // The quad's u runs along +x and v from the top edge down, along -y. With u
    // mirrored the tangent turns round but the binormal still follows v.
    const struct
    {
        const char* name;
        bool mirrorU;
        D3DXVECTOR3 tangent;
        D3DXVECTOR3 binormal;
    } cases[] = {
        {"as in the file", false, {1, 0, 0}, {0, -1, 0}},
        {"u mirrored", true, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CpuMesh mesh = LoadQuadInVertexLayout();
        // The flag sits in the loop condition, so the unmirrored case skips the loop. Mirroring
        // maps u = 0 to 1 and u = 1 to 0.
        for (uint32_t v = 0; c.mirrorU && v < mesh.VertexCount(); ++v)
            mesh.Element(v, kMeshTexcoord0)[0] = 1.0f - mesh.Element(v, kMeshTexcoord0)[0];
        const MeshStatus status = ComputeTangents(mesh);
        ASSERT_TRUE(status.Ok()) << status.message;
        for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
        {
            ExpectVectorNear(mesh.Vector3(v, kMeshNormal), D3DXVECTOR3(0, 0, -1));
            ExpectVectorNear(mesh.Vector3(v, kMeshTangent), c.tangent);
            ExpectVectorNear(mesh.Vector3(v, kMeshBinormal), c.binormal);
        }
    }
}

TEST(ComputeTangents, CurvedSurfaceGetsOrthonormalFrames)
{
    // A bent strip: the summed texture axes are not perpendicular to the
    // averaged normals until they are made so.
    CpuMesh mesh;
    // Four columns on a unit cylinder at angles 0, 0.4, 0.8 and 1.2, each with a top vertex at y =
    // 1 and a bottom one at y = 0. Vertex 2 * i + row is therefore column i.
    for (int i = 0; i < 4; ++i)
    {
        const float angle = 0.4f * float(i);
        for (int row = 0; row < 2; ++row)
            mesh.vertices.insert(mesh.vertices.end(), {std::sin(angle), float(1 - row), -std::cos(angle)});
    }
    // For i = 0 the triangles are (0, 2, 3) and (0, 3, 1), clockwise seen from outside the
    // cylinder, so the computed normals point away from its axis.
    for (uint32_t i = 0; i < 3; ++i)
        mesh.indices.insert(mesh.indices.end(), {2 * i, 2 * i + 2, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 1});
    mesh = CloneWithLayout(mesh, kMeshVertexLayout);
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        mesh.Element(v, kMeshTexcoord0)[0] = float(v / 2) / 3.0f;
        // The 0.1 per column slants v against u, which keeps the texture axes from being
        // perpendicular. Vertex 5 is column 2, bottom row: u = 2/3, v = 0.7 + 0.2 = 0.9.
        mesh.Element(v, kMeshTexcoord0)[1] = float(v % 2) * 0.7f + float(v / 2) * 0.1f;
    }
    // Writing through Element does not clear the mark set by CloneWithLayout. While it stands,
    // ComputeTangents takes the coordinates as absent and fails.
    mesh.zeroFilled &= ~uint32_t(kMeshTexcoord0);
    // Normals come first because the tangent frames are built perpendicular to them.
    ASSERT_TRUE(ComputeNormals(mesh).Ok());
    ASSERT_TRUE(ComputeTangents(mesh).Ok());
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectOrthonormalFrame(mesh, v);
        // Along +u means along the strip's sweep, here increasing x near the front.
        EXPECT_GT(mesh.Vector3(v, kMeshTangent).x, 0.5f);
        EXPECT_LT(mesh.Vector3(v, kMeshBinormal).y, -0.5f);
    }
}

TEST(ComputeTangents, DegenerateTextureCoordinatesStillGiveOrthonormalFrames)
{
    const struct
    {
        const char* name;
        // One (u, v) pair per quad vertex, in file order. "On a line" gives triangle 0, 1, 2 the
        // texture area 1 * 2 - 2 * 1 = 0, so dividing by it is no option. In "huge" the values fit
        // in a float, but the product of two of them overflows to infinity.
        float uv[4][2];
    } cases[] = {
        {"all equal", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"huge", {{0, 0}, {3e38f, 0}, {3e38f, 3e38f}, {0, 3e38f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CpuMesh mesh = LoadQuadInVertexLayout();
        for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
        {
            mesh.Element(v, kMeshTexcoord0)[0] = c.uv[v][0];
            mesh.Element(v, kMeshTexcoord0)[1] = c.uv[v][1];
        }
        ASSERT_TRUE(ComputeTangents(mesh).Ok());
        for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
            ExpectOrthonormalFrame(mesh, v);
    }
}

TEST(ComputeTangents, FailsWithTheReasonWhenElementsAreMissing)
{
    const struct
    {
        const char* file;
        const char* text;
        // Layout the loaded mesh is cloned to before the call; it decides which element is absent
        // or merely zero-filled.
        uint32_t layout;
        const char* message;
    } cases[] = {
        {"cube.x", kCubeX, kMeshPosition | kMeshNormal | kMeshTangent | kMeshBinormal,
         "cannot compute tangents: the mesh has no texture coordinates"},
        // The clone adds texture coordinates, but only zeros.
        {"cube.x", kCubeX, kMeshVertexLayout, "cannot compute tangents: the mesh has no texture coordinates"},
        {"quad.x", kQuadX, kMeshPosition | kMeshNormal | kMeshTexcoord0,
         "cannot compute tangents: the vertex layout has no tangent"},
        {"quad.x", kQuadX, kMeshVertexLayout & ~kMeshNormal,
         "cannot compute tangents: the vertex layout has no normal"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const std::string path = WriteTempFile(c.file, c.text);
        CpuMesh loaded;
        ASSERT_TRUE(LoadMeshFromXFile(path, loaded).Ok());
        CpuMesh mesh = CloneWithLayout(loaded, c.layout);
        // Kept to show that a refused call leaves the vertices as they were.
        const std::vector<float> before = mesh.vertices;
        const MeshStatus status = ComputeTangents(mesh);
        EXPECT_EQ(status.code, MeshErrorCode::MissingElement);
        EXPECT_EQ(status.message, path + ": " + c.message);
        EXPECT_EQ(mesh.vertices, before);
    }
}

}  // namespace
