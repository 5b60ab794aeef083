// Smooth vertex normals for a mesh whose file brings none.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

// Writes every vertex's normal: the sum of the front normals of the faces that
// use the vertex, each weighted by the face's angle at that vertex, normalised.
// Angle weights make the result independent of how a flat side is cut into
// triangles. Degenerate faces add nothing; a vertex whose sum is zero gets +Y.
// Fails, changing nothing, if the layout has no normal (clone the mesh first).
MeshStatus ComputeNormals(CpuMesh& mesh);
