/*
 * Turns the body of a binary .x file into the tokens an object reader asks for. Peek finds the
 * next token and remembers it until Skip, SkipNumbers or a Take method consumes it. Values of
 * integer and float lists come out as single Number tokens, and ids without data are passed over.
 * The position never goes beyond the end of the body, and while the stream is failed Peek answers
 * End.
 */
#include "platform/d3dx9/x_file_binary.h"

#include "platform/d3dx9/little_endian.h"

#include <cmath>
#include <cstring>

namespace {

enum TokenId : uint16_t
{
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kTemplate = 31,
};

constexpr size_t kGuidBytes = 16;

// The punctuation and the keywords of template declarations: ids 12 to 20
// ( ) [ ] < > . , ; and 40 to 52, the member types and "array".
bool CarriesNothing(uint16_t id)
{
    return (id >= 12 && id <= 20) || (id >= 40 && id <= 52);
}

}  // namespace

XBinaryTokens::XBinaryTokens(std::string_view body, uint32_t floatBytes) : m_body(body), m_floatBytes(floatBytes)
{
}

bool XBinaryTokens::ReadU16(uint16_t& value)
{
    // The subtraction cannot wrap, because each step that moves m_pos has first made sure that the
    // bytes are there.
    if (m_body.size() - m_pos < 2)
    {
        Fail("the file ends inside a token");
        return false;
    }
    value = static_cast<uint16_t>(ReadLittleEndian(Bytes(), 2));
    m_pos += 2;
    return true;
}

bool XBinaryTokens::ReadU32(uint32_t& value)
{
    if (m_body.size() - m_pos < 4)
    {
        Fail("the file ends inside a token");
        return false;
    }
    value = ReadLittleEndian(Bytes(), 4);
    m_pos += 4;
    return true;
}

void XBinaryTokens::FindToken()
{
    while (!m_bFound && !Failed())
    {
        if (m_list != List::None)
        {
            if (m_listLeft > 0)
            {
                m_next = XToken::Number;
                m_bFound = true;
                return;
            }
            // The list is used up, or was empty from the start, so the search goes on with the
            // next id.
            m_list = List::None;
        }
        if (m_pos >= m_body.size())
        {
            m_next = XToken::End;
            m_bFound = true;
            return;
        }
        const size_t start = m_pos;
        uint16_t id = 0;
        if (!ReadU16(id))
            return;
        switch (id)
        {
        case kName: m_next = XToken::Name; break;
        case kString: m_next = XToken::String; break;
        // Gives the same token as a list value; m_list, None here, tells them apart when the
        // number is taken.
        case kInteger: m_next = XToken::Number; break;
        case kGuid: m_next = XToken::Guid; break;
        case kIntegerList: OpenList(List::Integers); continue;
        case kFloatList: OpenList(List::Floats); continue;
        case kOpenBrace: m_next = XToken::OpenBrace; break;
        case kCloseBrace: m_next = XToken::CloseBrace; break;
        case kTemplate: m_next = XToken::Template; break;
        default:
            if (!CarriesNothing(id))
            {
                // Rewound so that the stream stands at the unknown id, not behind it; the failure
                // then ends the loop.
                m_pos = start;
                Fail("unknown token " + std::to_string(id));
            }
            continue;
        }
        // The id stays unread until the token is taken, so Where() names it.
        m_pos = start;
        m_bFound = true;
    }
}

void XBinaryTokens::OpenList(List kind)
{
    // ReadU16 has just passed the list's id, so its place is two bytes back.
    const size_t start = m_pos - 2;
    uint32_t count = 0;
    if (!ReadU32(count))
        return;
    const uint64_t valueBytes = kind == List::Floats ? m_floatBytes : 4;
    // The list is checked whole here, which is why TakeFloat and the skips move through it with no
    // length check of their own. With 30 bytes left and 8-byte floats, 30 / 8 = 3, so a count of 4
    // fails.
    if (count > (m_body.size() - m_pos) / valueBytes)
    {
        m_pos = start;
        Fail("a list of " + std::to_string(count) + " values runs past the end of the file");
        return;
    }
    m_list = kind;
    m_listLeft = count;
}

