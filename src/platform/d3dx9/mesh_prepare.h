// The CPU half of preparing a loaded mesh for the instanced drawing: what
// LoadMesh does between reading the file and filling the device's buffers.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

// From a mesh as loaded to one in the 56-byte MeshVertex layout: normals
// computed when the file has none, faces and vertices reordered for the vertex
// cache, then tangents and binormals. Fails, leaving `out` unchanged, when the
// mesh has no texture coordinates, since tangents cannot be made without them.
MeshStatus PrepareMeshVertices(const CpuMesh& loaded, CpuMesh& out);
