/*
 * Turns a recorded list of items into the bytes of a .x file. The chained calls only append to
 * m_items; nothing is encoded until Write walks the list, through Text or Binary, and puts a
 * 16-byte header in front. For the compressed encodings the finished file then goes through
 * CompressXFile, which swaps the header and deflates the body in blocks. Neither walk checks
 * nesting or element counts, so the caller must balance Open and Close and supply the counts as
 * integers.
 */
#include "x_file_writer.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

enum TokenId : uint16_t
{
    kName = 1,
    kString = 2,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kSemicolon = 20,
    kTemplate = 31,
    kDword = 41,
    kArray = 52,
    kOpenBracket = 14,
    kCloseBracket = 15,
};

// Nine significant digits bring any float back exactly, though not every double. Whole numbers
// come out without a decimal point: -1 gives "-1".
std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A name is its token, a 32-bit length and the bare characters, with no terminator.
void AppendName(std::string& out, const std::string& name)
{
    out += BinaryToken(kName) + BinaryU32(uint32_t(name.size())) + name;
}

}  // namespace

const char* EncodingName(XEncoding encoding)
{
    switch (encoding)
    {
    case XEncoding::Text: return "text";
    case XEncoding::Binary: return "binary";
    case XEncoding::CompressedText: return "compressed text";
    case XEncoding::CompressedBinary: return "compressed binary";
    }
    return "?";
}

// Low byte first, so 10 becomes 0A 00. The braces build the string from a list of characters,
// which keeps zero bytes.
std::string BinaryToken(uint16_t id)
{
    return std::string{char(id & 0xFF), char(id >> 8)};
}

std::string BinaryU32(uint32_t value)
{
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
}

// szFormat must be four characters, padded with a space as in "txt ": CompressXFile relies on the
// header being 16 bytes long.
std::string XHeader(const char* szFormat, uint32_t floatBytes)
{
    return std::string("xof 0303") + szFormat + (floatBytes == 8 ? "0064" : "0032");
}

// Type and name share one string, parted by a space, which Text prints directly and Binary splits
// again. The type itself must therefore hold no space.
XFileWriter& XFileWriter::Open(const std::string& type, const std::string& name)
{
    m_items.push_back({Kind::Open, type + (name.empty() ? "" : " " + name), {}, {}});
    return *this;
}

XFileWriter& XFileWriter::Close()
{
    m_items.push_back({Kind::Close, {}, {}, {}});
    return *this;
}

XFileWriter& XFileWriter::Integers(const std::vector<uint32_t>& values)
{
    m_items.push_back({Kind::Integers, {}, values, {}});
    return *this;
}

XFileWriter& XFileWriter::Floats(const std::vector<double>& values)
{
    m_items.push_back({Kind::Floats, {}, {}, values});
    return *this;
}

XFileWriter& XFileWriter::String(const std::string& value)
{
    m_items.push_back({Kind::String, value, {}, {}});
    return *this;
}

XFileWriter& XFileWriter::Reference(const std::string& name)
{
    m_items.push_back({Kind::Reference, name, {}, {}});
    return *this;
}

XFileWriter& XFileWriter::Template(const std::string& name)
{
    m_items.push_back({Kind::Template, name, {}, {}});
    return *this;
}

XFileWriter& XFileWriter::RawText(const std::string& text)
{
    m_items.push_back({Kind::RawText, text, {}, {}});
    return *this;
}

// Each integer ends in a semicolon and each float in a comma, the last one included: 1 and 3 give
// "1;3;". Strings are quoted without escaping.
std::string XFileWriter::Text() const
{
    std::string out;
    for (const Item& item : m_items)
    {
        switch (item.kind)
        {
        case Kind::Open: out += item.text + " {\n"; break;
        case Kind::Close: out += "}\n"; break;
        case Kind::Integers:
            for (uint32_t value : item.integers)
                out += std::to_string(value) + ";";
            out += "\n";
            break;
        case Kind::Floats:
            for (double value : item.floats)
                out += Number(value) + ",";
            out += "\n";
            break;
        case Kind::String: out += "\"" + item.text + "\";\n"; break;
        case Kind::Reference: out += "{ " + item.text + " }\n"; break;
        case Kind::Template:
            out += "template " + item.text + " {\n <3D82AB43-62DA-11cf-AB39-0020AF71E433>\n DWORD nValues;\n" +
                   " array FLOAT values[nValues];\n [...]\n}\n";
            break;
        case Kind::RawText: out += item.text; break;
        }
    }
    return out;
}

