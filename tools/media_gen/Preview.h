#pragma once

#include <array>
#include <string>

#include "AgentMesh.h"
#include "CubeFaces.h"
#include "Image.h"
#include "Vec3.h"

namespace media {

// Pictures for a person to look at; nothing here goes into the program's media.
bool WritePng(const std::string& path, const Image<Rgba8>& image);

// The six faces unfolded as a cross: +Y on top, then -X, +Z, +X, -Z across the
// middle, -Y below (seen from inside, the way the sky box shows them).
Image<Rgba8> CubeCross(const std::array<Image<Rgba8>, kCubeFaceCount>& faces);

// The mesh from the side, from above, from behind and from the front quarter,
// lit through its own colour and normal maps with Direct3D's winding: a face
// wound the wrong way would show up as a hole. Edges are drawn on the first three.
Image<Rgba8> RenderMeshPreview(const Mesh& mesh, const Image<Vec3>& colour, const Image<Vec3>& normal, int viewSize);

}  // namespace media
