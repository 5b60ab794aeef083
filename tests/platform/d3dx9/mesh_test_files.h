// Tiny DirectX .x files for the mesh tests, and helpers to write and compare them.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

// A cube from -1 to 1 without normals or texture coordinates. Vertex i sits at
// x = bit 0, y = bit 1, z = bit 2 of i; each side is clockwise seen from outside.
inline const char* kCubeX = R"(xof 0303txt 0032
Mesh Cube {
 8;
 -1.0;-1.0;-1.0;, 1.0;-1.0;-1.0;, -1.0;1.0;-1.0;, 1.0;1.0;-1.0;,
 -1.0;-1.0;1.0;, 1.0;-1.0;1.0;, -1.0;1.0;1.0;, 1.0;1.0;1.0;;
 6;
 4;2,3,1,0;, 4;4,5,7,6;, 4;0,4,6,2;, 4;1,3,7,5;, 4;0,1,5,4;, 4;2,6,7,3;;
}
)";

// A unit quad in the plane z = 0 facing -z (toward a viewer at -z), u along +x
// and v = 0 at the top edge (y = 1), with a normal per vertex.
inline const char* kQuadX = R"(xof 0303txt 0032
Mesh Quad {
 4;
 0.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;0.0;0.0;, 0.0;0.0;0.0;;
 2;
 3;0,1,2;, 3;0,2,3;;
 MeshNormals {
  1;
  0.0;0.0;-1.0;;
  2;
  3;0,0,0;, 3;0,0,0;;
 }
 MeshTextureCoords {
  4;
  0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;;
 }
}
)";

// A file of the running test's own: ctest runs the tests of this program in
// parallel processes, which would otherwise write the same paths.
inline std::string WriteTempFile(const std::string& name, const std::string& content)
{
    const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testing::TempDir() + pTest->test_suite_name() + "." + pTest->name() + "." + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// FNV-1a of the layout, the vertex floats and the indices: a golden value of it
// catches any change to their values or their order.
inline uint64_t MeshHash(const CpuMesh& mesh)
{
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](const void* pData, size_t size) {
        const auto* p = static_cast<const uint8_t*>(pData);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    };
    add(&mesh.layout, sizeof mesh.layout);
    add(mesh.vertices.data(), mesh.vertices.size() * sizeof(float));
    add(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    return hash;
}

inline void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
