#pragma once

#include "Vec3.h"

namespace media {

// Cube-map faces in DDS and Direct3D order +X, -X, +Y, -Y, +Z, -Z. On a face,
// the direction through (s, t) in [-1, 1] is major + s * right + t * down, where
// s grows along a row and t down the rows (row 0 at the top).
struct CubeFace
{
    Vec3 major;
    Vec3 right;
    Vec3 down;
};

inline constexpr int kCubeFaceCount = 6;

inline const CubeFace& CubeFaceBasis(int face)
{
    static const CubeFace kFaces[kCubeFaceCount] = {
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},   // +X
        {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // -X
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},     // +Y
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},   // -Y
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},    // +Z
        {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},  // -Z
    };
    return kFaces[face];
}

// Unit direction through the centre of texel (x, y) of a face `size` texels wide.
inline Vec3 CubeTexelDirection(int face, int x, int y, int size)
{
    const CubeFace& f = CubeFaceBasis(face);
    const float s = (2.0f * static_cast<float>(x) + 1.0f) / static_cast<float>(size) - 1.0f;
    const float t = (2.0f * static_cast<float>(y) + 1.0f) / static_cast<float>(size) - 1.0f;
    return Normalize(f.major + f.right * s + f.down * t);
}

}  // namespace media
