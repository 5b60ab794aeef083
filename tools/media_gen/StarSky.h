#pragma once

#include <array>
#include <cstdint>

#include "CubeFaces.h"
#include "Image.h"
#include "Vec3.h"

namespace media {

// The star sky as six cube faces. Stars and nebula are functions of direction
// alone and every texel is rendered from its own direction, so neighbouring
// faces agree along their shared edges.
std::array<Image<Vec3>, kCubeFaceCount> RenderStarCube(int faceSize, std::uint64_t seed);

}  // namespace media
