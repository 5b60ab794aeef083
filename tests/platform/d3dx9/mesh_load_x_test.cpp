/*
 * Checks that a .x mesh, loaded from disk or from memory, becomes a CpuMesh with its positions,
 * normals, texture coordinates and winding unchanged, its polygons cut into triangles and its
 * frame transforms applied. The input is a sample such as kCubeX or text built inside the test,
 * and the result is read back through Vector3, Element and the index list. The last test feeds in
 * unusable files instead and compares the error code and the start of the message.
 */
#include "platform/d3dx9/mesh_load_x.h"

#include "mesh_test_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The status is checked with EXPECT because a gtest ASSERT cannot be used in a function that
// returns a value. After a failed load the caller still receives a mesh, so tests that read
// vertices by fixed numbers assert the counts first.
CpuMesh LoadFromText(const std::string& text)
{
    CpuMesh mesh;
    const MeshStatus status =
        LoadMeshFromXMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "test.x", mesh);
    EXPECT_TRUE(status.Ok()) << status.message;
    return mesh;
}

TEST(LoadMeshFromX, CubeWithoutNormalsHasPositionsOnlyAndTwelveTriangles)
{
    const std::string path = WriteTempFile("cube.x", kCubeX);
    CpuMesh mesh;
    const MeshStatus status = LoadMeshFromXFile(path, mesh);
    ASSERT_TRUE(status.Ok()) << status.message;
    // The whole mask is compared, so an element the file does not have would fail here as well.
    EXPECT_EQ(mesh.layout, uint32_t(kMeshPosition));
    EXPECT_EQ(mesh.VertexCount(), 8u);
    // Six four-sided faces at two triangles each give 12.
    EXPECT_EQ(mesh.FaceCount(), 12u);
    EXPECT_EQ(mesh.sourceName, path);
    // Positions come through as written: nothing is flipped.
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        const D3DXVECTOR3 p = mesh.Vector3(v, kMeshPosition);
        // Corners lie at -1 or 1 on each axis, so the sum is 1 + 1 + 1 = 3 exactly and needs no
        // tolerance.
        EXPECT_EQ(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 3.0f);
    }
}

TEST(LoadMeshFromX, NormalsAndTextureCoordinatesOfTheFileAreKept)
{
    const CpuMesh mesh = LoadFromText(kQuadX);
    EXPECT_EQ(mesh.layout, uint32_t(kMeshPosition | kMeshNormal | kMeshTexcoord0));
    ASSERT_EQ(mesh.VertexCount(), 4u);
    for (uint32_t v = 0; v < 4; ++v)
    {
        // The file lists a single normal that both faces refer to by index; it has to reach all
        // four vertices.
        ExpectVectorNear(mesh.Vector3(v, kMeshNormal), D3DXVECTOR3(0, 0, -1));
        const D3DXVECTOR3 p = mesh.Vector3(v, kMeshPosition);
        const float* uv = mesh.Element(v, kMeshTexcoord0);
        // u follows x, v runs down from the top edge: no flip of v.
        EXPECT_FLOAT_EQ(uv[0], p.x);
        EXPECT_FLOAT_EQ(uv[1], 1.0f - p.y);
    }
}

TEST(LoadMeshFromX, FacesKeepTheFileWinding)
{
    const CpuMesh mesh = LoadFromText(kQuadX);
    // Every face of the quad is clockwise seen from -z, the side its normal faces.
    for (uint32_t f = 0; f < mesh.FaceCount(); ++f)
    {
        const D3DXVECTOR3 p0 = mesh.Vector3(mesh.indices[3 * f], kMeshPosition);
        const D3DXVECTOR3 e1 = mesh.Vector3(mesh.indices[3 * f + 1], kMeshPosition) - p0;
        const D3DXVECTOR3 e2 = mesh.Vector3(mesh.indices[3 * f + 2], kMeshPosition) - p0;
        D3DXVECTOR3 cross;
        D3DXVec3Cross(&cross, &e1, &e2);
        // For corners 0, 1, 2 of the file the edges are (1, 0, 0) and (1, -1, 0), so cross.z = 1 *
        // -1 - 0 * 1 = -1. Swapping two corners would turn the sign.
        EXPECT_LT(cross.z, 0.0f) << "face " << f;
    }
}

