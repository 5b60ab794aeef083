/*
 * Builds one .npy file as a single string in memory: the header comes first, then the string grows
 * once to its final size and the agents' vectors are copied in by index.
 */
#include "NpyFile.h"

#include "flock/FlockState.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the .npy files are written as '<f4'");

namespace {

constexpr size_t kPreambleAlign = 64;
constexpr size_t kMagicAndLength = 10;  // magic 6, version 2, header length 2

}  // namespace

std::string NpyHeader(uint32_t nRows)
{
    std::string dict = "{'descr': '<f4', 'fortran_order': False, 'shape': (" + std::to_string(nRows) + ", 3), }";
    const size_t nUnpadded = kMagicAndLength + dict.size() + 1;
    // The outer remainder turns a pad of 64 into none. For 1000 rows the dict has 62 characters,
    // so 10 + 62 + 1 = 73 bytes take 55 spaces to reach 128.
    dict.append((kPreambleAlign - nUnpadded % kPreambleAlign) % kPreambleAlign, ' ');
    dict += '\n';
    // The explicit length keeps the zero byte, where a plain C string would end.
    std::string header("\x93NUMPY\x01\x00", 8);
    header += static_cast<char>(dict.size() & 0xff);
    header += static_cast<char>(dict.size() >> 8);
    return header + dict;
}

std::string AgentVectorsNpy(const FlockState& flock, bool bHeadings)
{
    std::string bytes = NpyHeader(flock.AgentCount());
    const size_t nStart = bytes.size();
    bytes.resize(nStart + size_t(flock.AgentCount()) * 3 * sizeof(float));
    const FlockVector vector = bHeadings ? FlockVector::Heading : FlockVector::Position;
    char* pOut = bytes.data() + nStart;
    for (uint32_t nAgent = 0; nAgent < flock.AgentCount(); ++nAgent)
    {
        const Vector3 v = flock.Get(vector, nAgent);
        const float row[3] = {v.x, v.y, v.z};
        std::memcpy(pOut, row, sizeof row);
        pOut += sizeof row;
    }
    return bytes;
}
