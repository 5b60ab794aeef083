// Reordering a mesh for the post-transform vertex cache.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

// Reorders the faces for the vertex cache (meshoptimizer's
// meshopt_optimizeVertexCache, or its FIFO ordering for a mesh whose vertices
// are shared by very many faces), then the vertices in the order the new faces
// first use them (meshopt_optimizeVertexFetch), so the device also reads vertex
// memory front to back. Each face keeps its corners in their order, so its
// winding; vertices no face uses are dropped. Time and memory are linear in the
// mesh's size. Indices that are not whole triangles over the vertices, or a
// vertex wider than meshoptimizer takes, fail with InvalidData and leave the
// mesh as it was.
MeshStatus OptimizeVertexCache(CpuMesh& mesh);
