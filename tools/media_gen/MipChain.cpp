/*
 * Builds mip chains in floating point and turns them into 8-bit images. BuildChain halves the last
 * level until it reaches 1x1, running a finishing step on each new level, which is where colour
 * and normal chains differ. Encoding is a separate pass, so rounding to bytes never feeds into
 * smaller levels.
 */
#include "MipChain.h"

#include <algorithm>
#include <cstdint>

namespace media {
namespace {

// Each side halves but stops at 1. The clamped coordinates then read the single row or column
// twice, so a 4x1 source gives 2x1 and the four weights still sum to one.
Image<Vec3> HalveBox(const Image<Vec3>& source)
{
    Image<Vec3> half(std::max(1, source.width / 2), std::max(1, source.height / 2));
    for (int y = 0; y < half.height; ++y)
    {
        for (int x = 0; x < half.width; ++x)
        {
            const int x0 = std::min(2 * x, source.width - 1);
            const int x1 = std::min(2 * x + 1, source.width - 1);
            const int y0 = std::min(2 * y, source.height - 1);
            const int y1 = std::min(2 * y + 1, source.height - 1);
            half.At(x, y) = (source.At(x0, y0) + source.At(x1, y0) + source.At(x0, y1) + source.At(x1, y1)) * 0.25f;
        }
    }
    return half;
}

// An 8x2 top yields 8x2, 4x1, 2x1 and 1x1. finish is not run on the top level, so a normal map
// must arrive already normalised; each later level is averaged from the finished one before it.
template <typename Finish>
std::vector<Image<Vec3>> BuildChain(Image<Vec3> top, Finish finish)
{
    std::vector<Image<Vec3>> chain;
    chain.push_back(std::move(top));
    while (chain.back().width > 1 || chain.back().height > 1)
    {
        Image<Vec3> next = HalveBox(chain.back());
        finish(next);
        chain.push_back(std::move(next));
    }
    return chain;
}

std::uint8_t ToByte(float unit)
{
    return static_cast<std::uint8_t>(Clamp01(unit) * 255.0f + 0.5f);
}

}  // namespace

std::vector<Image<Vec3>> BuildColourMipChain(Image<Vec3> top)
{
    return BuildChain(std::move(top), [](Image<Vec3>&) {});
}

std::vector<Image<Vec3>> BuildNormalMipChain(Image<Vec3> top)
{
    return BuildChain(std::move(top), [](Image<Vec3>& level) {
        for (Vec3& normal : level.pixels)
        {
            // A flat average of opposite slopes can vanish; fall back to "straight out".
            normal = Length(normal) > 1e-6f ? Normalize(normal) : Vec3{0.0f, 0.0f, 1.0f};
        }
    });
}

Image<Rgba8> EncodeColour(const Image<Vec3>& colour)
{
    Image<Rgba8> encoded(colour.width, colour.height);
    for (std::size_t i = 0; i < colour.pixels.size(); ++i)
    {
        const Vec3 c = colour.pixels[i];
        encoded.pixels[i] = {ToByte(c.x), ToByte(c.y), ToByte(c.z), 255};
    }
    return encoded;
}

// Maps [-1, 1] to [0, 1] before rounding, so a straight-out normal (0, 0, 1) is stored as (128,
// 128, 255).
Image<Rgba8> EncodeNormal(const Image<Vec3>& normal)
{
    Image<Rgba8> encoded(normal.width, normal.height);
    for (std::size_t i = 0; i < normal.pixels.size(); ++i)
    {
        const Vec3 n = normal.pixels[i] * 0.5f + Vec3{0.5f, 0.5f, 0.5f};
        encoded.pixels[i] = {ToByte(n.x), ToByte(n.y), ToByte(n.z), 255};
    }
    return encoded;
}

std::vector<Image<Rgba8>> EncodeColourChain(const std::vector<Image<Vec3>>& chain)
{
    std::vector<Image<Rgba8>> encoded;
    for (const Image<Vec3>& level : chain)
        encoded.push_back(EncodeColour(level));
    return encoded;
}

std::vector<Image<Rgba8>> EncodeNormalChain(const std::vector<Image<Vec3>>& chain)
{
    std::vector<Image<Rgba8>> encoded;
    for (const Image<Vec3>& level : chain)
        encoded.push_back(EncodeNormal(level));
    return encoded;
}

}  // namespace media
