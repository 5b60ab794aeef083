// The token stream of a .x file in the binary encoding: 16-bit little-endian
// token ids, some followed by their data. Integers come one at a time or in
// integer lists, floats only in float lists of the header's float size; a list
// may stop anywhere and the next one carry on, so the stream hands out their
// values one by one.
#pragma once

#include "platform/d3dx9/x_file_tokens.h"

#include <string_view>

class XBinaryTokens final : public XTokenStream
{
public:
    // `body` is the data after the 16-byte header and must outlive the stream;
    // `floatBytes` is 4 or 8.
    XBinaryTokens(std::string_view body, uint32_t floatBytes);

    XToken Peek() override;
    void Skip() override;
    void SkipNumbers() override;
    const std::string& Text() const override { return m_text; }
    bool TakeInteger(uint32_t& value) override;
    bool TakeFloat(float& value) override;
    bool CanHold(uint64_t count, bool bFloats) const override;
    std::string Where() const override;

private:
    enum class List
    {
        None,
        Integers,
        Floats,
    };

    // Reads token ids until one that the object reader sees, taking the data
    // of the others; leaves m_pos at that token.
    void FindToken();
    // The bytes from the current position on.
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(m_body.data()) + m_pos; }
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    // Takes a list token's header and makes its values the current list.
    void OpenList(List kind);

    std::string_view m_body;
    size_t m_pos = 0;
    uint32_t m_floatBytes;
    XToken m_next = XToken::End;
    bool m_bFound = false;
    List m_list = List::None;
    uint32_t m_listLeft = 0;
    std::string m_text;
};
