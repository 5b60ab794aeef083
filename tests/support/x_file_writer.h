// Writes .x files for the reader's tests in every encoding from one description:
// a sequence of tokens (objects, their members, references) that becomes text,
// binary tokens, or either of them MSZIP-compressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class XEncoding
{
    Text,
    Binary,
    CompressedText,
    CompressedBinary,
};

const char* EncodingName(XEncoding encoding);

class XFileWriter
{
public:
    // An object of `type`, named when `name` is not empty, with its '{'.
    XFileWriter& Open(const std::string& type, const std::string& name = "");
    XFileWriter& Close();
    // Members: counts and indices, floats, a quoted string.
    XFileWriter& Integers(const std::vector<uint32_t>& values);
    XFileWriter& Floats(const std::vector<double>& values);
    XFileWriter& String(const std::string& value);
    // A reference to another object by name: { name }.
    XFileWriter& Reference(const std::string& name);
    // A template declaration, which the reader must pass over.
    XFileWriter& Template(const std::string& name);
    // Text inserted as it is into the text encoding only (comments, odd
    // separators, numbers no binary list can carry).
    XFileWriter& RawText(const std::string& text);

    // The whole file; `floatBytes` (4 or 8) sets the header's float size and
    // the width of binary floats.
    std::string Write(XEncoding encoding, uint32_t floatBytes = 4) const;

private:
    enum class Kind
    {
        Open,
        Close,
        Integers,
        Floats,
        String,
        Reference,
        Template,
        RawText,
    };
    struct Item
    {
        Kind kind;
        std::string text;
        std::vector<uint32_t> integers;
        std::vector<double> floats;
    };

    std::string Text() const;
    std::string Binary(uint32_t floatBytes) const;

    std::vector<Item> m_items;
};

// The header of a .x file: "xof 0303" + format + float size.
std::string XHeader(const char* szFormat, uint32_t floatBytes = 4);

// Compresses a whole uncompressed .x file (header and body) as MSZIP blocks of
// at most `blockBytes` inflated bytes, each with the previous block as its
// dictionary, under a "tzip" or "bzip" header.
std::string CompressXFile(const std::string& file, size_t blockBytes = 32768);

// Binary token bytes, for files the writer above would not make.
std::string BinaryToken(uint16_t id);
std::string BinaryU32(uint32_t value);
