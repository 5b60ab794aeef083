// numpy's .npy format, version 1.0, for an (n, 3) array of little-endian
// float32: the magic "\x93NUMPY", the version bytes 1 0, the header's length
// as a little-endian uint16, the header (a Python dict literal padded with
// spaces to make the whole preamble a multiple of 64 bytes, ending in '\n'),
// then the rows one after another.
#pragma once

#include <cstdint>
#include <string>

class FlockState;

// The preamble of an (nRows, 3) float32 array.
std::string NpyHeader(uint32_t nRows);

// The agents' positions or headings as one .npy file's bytes.
std::string AgentVectorsNpy(const FlockState& flock, bool bHeadings);
