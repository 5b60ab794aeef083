#pragma once

#include "Vec3.h"

namespace media {

// The agent's paint and relief, as functions of the texture coordinate; both maps
// are sampled from here. The colours are light and neutral where the hull is
// bare, because the shader multiplies them by the agent's group colour.
struct SurfacePoint
{
    Vec3 colour;   // linear 0..1
    float height;  // model units, positive out of the surface
};

enum class SurfaceRegion
{
    Hull,
    FinSideA,
    FinSideB,
    Cap,
    Filler
};

// The part of the unwrap a texel belongs to and how many model units one unit
// of u or v spans there (to turn height differences into slopes).
struct SurfaceChart
{
    SurfaceRegion region;
    float unitsPerU;
    float unitsPerV;
};

SurfaceChart ChartAt(float u, float v);

// Evaluates a region's own formulas; they are defined past the region's edges,
// so samples that straddle a border (filtering, slopes) stay on that region.
SurfacePoint PaintAt(SurfaceRegion region, float u, float v);

}  // namespace media
