// What a flock's seed picks: the generator's state when the flock is built
// (the goal, every body's start and its wander target) and the state the
// step's draws (the wandering) start from after every device reset.
#pragma once

#include <cstdint>

// The state every thread's generator starts in, so a run given no seed builds
// the flock it always has.
constexpr uint32_t kDefaultFlockSeed = 1;

// The state the step's draws restart from after a device reset, for the
// default seed.
constexpr uint32_t kDefaultStepDrawsSeed = 1425236;

// The step's draws of a flock of this seed: the default's, shifted by as much
// as the seed is from the default, so that every seed has a sequence of its
// own and the default keeps the one it has always had.
constexpr uint32_t StepDrawsSeed(uint32_t nFlockSeed)
{
    return kDefaultStepDrawsSeed + (nFlockSeed - kDefaultFlockSeed);
}
