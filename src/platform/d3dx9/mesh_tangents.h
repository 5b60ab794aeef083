// Per-vertex tangent frames for normal mapping with Direct3D texture
// coordinates (v = 0 at the top of the image).
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

// Writes every vertex's tangent and binormal from the positions and the first
// texture coordinates. The tangent points along +u, the binormal along +v (down
// the image), as a normal map sampled with those coordinates expects.
//
// Each face adds its dP/du and dP/dv, normalised and weighted by its angle at
// the vertex; faces whose texture coordinates span no area add nothing. The
// tangent is the sum made perpendicular to the normal; the binormal is
// cross(normal, tangent), negated when the summed dP/dv points the other way,
// so mirrored texture space keeps its direction. A vertex left without a usable
// tangent gets some unit vector at right angles to its normal: every frame is
// orthonormal and finite for a unit normal.
//
// Fails, changing nothing, if the mesh has no texture coordinates (also when a
// clone only added zero ones) or its layout lacks the normal, the tangent or
// the binormal.
MeshStatus ComputeTangents(CpuMesh& mesh);
