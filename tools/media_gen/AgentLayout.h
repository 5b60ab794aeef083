#pragma once

#include <cmath>

#include "Vec3.h"

// The agent's shape and its texture unwrap, in one place: the mesh builder places
// vertices and texture coordinates with these, and the surface painter reads the
// same numbers back, so panel lines and rivets land where the geometry is.
//
// Model space: +x forward (the heading), +y up, +z to the side; 1 unit is a
// world unit. Texture space: u to the right, v down (v = 0 is the top row).
//
//   v 0.00 .. 0.50  hull strip: u runs from the nose tip (0) to the tail (1) along
//                   the surface, v runs once around the octagon starting at the
//                   bottom ridge (the seam)
//   v 0.50 .. 0.53  hull strip repeated, so filtering across the seam stays on hull
//   v 0.53 .. 0.80  fin panels: left half one side of a fin, right half the other
//   v 0.80 .. 0.97  tail cap (nozzle) disc at the left, neutral filler elsewhere
//   v 0.97 .. 1.00  hull strip again (wraps onto v = 0 under repeat addressing)
//
// Every face is unwrapped without mirroring as seen from outside, so the
// tangent-space basis (dP/du, dP/dv, outward normal) has the same handedness on
// all of them.
namespace media::layout {

inline constexpr int kSides = 8;
inline constexpr float kRadius = 0.32f;  // centre to ridge of the octagon
inline constexpr float kTipX = 2.0f;
inline constexpr float kNoseBaseX = 1.1f;
inline constexpr float kTailX = -1.75f;

// Four fins in an X, rooted on the ridges at 45, 135, 225 and 315 degrees.
// Chord is measured backwards from the root leading edge, span outwards from the ridge.
inline constexpr float kFinRootLeadX = -0.85f;
inline constexpr float kFinRootTrailX = -1.75f;
inline constexpr float kFinTipLeadX = -1.50f;
inline constexpr float kFinTipTrailX = -1.95f;
inline constexpr float kFinSpan = 0.60f;

inline constexpr float kHullStripV = 0.50f;
inline constexpr float kHullRepeatEndV = 0.53f;
inline constexpr float kCapBandV = 0.80f;
inline constexpr float kHullWrapStartV = 0.97f;

inline constexpr float kFinUvPerUnit = 0.40f;
inline constexpr float kFinSideAU = 0.03f;  // chord 0 of the side whose u grows backwards
inline constexpr float kFinSideBU = 0.97f;  // chord 0 of the side whose u grows forwards
inline constexpr float kFinV = 0.545f;      // span 0
inline constexpr float kCapUvPerUnit = 0.25f;
inline constexpr float kCapCentreU = 0.12f;
inline constexpr float kCapCentreV = 0.885f;

// Surface length of the nose cone along a ridge and of the whole hull strip.
inline float NoseSlant()
{
    const float length = kTipX - kNoseBaseX;
    return std::sqrt(length * length + kRadius * kRadius);
}
inline float HullLength()
{
    return NoseSlant() + (kNoseBaseX - kTailX);
}
inline float HullCircumference()
{
    // Ridge-to-ridge chord of the octagon times the number of sides.
    return static_cast<float>(kSides) * 2.0f * kRadius * std::sqrt(0.5f - 0.5f * std::sqrt(0.5f));
}

// Outward unit direction of ridge k in the y-z plane. Ridge 0 points straight
// down (the seam of the hull strip); the count grows towards -z first, which
// keeps the unwrap unmirrored seen from outside. Ridges sit at multiples of 45
// degrees, whose sines and cosines come from a square root alone: no library
// trigonometry, so the same bits on every system.
inline Vec3 RadialDirection(int ridge)
{
    const float h = std::sqrt(0.5f);
    const float cosines[kSides] = {1.0f, h, 0.0f, -h, -1.0f, -h, 0.0f, h};
    const float sines[kSides] = {0.0f, h, 1.0f, h, 0.0f, -h, -1.0f, -h};
    const int k = ((ridge % kSides) + kSides) % kSides;
    return {0.0f, -cosines[k], -sines[k]};
}

}  // namespace media::layout
