/*
 * Runs loaded meshes through PrepareMeshVertices and checks the vertices that come out: file
 * normals kept, absent normals computed, tangents added. One test pins the result for a real model
 * by hash, and another checks that a mesh without texture coordinates is refused with nothing
 * written to the output.
 */
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_prepare.h"

#include "mesh_test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

CpuMesh Load(const std::string& name, const std::string& text)
{
    CpuMesh mesh;
    const MeshStatus status = LoadMeshFromXFile(WriteTempFile(name, text), mesh);
    EXPECT_TRUE(status.Ok()) << status.message;
    return mesh;
}

// The cube of kCubeX with texture coordinates (x, y) per vertex.
std::string TexturedCube()
{
    std::string text = kCubeX;
    // Inserting before the last closing brace puts the block inside the Mesh, where its
    // coordinates belong to that mesh's vertices.
    text.insert(text.rfind('}'), " MeshTextureCoords {\n  8;\n  0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;,\n"
                                 "  0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;;\n }\n");
    return text;
}

TEST(PrepareMeshVertices, FileWithNormalsKeepsThemInTheMeshVertexLayout)
{
    const CpuMesh loaded = Load("quad.x", kQuadX);
    CpuMesh mesh;
    ASSERT_TRUE(PrepareMeshVertices(loaded, mesh).Ok());
    EXPECT_EQ(mesh.layout, uint32_t(kMeshVertexLayout));
    // 14 floats of 4 bytes: three for each of the four vectors and two for the texture
    // coordinates.
    EXPECT_EQ(mesh.Stride() * sizeof(float), 56u);
    EXPECT_EQ(mesh.FaceCount(), 2u);
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        ExpectVectorNear(mesh.Vector3(v, kMeshNormal), D3DXVECTOR3(0, 0, -1));
        // The quad's u runs along +x, and so must the tangent.
        ExpectVectorNear(mesh.Vector3(v, kMeshTangent), D3DXVECTOR3(1, 0, 0));
    }
}

TEST(PrepareMeshVertices, FileWithoutNormalsGetsOutwardOnes)
{
    CpuMesh mesh;
    ASSERT_TRUE(PrepareMeshVertices(Load("textured-cube.x", TexturedCube()), mesh).Ok());
    ASSERT_EQ(mesh.VertexCount(), 8u);
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        const D3DXVECTOR3 p = mesh.Vector3(v, kMeshPosition);
        const D3DXVECTOR3 n = mesh.Vector3(v, kMeshNormal);
        // A corner such as (1, 1, 1) has length sqrt(3), so its dot product with a unit normal
        // reaches sqrt(3) only if the normal points straight outward; an inward one would give
        // -sqrt(3).
        EXPECT_NEAR(D3DXVec3Dot(&p, &n), std::sqrt(3.0f), 1e-5f);
    }
}

TEST(PrepareMeshVertices, TheAgentGetsItsGoldenBuffers)
{
    // The vertices and indices the agent is drawn from, in the vertex-cache
    // order: any change to the preparation of a real mesh shows here.
    CpuMesh loaded;
    const MeshStatus status = LoadMeshFromXFile(std::string(VELORAN_SOURCE_DIR) + "/Data/Models/agent.x", loaded);
    ASSERT_TRUE(status.Ok()) << status.message;
    CpuMesh mesh;
    ASSERT_TRUE(PrepareMeshVertices(loaded, mesh).Ok());
    EXPECT_EQ(mesh.VertexCount(), 75u);
    EXPECT_EQ(mesh.FaceCount(), 46u);
    // The hash covers layout, vertex floats and indices bit by bit, so even a last-digit change in
    // a float alters it. The counts above give a more readable failure when the size is what
    // changed.
    EXPECT_EQ(MeshHash(mesh), 0xbf96d861529fdfafull);
}

TEST(PrepareMeshVertices, FileWithoutTextureCoordinatesFailsAndGivesNothing)
{
    const std::string path = WriteTempFile("plain-cube.x", kCubeX);
    CpuMesh loaded;
    ASSERT_TRUE(LoadMeshFromXFile(path, loaded).Ok());
    CpuMesh mesh;
    const MeshStatus status = PrepareMeshVertices(loaded, mesh);
    EXPECT_EQ(status.code, MeshErrorCode::MissingElement);
    EXPECT_EQ(status.message, path + ": cannot compute tangents: the mesh has no texture coordinates");
    EXPECT_TRUE(mesh.vertices.empty());
}

}  // namespace
