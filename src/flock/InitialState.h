// The random start of every body, drawn from the calling thread's generator.
// Both the tree of objects and the flock's arrays are built from these, so the
// two builds draw the same values in the same order and compute the same bits.
#pragma once

#include "foundation/Vector3.h"

#include <cstdint>

// Two draws: a point on the wander sphere of radius g_fWanderRadius.
Vector3 DrawWanderTarget();

// A group's start: anywhere within 100 units of the walls, heading mostly
// horizontally, at the cruise speed of the speed limit, in one of the palette's
// seven colours.
struct GroupStart
{
    Vector3 vPosition;
    Vector3 vHeading;
    float fSpeed;
    Vector3 vVelocity;
    int32_t nColorIndex;
};

// Seven draws in a fixed order: heading y, position z, y, x, heading z, x, colour.
GroupStart DrawGroupStart();

// Three draws, z first, then y, then x: an agent's offset from its group's
// position, x and z whole numbers 0 to 4, y one of 0.0, 0.1, ..., 0.9.
Vector3 DrawAgentOffset();

// How many values each of the above takes from the generator, and so how far
// into a build's sequence every body's draws begin.
constexpr uint64_t kWanderTargetDraws = 2;
constexpr uint64_t kGroupStartDraws = 7;
constexpr uint64_t kAgentOffsetDraws = 3;
constexpr uint64_t kGoalDraws = 3;
