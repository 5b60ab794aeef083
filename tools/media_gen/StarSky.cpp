#include "StarSky.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Prng.h"
#include "ValueNoise.h"

namespace media {
namespace {

constexpr int kStarCount = 26000;
constexpr float kMaxBrightness = 12.0f;
// Stars and the nebula crowd towards one great circle, a faint galactic band.
const Vec3 kBandPole = Normalize({0.35f, 0.8f, 0.48f});

struct Star
{
    Vec3 direction;
    Vec3 colour;
    float brightness;
    float coreTexels;  // radius of the bright core
    float haloTexels;  // radius of the soft glow around bright stars (0: none)
};

// Uniform over the sphere by rejection from the cube: square roots only, no trigonometry.
Vec3 RandomDirection(Prng& prng)
{
    for (;;)
    {
        const Vec3 p{prng.NextRange(-1.0f, 1.0f), prng.NextRange(-1.0f, 1.0f), prng.NextRange(-1.0f, 1.0f)};
        const float lengthSq = Dot(p, p);
        if (lengthSq > 1e-4f && lengthSq <= 1.0f)
            return p * (1.0f / std::sqrt(lengthSq));
    }
}

Vec3 StarColour(float temperature)
{
    // From cool orange through white to hot blue-white.
    const Vec3 orange{1.0f, 0.62f, 0.38f};
    const Vec3 yellow{1.0f, 0.88f, 0.66f};
    const Vec3 white{1.0f, 1.0f, 1.0f};
    const Vec3 blue{0.62f, 0.76f, 1.0f};
    if (temperature < 0.15f)
        return Lerp(orange, yellow, temperature / 0.15f);
    if (temperature < 0.45f)
        return Lerp(yellow, white, (temperature - 0.15f) / 0.3f);
    return Lerp(white, blue, (temperature - 0.45f) / 0.55f);
}

std::vector<Star> MakeCatalogue(Prng& prng)
{
    std::vector<Star> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i)
    {
        Vec3 direction = RandomDirection(prng);
        if (prng.NextUnit() < 0.35f)
        {
            direction = Normalize(direction - kBandPole * (Dot(direction, kBandPole) * 0.88f));
        }
        // Brightness falls off as a power law: u^-1.5, written with a square root.
        const float u = std::max(prng.NextUnit(), 1e-4f);
        const float brightness = std::min(kMaxBrightness, 0.02f / (u * std::sqrt(u)));
        const float core = std::min(2.8f, 1.0f + 0.45f * std::sqrt(brightness));
        const float halo = brightness > 1.5f ? core * 3.5f : 0.0f;
        stars.push_back({direction, StarColour(prng.NextUnit()), brightness, core, halo});
    }
    return stars;
}

float CompactBump(float x)
{
    const float f = 1.0f - x * x;
    return f > 0.0f ? f * f : 0.0f;
}

// Adds one star to a face. Weights are measured from each texel's own direction,
// so a star near an edge lights both faces consistently. The core's weights are
// normalised over the window as if the face went on past its edge, so a star
// keeps its brightness wherever it falls between texel centres or faces.
void SplatStar(Image<Vec3>& face, int faceIndex, const Star& star)
{
    const CubeFace& basis = CubeFaceBasis(faceIndex);
    const float facing = Dot(star.direction, basis.major);
    if (facing < 0.45f)
        return;
    const int size = face.width;
    const float texelAngle = 2.0f / static_cast<float>(size) * facing;
    const float s = Dot(star.direction, basis.right) / facing;
    const float t = Dot(star.direction, basis.down) / facing;
    const float cx = (s + 1.0f) * 0.5f * static_cast<float>(size) - 0.5f;
    const float cy = (t + 1.0f) * 0.5f * static_cast<float>(size) - 0.5f;
    const float reach = std::max(star.coreTexels, star.haloTexels) / (facing * facing) + 1.0f;
    const int x0 = static_cast<int>(std::floor(cx - reach));
    const int x1 = static_cast<int>(std::ceil(cx + reach));
    const int y0 = static_cast<int>(std::floor(cy - reach));
    const int y1 = static_cast<int>(std::ceil(cy + reach));
    if (x1 < 0 || y1 < 0 || x0 >= size || y0 >= size)
        return;

    const float coreRadius = star.coreTexels * texelAngle;
    const float haloRadius = star.haloTexels * texelAngle;
    const auto angleTo = [&](int x, int y) {
        return Length(CubeTexelDirection(faceIndex, x, y, size) - star.direction);
    };
    float coreEnergy = 0.0f;
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
            coreEnergy += CompactBump(angleTo(x, y) / coreRadius);
    }
    if (coreEnergy <= 0.0f)
        return;

    for (int y = std::max(0, y0); y <= std::min(size - 1, y1); ++y)
    {
        for (int x = std::max(0, x0); x <= std::min(size - 1, x1); ++x)
        {
            const float angle = angleTo(x, y);
            float weight = CompactBump(angle / coreRadius) / coreEnergy;
            if (haloRadius > 0.0f)
            {
                const float h = CompactBump(angle / haloRadius);
                weight += 0.02f * h * h;
            }
            face.At(x, y) += star.colour * (star.brightness * weight);
        }
    }
}

Vec3 Nebula(Vec3 direction)
{
    const float band = 1.0f - SmoothStep(0.0f, 0.5f, std::fabs(Dot(direction, kBandPole)));
    const Vec3 p = direction * 2.2f;
    const float density = FractalNoise(p.x + 17.0f, p.y, p.z, 6, 101u);
    const float wisps = SmoothStep(0.36f, 0.76f, density);
    const float hue = FractalNoise(p.x * 1.4f, p.y * 1.4f - 5.0f, p.z * 1.4f, 3, 202u);
    const Vec3 violet{0.20f, 0.09f, 0.34f};
    const Vec3 teal{0.04f, 0.26f, 0.30f};
    const Vec3 rose{0.30f, 0.10f, 0.15f};
    const Vec3 tint = hue < 0.5f ? Lerp(teal, violet, hue * 2.0f) : Lerp(violet, rose, (hue - 0.5f) * 2.0f);
    const float amount = wisps * (0.3f + 0.7f * band) * 0.8f;
    const Vec3 glow = Vec3{0.05f, 0.05f, 0.06f} * (band * band * (0.4f + 0.6f * density));
    return Vec3{0.004f, 0.005f, 0.011f} + tint * amount + glow;
}

}  // namespace

std::array<Image<Vec3>, kCubeFaceCount> RenderStarCube(int faceSize, std::uint64_t seed)
{
    Prng prng(seed);
    const std::vector<Star> stars = MakeCatalogue(prng);
    std::array<Image<Vec3>, kCubeFaceCount> faces;
    for (int f = 0; f < kCubeFaceCount; ++f)
    {
        Image<Vec3>& face = faces[f];
        face = Image<Vec3>(faceSize, faceSize);
        for (int y = 0; y < faceSize; ++y)
        {
            for (int x = 0; x < faceSize; ++x)
                face.At(x, y) = Nebula(CubeTexelDirection(f, x, y, faceSize));
        }
        for (const Star& star : stars)
            SplatStar(face, f, star);
    }
    return faces;
}

}  // namespace media
