// A font that draws nothing: the text given to it to draw is measured by the
// font it stands in front of, and the rectangle it would have covered grows to
// take it in. Run a block of screen text through it to know where the block
// will lie before it is drawn.
#pragma once

#include "platform/d3dx9/d3dx9_font.h"

class TextExtentFont : public ID3DXFont
{
public:
    explicit TextExtentFont(ID3DXFont* pFont) : m_pFont(pFont) {}

    // DT_CALCRECT passes through to the measuring font and adds nothing.
    INT DrawTextW(ID3DXSprite* pSprite, LPCWSTR pText, INT nCount, RECT* pRect, DWORD dwFormat,
                  D3DCOLOR color) override;
    HRESULT OnLostDevice() override { return S_OK; }
    HRESULT OnResetDevice() override { return S_OK; }
    // Lives on the stack of whoever measures; nothing holds it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    // False while nothing visible would have been drawn.
    bool HasExtent() const { return m_bHasExtent; }
    const RECT& Extent() const { return m_Extent; }

private:
    ID3DXFont* m_pFont;
    bool m_bHasExtent = false;
    RECT m_Extent = {0, 0, 0, 0};
};
