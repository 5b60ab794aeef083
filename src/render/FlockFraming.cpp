#include "render/FlockFraming.h"

#include <algorithm>
#include <cmath>

namespace {

// Normalised device x of the region's middle, and its half-width there.
float RegionMiddle(const FramingRegion& region)
{
    return 0.5f * (region.fRightEdge - 1.0f);
}

float RegionHalfWidth(const FramingRegion& region)
{
    return 0.5f * (region.fRightEdge + 1.0f);
}

}  // namespace

FramingRegion MakeFramingRegion(const D3DXMATRIX& mProj, float fRightEdge)
{
    // A left-handed perspective scales y by cot(fov / 2) and x by that over
    // the aspect ratio.
    FramingRegion region;
    region.fTanHalfFovY = 1.0f / mProj._22;
    region.fAspect = mProj._22 / mProj._11;
    region.fRightEdge = std::clamp(fRightEdge, -0.99f, 1.0f);
    return region;
}

float TouchingDepth(const FramingRegion& region, float fRadius)
{
    // The sphere's centre at depth d lies d times these from the planes
    // through the eye that bound the region: the top and bottom ones, and the
    // left one (the right one, leaning less, is never nearer).
    const float fTanX = region.fTanHalfFovY * region.fAspect;
    const float fToTopPerDepth = region.fTanHalfFovY / std::sqrt(1.0f + region.fTanHalfFovY * region.fTanHalfFovY);
    const float fToLeftPerDepth = RegionHalfWidth(region) * fTanX / std::sqrt(1.0f + fTanX * fTanX);
    return fRadius / std::min(fToTopPerDepth, fToLeftPerDepth);
}

float AxisOffset(const FramingRegion& region, float fDepth)
{
    return -RegionMiddle(region) * fDepth * region.fTanHalfFovY * region.fAspect;
}