XToken XBinaryTokens::Peek()
{
    FindToken();
    return Failed() ? XToken::End : m_next;
}

void XBinaryTokens::Skip()
{
    const XToken kind = Peek();
    if (kind == XToken::End)
        return;
    m_bFound = false;
    // List values have no id of their own, so only the value's bytes are passed.
    if (m_list != List::None)
    {
        m_pos += (m_list == List::Floats ? m_floatBytes : 4);
        --m_listLeft;
        return;
    }
    const size_t start = m_pos;
    m_pos += 2;
    uint32_t length = 0;
    switch (kind)
    {
    case XToken::Name:
    case XToken::String:
        if (!ReadU32(length))
            return;
        // A string ends with the separator token after its characters.
        if (length > m_body.size() - m_pos || (kind == XToken::String && m_body.size() - m_pos - length < 2))
        {
            m_pos = start;
            Fail("a name or string of " + std::to_string(length) + " bytes runs past the end of the file");
            return;
        }
        // Text() hands back this buffer, so the next name or string replaces what it shows.
        m_text.assign(m_body.substr(m_pos, length));
        m_pos += length + (kind == XToken::String ? 2 : 0);
        return;
    case XToken::Number: ReadU32(length); return;
    case XToken::Guid:
        if (m_body.size() - m_pos < kGuidBytes)
        {
            m_pos = start;
            Fail("the file ends inside a class id");
            return;
        }
        m_pos += kGuidBytes;
        return;
    default: return;
    }
}

void XBinaryTokens::SkipNumbers()
{
    while (Peek() == XToken::Number)
    {
        if (m_list != List::None)
        {
            // Jumps the rest of the list at once: 1000 unread 4-byte values move the position by
            // 4000 bytes.
            m_pos += size_t(m_listLeft) * (m_list == List::Floats ? m_floatBytes : 4);
            m_listLeft = 0;
            m_bFound = false;
        }
        else
        {
            Skip();
        }
    }
}

bool XBinaryTokens::TakeInteger(uint32_t& value)
{
    const XToken kind = Peek();
    if (kind != XToken::Number || m_list == List::Floats)
    {
        Fail(kind == XToken::End      ? "the file ends where an integer belongs"
             : m_list == List::Floats ? "a float list stands where an integer belongs"
                                      : "an integer is missing");
        return false;
    }
    // A lone integer still has its 2-byte id in front; a list value starts right at the position.
    if (m_list == List::None)
        m_pos += 2;
    else
        --m_listLeft;
    m_bFound = false;
    return ReadU32(value);
}

bool XBinaryTokens::TakeFloat(float& value)
{
    const XToken kind = Peek();
    if (kind != XToken::Number || m_list != List::Floats)
    {
        Fail(kind == XToken::End      ? "the file ends where a float belongs"
             : kind == XToken::Number ? "an integer stands where a float belongs"
                                      : "a float is missing");
        return false;
    }
    const size_t start = m_pos;
    if (m_floatBytes == 8)
    {
        double wide = 0.0;
        std::memcpy(&wide, m_body.data() + m_pos, sizeof wide);
        value = float(wide);
    }
    else
    {
        std::memcpy(&value, m_body.data() + m_pos, sizeof value);
    }
    m_pos += m_floatBytes;
    --m_listLeft;
    m_bFound = false;
    // Tested after narrowing, so a double too large for a float, such as 1e300, is refused as well
    // as NaN and infinity.
    if (!std::isfinite(value))
    {
        m_pos = start;
        Fail("a float that is not a finite number");
        return false;
    }
    return true;
}

bool XBinaryTokens::CanHold(uint64_t count, bool bFloats) const
{
    // An upper bound: ids and list counts among the remaining bytes are not subtracted, so true
    // does not promise that the values are there.
    return count <= (m_body.size() - m_pos) / (bFloats ? m_floatBytes : 4);
}

std::string XBinaryTokens::Where() const
{
    // Counted from the start of the file, header included.
    return "byte " + std::to_string(m_pos + 16);
}
