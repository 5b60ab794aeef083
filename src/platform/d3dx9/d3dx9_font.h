// ID3DXFont: text in one face and size, drawn through a sprite from a texture
// of pre-rendered glyphs. The face is found by fontconfig and rendered by
// FreeType (antialiased grey levels) once, at creation, for printable ASCII and
// Latin-1; other characters are drawn as '?' (or nothing where the face has no
// '?' either).
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_sprite.h"
#include "platform/d3dx9/d3dx9_text_format.h"

// Font weights, character sets, precisions, qualities and pitches of the Windows
// font API, with their documented values.
constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_BOLD = 700;

constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0 << 4;

struct ID3DXFont : IUnknown
{
    // Lays out nCount characters of pText (all of it up to the terminating null
    // when nCount is -1) in *pRect and draws them through pSprite, which must be
    // between Begin and End; with a null pSprite the font draws through a
    // sprite of its own, alpha-blended. Each '\n' starts a new line one line
    // height lower (a final '\n' starts none); DT_SINGLELINE draws everything on
    // one line. DT_LEFT, DT_CENTER, DT_RIGHT place each line across the
    // rectangle; the block of lines sits at its top, or in the middle with
    // DT_VCENTER, or at the bottom with DT_BOTTOM;
    // glyphs are cut at the rectangle's edges unless DT_NOCLIP. DT_CALCRECT
    // draws nothing and sets pRect's right and bottom to enclose the text.
    // Returns the height of the text (for DT_VCENTER and DT_BOTTOM: from
    // pRect->top to the bottom of the text), 0 on failure.
    virtual INT DrawTextW(ID3DXSprite* pSprite, LPCWSTR pText, INT nCount, RECT* pRect, DWORD dwFormat,
                          D3DCOLOR color) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

// nHeight > 0 is the cell height in pixels (ascent plus descent, which is also
// the line height); nHeight < 0 is minus the em size. nWidth must be 0 (the
// face's own proportions). The face is fontconfig's best match for pFaceName,
// nWeight and bItalic: a name that is not installed gets the substitute
// fontconfig chooses, as Windows' font mapper would; creation fails only when
// no font file can be found or opened. nMipLevels, charSet, outputPrecision,
// quality and pitchAndFamily are accepted and do not change the result: the
// glyphs are drawn pixel for pixel, so one level is all that is made.
HRESULT D3DXCreateFontW(IDirect3DDevice9* pDevice, INT nHeight, UINT nWidth, UINT nWeight, UINT nMipLevels,
                        BOOL bItalic, DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        LPCWSTR pFaceName, ID3DXFont** ppFont);
