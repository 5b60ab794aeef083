// Whether the drawing of a flock and the device fit in the address space the
// run may still map (ulimit -v), asked after the flock is built and before the
// device is made: the driver, when it cannot load in what is left, says only
// that it found no device, which hides that memory ran out.
#pragma once

#include <cstdint>
#include <string>

// The address space the run may still map; the whole user space without a
// limit.
uint64_t AvailableAddressSpace();

// Empty when the drawing of nAgents and the device fit in what is left now;
// otherwise why not, with what the run needs, the limit and the agents that
// fit in it. nAvailableBeforeFlock is AvailableAddressSpace() before the
// flock was built, which tells how much the flock took.
std::string AddressSpaceShortfall(int32_t nAgents, uint64_t nAvailableBeforeFlock);
