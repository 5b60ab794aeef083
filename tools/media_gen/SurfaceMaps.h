#pragma once

#include "Image.h"
#include "Vec3.h"

namespace media {

// The agent's colour map: each texel averages a 3x3 grid of paint samples, so
// thin panel lines come out anti-aliased rather than stair-stepped.
Image<Vec3> BakeColourMap(int size);

// The agent's tangent-space normal map: x along dP/du, y along dP/dv (v grows
// down the image), z out of the surface. Slopes come from central differences
// of the relief in model units, averaged over 2x2 sub-texel positions.
Image<Vec3> BakeNormalMap(int size);

}  // namespace media
