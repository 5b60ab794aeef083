// The tokens of a .x file's body, the same whatever its encoding: the text and
// the binary readers turn their bytes into this stream, and the object reader
// above them sees no difference. Separators (',' and ';' in text, their tokens
// in binary) and the keywords of template declarations carry nothing the
// reader needs, so the streams drop them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class XToken
{
    End,     // the end of the data, or the first error
    Name,    // an identifier: an object's type or instance name, a reference
    String,  // a quoted string
    Guid,    // a class id, <...> in text
    Number,  // one number; in binary one value of an integer or float list
    OpenBrace,
    CloseBrace,
    Template,  // the keyword that starts a template declaration
};

class XTokenStream
{
public:
    virtual ~XTokenStream() = default;

    // The kind of the next token, without taking it.
    virtual XToken Peek() = 0;
    // Takes the next token; a Name's or String's text is kept for Text().
    virtual void Skip() = 0;
    // Takes every number up to the next token of another kind.
    virtual void SkipNumbers() = 0;
    // The text of the last Name or String taken.
    virtual const std::string& Text() const = 0;
    // Take the next token as a count or index, or as a finite float. False,
    // with Error() set, when it is something else.
    virtual bool TakeInteger(uint32_t& value) = 0;
    virtual bool TakeFloat(float& value) = 0;
    // Whether the bytes not yet read can hold `count` more numbers, integers or
    // floats: every count in the file is checked by this before anything is
    // allocated for it, so memory follows the file's size.
    virtual bool CanHold(uint64_t count, bool bFloats) const = 0;
    // Where the stream stands, for messages: "line 12" or "byte 345".
    virtual std::string Where() const = 0;

    // The first error, with its place; empty while there is none. After an
    // error the stream stays at End.
    const std::string& Error() const { return m_error; }
    bool Failed() const { return !m_error.empty(); }

protected:
    void Fail(const std::string& reason)
    {
        if (m_error.empty())
            m_error = Where() + ": " + reason;
    }

private:
    std::string m_error;
};
