#pragma once

#include <vector>

#include "Image.h"
#include "Vec3.h"

namespace media {

// Full chains down to 1x1, level 0 first. Colours are box filtered; normals are
// box filtered and renormalised on every level so each level holds unit normals.
std::vector<Image<Vec3>> BuildColourMipChain(Image<Vec3> top);
std::vector<Image<Vec3>> BuildNormalMipChain(Image<Vec3> top);

// Quantisation to 8 bits: colours clamp to [0, 1]; normals store n * 0.5 + 0.5.
Image<Rgba8> EncodeColour(const Image<Vec3>& colour);
Image<Rgba8> EncodeNormal(const Image<Vec3>& normal);

std::vector<Image<Rgba8>> EncodeColourChain(const std::vector<Image<Vec3>>& chain);
std::vector<Image<Rgba8>> EncodeNormalChain(const std::vector<Image<Vec3>>& chain);

}  // namespace media
