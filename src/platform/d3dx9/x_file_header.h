// The 16-byte header of a .x file: "xof ", a four-digit version, the encoding
// ("txt ", "bin ", or compressed "tzip", "bzip") and the float size of binary
// data ("0032" or "0064").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kXHeaderBytes = 16;

struct XFileHeader
{
    bool bBinary = false;
    bool bCompressed = false;
    uint32_t floatBytes = 4;
};

// Reads the header at the start of `data`. Empty on success, else the reason.
std::string ReadXFileHeader(const uint8_t* data, size_t size, XFileHeader& out);
