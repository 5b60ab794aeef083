// Loading DirectX .x files (text or binary) into a CpuMesh through assimp. Every
// mesh of the frame hierarchy is placed by its frame's accumulated transform and
// the parts are joined into one mesh; materials and subsets are ignored, since
// the whole mesh is drawn with one call. Positions and the first texture
// coordinates are kept, and normals when every part of the file has them.
// Polygons become fans of triangles around their first corner.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

#include <cstddef>
#include <cstdint>
#include <string>

MeshStatus LoadMeshFromXFile(const std::string& path, CpuMesh& out);

// The same from bytes in memory; `name` names them in messages.
MeshStatus LoadMeshFromXMemory(const uint8_t* data, size_t size, const std::string& name, CpuMesh& out);
