/*
 * Checks the four 4-byte fields at the front of a .x file in order and returns the reason for the
 * first that fails, or an empty string.
 */
#include "platform/d3dx9/x_file_header.h"

#include "platform/files/quoted_text.h"

#include <cstring>

namespace {

bool FieldIs(const uint8_t* field, const char* szValue)
{
    // Four bytes are compared without a terminator, so the trailing space in "bin " must be in the
    // file too.
    return std::memcmp(field, szValue, 4) == 0;
}

bool IsDigits(const uint8_t* field)
{
    for (int i = 0; i < 4; ++i)
    {
        if (field[i] < '0' || field[i] > '9')
            return false;
    }
    return true;
}

std::string Shown(const uint8_t* field)
{
    return "'" + QuoteFileText(std::string_view(reinterpret_cast<const char*>(field), 4)) + "'";
}

}  // namespace

std::string ReadXFileHeader(const uint8_t* data, size_t size, XFileHeader& out)
{
    if (size == 0)
        return "the file is empty";
    if (size < kXHeaderBytes)
        return "the file is shorter than the 16-byte .x header";
    if (!FieldIs(data, "xof "))
        return "the file is not an XFile: it does not start with 'xof '";
    if (!IsDigits(data + 4))
        return "the header's version " + Shown(data + 4) + " is not four digits";
    const uint8_t* format = data + 8;
    XFileHeader header;
    // 'bzip' sets both flags, 'tzip' only bCompressed, and 'txt ' neither.
    header.bBinary = FieldIs(format, "bin ") || FieldIs(format, "bzip");
    header.bCompressed = FieldIs(format, "tzip") || FieldIs(format, "bzip");
    if (!header.bBinary && !header.bCompressed && !FieldIs(format, "txt "))
        return "the header's encoding " + Shown(format) + " is none of 'txt ', 'bin ', 'tzip', 'bzip'";
    const uint8_t* floatSize = data + 12;
    // '0032' needs no assignment, as floatBytes starts at 4.
    if (FieldIs(floatSize, "0064"))
        header.floatBytes = 8;
    else if (!FieldIs(floatSize, "0032"))
        return "the header's float size " + Shown(floatSize) + " is neither '0032' nor '0064'";
    // Written only here, so a refused header leaves `out` as it was.
    out = header;
    return {};
}
