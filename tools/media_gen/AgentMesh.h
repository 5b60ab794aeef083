#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Vec3.h"

namespace media {

struct MeshVertex
{
    Vec3 position;
    Vec3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// Triangles list their corners clockwise seen from outside (Direct3D's front
// faces), which in model space means Cross(b - a, c - a) points outwards.
struct Mesh
{
    std::vector<MeshVertex> vertices;
    std::vector<std::array<std::uint16_t, 3>> triangles;
};

// The agent: an octagonal fuselage with a pointed nose, a flat tail cap and four
// swept fins in an X. 46 triangles, about 4 units long, heading along +x.
Mesh BuildAgentMesh();

// Empty when every triangle faces outwards consistently with its vertex normals
// and has an unmirrored, non-degenerate unwrap; otherwise the first fault found.
std::string FindMeshFault(const Mesh& mesh);

}  // namespace media
