// Unsigned integers stored least significant byte first, as DDS and .x files
// store them, read byte by byte so that neither the host's byte order nor the
// data's alignment matters.
#pragma once

#include <cstddef>
#include <cstdint>

// The nBytes (1 to 4) bytes at pBytes as one little-endian integer.
inline uint32_t ReadLittleEndian(const uint8_t* pBytes, size_t nBytes)
{
    uint32_t nValue = 0;
    for (size_t i = nBytes; i-- > 0;)
        nValue = nValue << 8 | pBytes[i];
    return nValue;
}
