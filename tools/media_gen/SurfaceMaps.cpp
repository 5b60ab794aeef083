/*
 * Bakes the colour and normal maps by evaluating the procedural paint at several points inside
 * each texel. Bake walks a square image and hands the texel function its position and the texel
 * size in texture coordinates; that function finds the chart once and averages its samples.
 */
#include "SurfaceMaps.h"

#include "AgentSurface.h"

namespace media {
namespace {

// The chart is chosen at the texel centre and kept for all nine samples, so a texel on a border
// does not mix the paint of two regions.
Vec3 TexelColour(int x, int y, float texel)
{
    Vec3 sum;
    const SurfaceChart chart = ChartAt((static_cast<float>(x) + 0.5f) * texel, (static_cast<float>(y) + 0.5f) * texel);
    for (int sy = 0; sy < 3; ++sy)
    {
        for (int sx = 0; sx < 3; ++sx)
        {
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f) * texel;
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 3.0f) * texel;
            sum += PaintAt(chart.region, u, v).colour;
        }
    }
    return sum * (1.0f / 9.0f);
}

// For a relief h(u, v) the normal is (-dh/du, -dh/dv, 1). Dividing by unitsPerU and unitsPerV,
// which must not be zero, turns texture steps into model distances: a rise of 0.01 over 0.02 units
// is a slope of 0.5.
Vec3 SlopeNormal(const SurfaceChart& chart, float u, float v, float step)
{
    const float east = PaintAt(chart.region, u + step, v).height;
    const float west = PaintAt(chart.region, u - step, v).height;
    const float south = PaintAt(chart.region, u, v + step).height;
    const float north = PaintAt(chart.region, u, v - step).height;
    const float slopeU = (east - west) / (2.0f * step * chart.unitsPerU);
    const float slopeV = (south - north) / (2.0f * step * chart.unitsPerV);
    return Normalize({-slopeU, -slopeV, 1.0f});
}

// Samples sit at 0.25 and 0.75 of the texel. Every z is positive, so the sum cannot vanish before
// it is normalised.
Vec3 TexelNormal(int x, int y, float texel)
{
    const SurfaceChart chart = ChartAt((static_cast<float>(x) + 0.5f) * texel, (static_cast<float>(y) + 0.5f) * texel);
    Vec3 sum;
    for (int sy = 0; sy < 2; ++sy)
    {
        for (int sx = 0; sx < 2; ++sx)
        {
            const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sx)) * texel;
            const float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sy)) * texel;
            sum += SlopeNormal(chart, u, v, 0.5f * texel);
        }
    }
    return Normalize(sum);
}

template <typename TexelFunction>
Image<Vec3> Bake(int size, TexelFunction texelFunction)
{
    Image<Vec3> image(size, size);
    const float texel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
            image.At(x, y) = texelFunction(x, y, texel);
    }
    return image;
}

}  // namespace

Image<Vec3> BakeColourMap(int size)
{
    return Bake(size, TexelColour);
}
Image<Vec3> BakeNormalMap(int size)
{
    return Bake(size, TexelNormal);
}

}  // namespace media
