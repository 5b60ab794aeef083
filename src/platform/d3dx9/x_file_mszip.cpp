#include "platform/d3dx9/x_file_mszip.h"

#include "platform/d3dx9/little_endian.h"
#include "platform/d3dx9/x_file_header.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr size_t kTotalBytes = 4;
// Inflated size, size of the rest of the block, then the "CK" signature.
constexpr size_t kBlockHeaderBytes = 6;
constexpr size_t kSignatureBytes = 2;
constexpr uint32_t kMaxBlockBytes = 0xFFFF;
// Deflate refers back at most 32 KB. A block is compressed against the
// previous one; the last 32 KB of the output end with that block, and a
// reference back into it finds the same bytes in either.
constexpr size_t kMaxDictionaryBytes = 32768;

std::string AtByte(size_t offset, const std::string& reason)
{
    return "byte " + std::to_string(offset + kXHeaderBytes) + ": " + reason;
}

// A raw inflate stream that ends on every path out of InflateMsZip.
class RawInflater
{
public:
    RawInflater() { m_bReady = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~RawInflater()
    {
        if (m_bReady)
            inflateEnd(&m_stream);
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    bool Ready() const { return m_bReady; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_bReady = false;
};

}  // namespace

std::string InflateMsZip(const uint8_t* data, size_t size, size_t maxBytes, std::string& out)
{
    if (size < kTotalBytes)
        return AtByte(0, "the file ends inside the compressed data's total size");
    const uint32_t total = ReadLittleEndian(data, kTotalBytes);
    // Every block is at least its header and gives at most 64 KB.
    const uint64_t canHold = uint64_t((size - kTotalBytes) / kBlockHeaderBytes) * kMaxBlockBytes + kXHeaderBytes;
    if (total > canHold)
        return AtByte(0, "the compressed data declares " + std::to_string(total) +
                             " bytes, more than its blocks can hold");
    if (total > maxBytes + kXHeaderBytes)
        return AtByte(0, "the compressed data declares " + std::to_string(total) + " bytes, more than the " +
                             std::to_string(maxBytes) + " a file may inflate to");

    RawInflater inflater;
    if (!inflater.Ready())
        return "zlib cannot start inflating";
    z_stream& stream = inflater.Stream();
    std::string inflated;
    size_t pos = kTotalBytes;
    while (pos < size)
    {
        if (size - pos < kBlockHeaderBytes)
            return AtByte(pos, "the file ends inside a compressed block's header");
        const uint32_t blockInflated = ReadLittleEndian(data + pos, 2);
        const uint32_t blockBytes = ReadLittleEndian(data + pos + 2, 2);
        if (data[pos + 4] != 'C' || data[pos + 5] != 'K')
            return AtByte(pos, "a compressed block does not start with 'CK'");
        if (blockBytes < kSignatureBytes || blockBytes > size - pos - 4)
            return AtByte(pos, "a compressed block of " + std::to_string(blockBytes) +
                                   " bytes runs past the end of the file");
        if (inflated.size() + blockInflated > maxBytes)
            return AtByte(pos, "the inflated data would pass " + std::to_string(maxBytes) + " bytes");

        const size_t start = inflated.size();
        if (inflateReset(&stream) != Z_OK)
            return AtByte(pos, "zlib cannot restart for a block");
        const size_t dictionaryBytes = std::min(start, kMaxDictionaryBytes);
        if (dictionaryBytes > 0 &&
            inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(inflated.data() + start - dictionaryBytes),
                                 uInt(dictionaryBytes)) != Z_OK)
            return AtByte(pos, "zlib refuses the previous block as dictionary");
        inflated.resize(start + blockInflated);
        stream.next_in = const_cast<Bytef*>(data + pos + kBlockHeaderBytes);
        stream.avail_in = uInt(blockBytes - kSignatureBytes);
        stream.next_out = reinterpret_cast<Bytef*>(inflated.data() + start);
        stream.avail_out = uInt(blockInflated);
        const int result = inflate(&stream, Z_FINISH);
        // A block must give exactly its declared size; whether its deflate data
        // ends there with a final block or a flush varies between writers.
        if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
            return AtByte(pos, std::string("a compressed block is not valid deflate data (") +
                                   (stream.msg ? stream.msg : "zlib error " + std::to_string(result)) + ")");
        if (stream.avail_out != 0)
            return AtByte(pos, "a compressed block inflates to fewer than its declared " +
                                   std::to_string(blockInflated) + " bytes");
        pos += 4 + blockBytes;
    }
    // Writers differ on whether the total counts the 16-byte header.
    if (inflated.size() != total && inflated.size() + kXHeaderBytes != total)
        return AtByte(0, "the compressed data declares " + std::to_string(total) + " bytes; its blocks give " +
                             std::to_string(inflated.size()));
    out = std::move(inflated);
    return {};
}
