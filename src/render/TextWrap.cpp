/*
 * Breaks text into lines that fit a pixel width, measuring with the font itself. The text is split
 * at its own newlines, each line is cut from the front while what remains is too wide, and the
 * pieces go straight into one bounded output that lives for the whole call.
 */
#include "render/TextWrap.h"

#include <cwchar>

namespace {

int TextWidth(ID3DXFont* pFont, const WCHAR* pBegin, const WCHAR* pEnd)
{
    RECT extent = {0, 0, 0, 0};
    pFont->DrawTextW(nullptr, pBegin, static_cast<INT>(pEnd - pBegin), &extent, DT_CALCRECT | DT_SINGLELINE, 0);
    return extent.right - extent.left;
}

// Writes into a fixed buffer, dropping what does not fit.
class WrapOutput
{
public:
    // One character is held back for the terminator: a buffer of 5 takes 4 characters, a buffer of
    // 0 is never written.
    WrapOutput(WCHAR* pOut, size_t nOutChars) : m_pOut(pOut), m_nRoom(nOutChars > 0 ? nOutChars - 1 : 0)
    {
        if (nOutChars > 0)
            m_pOut[0] = L'\0';
    }

    void Put(const WCHAR* pBegin, const WCHAR* pEnd)
    {
        for (const WCHAR* p = pBegin; p != pEnd && m_nUsed < m_nRoom; ++p)
            m_pOut[m_nUsed++] = *p;
        if (m_nRoom > 0)
            m_pOut[m_nUsed] = L'\0';
    }

    void PutBreak()
    {
        const WCHAR chBreak = L'\n';
        Put(&chBreak, &chBreak + 1);
    }

private:
    WCHAR* m_pOut;
    size_t m_nRoom;
    size_t m_nUsed = 0;
};

// Where the part of a line from pBegin to pEnd that is too wide ends: at its
// last space that fits, else after its last character that fits (at least one).
const WCHAR* BreakPoint(ID3DXFont* pFont, const WCHAR* pBegin, const WCHAR* pEnd, int nWidth)
{
    const WCHAR* pLastSpace = nullptr;
    // Starts past the first character, so a leading space is never the break and each cut moves
    // forward.
    for (const WCHAR* p = pBegin + 1; p < pEnd; ++p)
    {
        if (*p != L' ')
            continue;
        if (TextWidth(pFont, pBegin, p) > nWidth)
            break;
        pLastSpace = p;
    }
    if (pLastSpace)
        return pLastSpace;
    const WCHAR* pCut = pBegin + 1;
    while (pCut + 1 < pEnd && TextWidth(pFont, pBegin, pCut + 1) <= nWidth)
        ++pCut;
    return pCut;
}

void WrapLine(ID3DXFont* pFont, const WCHAR* pBegin, const WCHAR* pEnd, int nWidth, WrapOutput* pOutput)
{
    while (pBegin != pEnd && TextWidth(pFont, pBegin, pEnd) > nWidth)
    {
        const WCHAR* pBreak = BreakPoint(pFont, pBegin, pEnd, nWidth);
        pOutput->Put(pBegin, pBreak);
        pOutput->PutBreak();
        // Only one space gives way; a second one opens the next line. pBreak can equal pEnd, which
        // is still readable: a newline or the final null.
        pBegin = *pBreak == L' ' ? pBreak + 1 : pBreak;
    }
    pOutput->Put(pBegin, pEnd);
}

}  // namespace

void WrapText(ID3DXFont* pFont, LPCWSTR szText, int nWidth, WCHAR* pOut, size_t nOutChars)
{
    WrapOutput output(pOut, nOutChars);
    const WCHAR* pLine = szText;
    for (;;)
    {
        // Stops at the terminating null too, so the last line needs no newline.
        const WCHAR* pLineEnd = pLine + std::wcscspn(pLine, L"\n");
        WrapLine(pFont, pLine, pLineEnd, nWidth, &output);
        if (*pLineEnd == L'\0')
            return;
        output.PutBreak();
        pLine = pLineEnd + 1;
    }
}