TEST(LoadMeshFromX, PolygonsBecomeFansAndFacesWithoutCornersAreSkipped)
{
    // A pentagon, a face with no indices and a line.
    const CpuMesh mesh = LoadFromText("xof 0303txt 0032\nMesh P {\n 5;\n"
                                      " 0.0;2.0;0.0;, 2.0;1.0;0.0;, 1.0;0.0;0.0;, -1.0;0.0;0.0;, -2.0;1.0;0.0;;\n"
                                      " 3;\n 5;0,1,2,3,4;, 0;, 2;0,1;;\n}\n");
    // Five corners give 5 - 2 = 3 triangles, all starting at corner 0. The empty face and the line
    // add no indices, and they do not make the load fail.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

// One triangle named `name` whose corners all lie at x = 0, 1 around the origin.
std::string Triangle(const char* name)
{
    return std::string("Mesh ") + name + " {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n}\n";
}

TEST(LoadMeshFromX, FrameHierarchyPlacesEveryPartByItsAccumulatedTransform)
{
    // Root moves everything up by 1; Child moves its part by (10, 0, 5) more.
    // .x matrices are row-major with the translation in the last row.
    const std::string file = std::string("xof 0303txt 0032\n") +
                             "Frame Root {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, "
                             "0.0,1.0,0.0,1.0;; }\n" +
                             Triangle("A") +
                             " Frame Child {\n  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, "
                             "0.0,0.0,1.0,0.0, 10.0,0.0,5.0,1.0;; }\n" +
                             Triangle("B") + " }\n}\n";
    const CpuMesh mesh = LoadFromText(file);
    ASSERT_EQ(mesh.VertexCount(), 6u);
    ASSERT_EQ(mesh.FaceCount(), 2u);
    // Starts far above any coordinate in the file, so the first corner read replaces it.
    D3DXVECTOR3 lowest[2] = {D3DXVECTOR3(1e9f, 1e9f, 1e9f), D3DXVECTOR3(1e9f, 1e9f, 1e9f)};
    for (uint32_t f = 0; f < 2; ++f)
    {
        for (int c = 0; c < 3; ++c)
        {
            const D3DXVECTOR3 p = mesh.Vector3(mesh.indices[3 * f + c], kMeshPosition);
            // The minimum is taken per axis. An unmoved Triangle has its minimum at the origin, so
            // after loading this value is the translation applied to the part.
            lowest[f] =
                D3DXVECTOR3(std::fmin(lowest[f].x, p.x), std::fmin(lowest[f].y, p.y), std::fmin(lowest[f].z, p.z));
        }
    }
    // Sorting by x keeps the test independent of the order in which the parts are merged.
    if (lowest[0].x > lowest[1].x)
        std::swap(lowest[0], lowest[1]);
    ExpectVectorNear(lowest[0], D3DXVECTOR3(0, 1, 0));
    // B gets both translations: (0, 1, 0) + (10, 0, 5) = (10, 1, 5).
    ExpectVectorNear(lowest[1], D3DXVECTOR3(10, 1, 5));
}

TEST(LoadMeshFromX, FailuresNameTheFileAndTheReason)
{
    const struct
    {
        const char* name;
        std::string content;  // empty: the file is not written
        MeshErrorCode code;
        // Expected text directly after the "path: " prefix; anything following it is left open.
        const char* messagePart;
    } cases[] = {
        {"missing.x", "", MeshErrorCode::FileNotFound, "cannot open: No such file or directory"},
        {"garbage.x", "this is not a mesh", MeshErrorCode::ParseFailed, "cannot parse the .x file: "},
        {"broken.x", "xof 0303txt 0032\nMesh M {\n 3;\n 0.0;0.0;", MeshErrorCode::ParseFailed,
         "cannot parse the .x file: "},
        {"frame-only.x",
         "xof 0303txt 0032\nFrame Empty {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, "
         "0.0,0.0,0.0,1.0;; }\n}\n",
         MeshErrorCode::NoMesh, "the file holds no mesh"},
        {"lines-only.x",
         "xof 0303txt 0032\nMesh M {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n 1;\n 2;0,1;;\n}\n",
         MeshErrorCode::NoFaces, "the file's meshes have no triangles"},
        // A mesh without faces is dropped, so the file has none left.
        {"no-faces.x", "xof 0303txt 0032\nMesh M {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n 0;\n}\n",
         MeshErrorCode::NoMesh, "the file holds no mesh"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The missing file still needs a full path, since the message is expected to begin with
        // it.
        const std::string path = c.content.empty() ? testing::TempDir() + c.name : WriteTempFile(c.name, c.content);
        CpuMesh mesh;
        const MeshStatus status = LoadMeshFromXFile(path, mesh);
        EXPECT_EQ(status.code, c.code);
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this text.
        EXPECT_EQ(status.message.rfind(path + ": " + c.messagePart, 0), 0u) << status.message;
        // The place and the reason follow the prefix.
        if (c.code == MeshErrorCode::ParseFailed)
        {
            // The 2 counts the ": " between the path and the message part.
            EXPECT_GT(status.message.size(), path.size() + 2 + std::strlen(c.messagePart)) << status.message;
        }
    }
}

}  // namespace