// Lists carry their own length here, which the text form lacks: integers 1 and 3 become the list
// token, a count of 2 and two 32-bit values. floatBytes must be 4 or 8, since it is also the
// number of bytes taken from the 8-byte buffer for each float.
std::string XFileWriter::Binary(uint32_t floatBytes) const
{
    std::string out;
    for (const Item& item : m_items)
    {
        switch (item.kind)
        {
        case Kind::Open:
        {
            // Without a space, find gives npos: substr then takes the whole text as the type, and
            // no name token follows.
            const size_t space = item.text.find(' ');
            AppendName(out, item.text.substr(0, space));
            if (space != std::string::npos)
                AppendName(out, item.text.substr(space + 1));
            out += BinaryToken(kOpenBrace);
            break;
        }
        case Kind::Close: out += BinaryToken(kCloseBrace); break;
        case Kind::Integers:
            out += BinaryToken(kIntegerList) + BinaryU32(uint32_t(item.integers.size()));
            for (uint32_t value : item.integers)
                out += BinaryU32(value);
            break;
        case Kind::Floats:
            out += BinaryToken(kFloatList) + BinaryU32(uint32_t(item.floats.size()));
            for (double value : item.floats)
            {
                char bytes[8];
                const float narrow = float(value);
                if (floatBytes == 8)
                    std::memcpy(bytes, &value, 8);
                else
                    std::memcpy(bytes, &narrow, 4);
                out.append(bytes, floatBytes);
            }
            break;
        case Kind::String:
            out += BinaryToken(kString) + BinaryU32(uint32_t(item.text.size())) + item.text + BinaryToken(kSemicolon);
            break;
        case Kind::Reference:
            out += BinaryToken(kOpenBrace);
            AppendName(out, item.text);
            out += BinaryToken(kCloseBrace);
            break;
        case Kind::Template:
            out += BinaryToken(kTemplate);
            AppendName(out, item.text);
            // The GUID follows its token as 16 raw bytes, with no length in front.
            out += BinaryToken(kOpenBrace) + BinaryToken(kGuid) + std::string(16, '\x11');
            out += BinaryToken(kDword);
            AppendName(out, "nValues");
            out += BinaryToken(kSemicolon) + BinaryToken(kArray) + BinaryToken(42);
            AppendName(out, "values");
            out += BinaryToken(kOpenBracket);
            AppendName(out, "nValues");
            out += BinaryToken(kCloseBracket) + BinaryToken(kSemicolon) + BinaryToken(kCloseBrace);
            break;
        case Kind::RawText: break;
        }
    }
    return out;
}

// The header and the binary floats must get the same floatBytes, or a reader would step through
// the lists at the wrong width. In text it changes the header alone.
std::string XFileWriter::Write(XEncoding encoding, uint32_t floatBytes) const
{
    const bool bBinary = encoding == XEncoding::Binary || encoding == XEncoding::CompressedBinary;
    const std::string file =
        bBinary ? XHeader("bin ", floatBytes) + Binary(floatBytes) : XHeader("txt ", floatBytes) + Text();
    const bool bCompressed = encoding == XEncoding::CompressedText || encoding == XEncoding::CompressedBinary;
    return bCompressed ? CompressXFile(file) : file;
}

// The file must hold at least its 16-byte header, or substr throws. blockBytes must be above zero
// for the loop to advance, and both block sizes must fit in 16 bits. A body of 70000 bytes splits
// into 32768, 32768 and 4464; an empty body yields no blocks.
std::string CompressXFile(const std::string& file, size_t blockBytes)
{
    const std::string body = file.substr(16);
    std::string out = file.substr(0, 8) + (file.compare(8, 4, "bin ") == 0 ? "bzip" : "tzip") + file.substr(12, 4);
    // This size counts the uncompressed file with its 16-byte header: 70016 for a body of 70000.
    out += BinaryU32(uint32_t(file.size()));
    for (size_t start = 0; start < body.size(); start += blockBytes)
    {
        const size_t length = std::min(blockBytes, body.size() - start);
        z_stream stream{};
        // Negative window bits select raw deflate, without the zlib header and checksum, as MSZIP
        // blocks require.
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
        if (start > 0)
        {
            // Only the last block can be short, so the previous one is always full. Each block has
            // a fresh stream, and the dictionary lets it refer back to that text.
            const size_t previous = std::min(blockBytes, start);
            deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(body.data() + start - previous),
                                 uInt(previous));
        }
        // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
        // complete the block.
        std::string compressed(deflateBound(&stream, uLong(length)), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + start));
        stream.avail_in = uInt(length);
        stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
        stream.avail_out = uInt(compressed.size());
        const int result = deflate(&stream, Z_FINISH);
        compressed.resize(compressed.size() - stream.avail_out);
        // The stream is released before the result is tested, so the throw below does not leak it.
        deflateEnd(&stream);
        if (result != Z_STREAM_END)
            throw std::runtime_error("deflate did not finish");
        // The stored size includes the two bytes of the "CK" mark. Both sizes go low byte first: a
        // length of 4464 (0x1170) is written as 70 11.
        const uint32_t blockSize = uint32_t(compressed.size() + 2);
        out += std::string{char(length & 0xFF), char(length >> 8), char(blockSize & 0xFF), char(blockSize >> 8)};
        out += "CK" + compressed;
    }
    return out;
}
