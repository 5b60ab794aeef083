// The token stream of a .x file in the text encoding. Comments run from "//" or
// "#" to the end of the line; commas and semicolons only separate, and the
// reader does not insist on where exporters put them. Numbers are read as the
// object reader asks for them, so a count is an unsigned integer and a float
// must be finite.
#pragma once

#include "platform/d3dx9/x_file_tokens.h"

#include <string_view>

class XTextTokens final : public XTokenStream
{
public:
    // `text` is the body after the 16-byte header and must outlive the stream.
    explicit XTextTokens(std::string_view text);

    XToken Peek() override;
    void Skip() override;
    void SkipNumbers() override;
    const std::string& Text() const override { return m_text; }
    bool TakeInteger(uint32_t& value) override;
    bool TakeFloat(float& value) override;
    bool CanHold(uint64_t count, bool bFloats) const override;
    std::string Where() const override;

private:
    // Moves past blanks, separators and comments to the start of the next token.
    void SkipSpace();
    // The length of the token at m_pos; 0 with an error when it is unfinished.
    size_t TokenLength(XToken kind);
    std::string_view TakeWord();

    std::string_view m_body;
    size_t m_pos = 0;
    uint32_t m_line = 1;
    std::string m_text;
};
