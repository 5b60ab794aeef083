#pragma once

#include <string>

#include "AgentMesh.h"

namespace media {

// The mesh as a DirectX .x text file: positions and triangles, then per-vertex
// normals and one set of texture coordinates, indexed like the positions.
std::string WriteXFile(const Mesh& mesh, const std::string& meshName);

}  // namespace media
