// CDXUTTextHelper: lines of text drawn one under the other from an insertion
// point, in a current colour, through a font and (optionally) a shared sprite.
#pragma once

#include "platform/d3dx9/d3dx9_font.h"
#include "platform/d3dx9/d3dx9_math.h"

class CDXUTTextHelper
{
public:
    // The helper borrows the font and sprite; a null sprite makes the font draw
    // each line through its own.
    CDXUTTextHelper(ID3DXFont* pFont, ID3DXSprite* pSprite, int nLineHeight);

    // Starts the sprite batch (alpha-blended, sorted by texture); End draws it.
    HRESULT Begin();
    HRESULT End();

    // Pixels from the top-left corner of the back buffer.
    void SetInsertionPos(int x, int y);
    void SetForegroundColor(D3DXCOLOR color);

    // Draws the text at the insertion point, unclipped, and moves the point down
    // one line height, however many lines the text's line breaks make.
    HRESULT DrawTextLine(LPCWSTR pText);
    // printf-style, with the Windows meaning of the wide format: %s and %c take
    // wide arguments, %S, %hs, %C and %hc narrow ones. The text stops at
    // 511 characters.
    HRESULT DrawFormattedTextLine(LPCWSTR pFormat, ...);

private:
    static constexpr int kMaxChars = 512;

    ID3DXFont* m_pFont;
    ID3DXSprite* m_pSprite;
    int m_nLineHeight;
    int m_nX = 0;
    int m_nY = 0;
    D3DXCOLOR m_Color = D3DXCOLOR(1, 1, 1, 1);
    // Fixed buffers, so that a frame's text costs no allocation.
    WCHAR m_szFormat[kMaxChars * 2];
    WCHAR m_szText[kMaxChars];
};
