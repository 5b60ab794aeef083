#include "platform/dxut/dxut_text_helper.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

bool IsLengthModifier(wchar_t ch)
{
    return ch == L'h' || ch == L'l' || ch == L'L' || ch == L'q' || ch == L'j' || ch == L'z' || ch == L't';
}

// Rewrites a format with Windows' wide rules into the C library's, where a
// plain %s or %c is narrow: %s -> %ls, %c -> %lc, %S and %hs -> %s, %C and %hc
// -> %c. False when the result does not fit.
bool ToLibraryFormat(const wchar_t* pFormat, wchar_t* pOut, size_t nOutChars)
{
    size_t n = 0;
    auto put = [&](wchar_t ch) {
        if (n + 1 >= nOutChars)
            return false;
        pOut[n++] = ch;
        return true;
    };
    for (const wchar_t* p = pFormat; *p; ++p)
    {
        if (!put(*p))
            return false;
        if (*p != L'%')
            continue;
        ++p;
        while (*p && std::wcschr(L"-+ #0123456789.*", *p))
            if (!put(*p++))
                return false;
        const bool bNarrow = *p == L'h' && (p[1] == L's' || p[1] == L'c');
        const bool bWide = *p == L'l' && (p[1] == L's' || p[1] == L'c');
        if (bNarrow || bWide)
        {
            if ((bWide && !put(L'l')) || !put(p[1]))
                return false;
            ++p;
            continue;
        }
        while (*p && IsLengthModifier(*p))
            if (!put(*p++))
                return false;
        if (!*p)
            break;
        bool bOk = true;
        switch (*p)
        {
        case L's': bOk = put(L'l') && put(L's'); break;
        case L'c': bOk = put(L'l') && put(L'c'); break;
        case L'S': bOk = put(L's'); break;
        case L'C': bOk = put(L'c'); break;
        default: bOk = put(*p); break;
        }
        if (!bOk)
            return false;
    }
    pOut[n] = L'\0';
    return true;
}

}  // namespace

CDXUTTextHelper::CDXUTTextHelper(ID3DXFont* pFont, ID3DXSprite* pSprite, int nLineHeight)
    : m_pFont(pFont), m_pSprite(pSprite), m_nLineHeight(nLineHeight)
{
}

HRESULT CDXUTTextHelper::Begin()
{
    return m_pSprite ? m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE) : S_OK;
}

HRESULT CDXUTTextHelper::End()
{
    return m_pSprite ? m_pSprite->End() : S_OK;
}

void CDXUTTextHelper::SetInsertionPos(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CDXUTTextHelper::SetForegroundColor(D3DXCOLOR color)
{
    m_Color = color;
}

HRESULT CDXUTTextHelper::DrawTextLine(LPCWSTR pText)
{
    if (!m_pFont || !pText)
    {
        std::fprintf(stderr, "CDXUTTextHelper::DrawTextLine: text helper: null font or text\n");
        return E_INVALIDARG;
    }
    RECT rect = {m_nX, m_nY, 0, 0};
    const INT nHeight = m_pFont->DrawTextW(m_pSprite, pText, -1, &rect, DT_NOCLIP, static_cast<D3DCOLOR>(m_Color));
    m_nY += m_nLineHeight;
    // The font has written its reason; an empty text is no failure.
    return nHeight == 0 && pText[0] != L'\0' ? E_FAIL : S_OK;
}

HRESULT CDXUTTextHelper::DrawFormattedTextLine(LPCWSTR pFormat, ...)
{
    if (!pFormat || !ToLibraryFormat(pFormat, m_szFormat, kMaxChars * 2))
    {
        std::fprintf(stderr, "CDXUTTextHelper::DrawFormattedTextLine: text helper: null or overlong format\n");
        return E_INVALIDARG;
    }
    // A text cut at the buffer's end is still drawn, as far as it goes.
    m_szText[0] = L'\0';
    va_list args;
    va_start(args, pFormat);
    if (std::vswprintf(m_szText, kMaxChars, m_szFormat, args) < 0)
        m_szText[kMaxChars - 1] = L'\0';
    va_end(args);
    return DrawTextLine(m_szText);
}
