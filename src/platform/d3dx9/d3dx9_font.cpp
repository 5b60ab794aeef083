/*
 * Creates a font by rendering its glyphs once into an atlas, copying their coverage into a texture
 * and pairing that with a private sprite. Drawing lays the text out against the atlas, which
 * yields source rectangles and screen positions, and sends one sprite draw per placed glyph. The
 * layout takes its rectangles from the atlas but the sprite reads them from the texture, so the
 * two must keep the same size and contents. The FreeType face is needed only during creation.
 */
#include "platform/d3dx9/d3dx9_font.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_font_atlas.h"
#include "platform/d3dx9/d3dx9_font_face.h"
#include "platform/d3dx9/d3dx9_font_layout.h"
#include "platform/d3dx9/d3dx9_object.h"
#include "platform/win32/wide_text.h"

#include <cwchar>
#include <memory>

namespace {

// White texels whose alpha is the glyph's coverage: the sprite's colour then
// tints the text and blending antialiases its edges.
HRESULT CreateAtlasTexture(IDirect3DDevice9* pDevice, const GlyphAtlas& atlas, const std::string& subject,
                           IDirect3DTexture9** ppTexture)
{
    HRESULT hr = pDevice->CreateTexture(atlas.Width(), atlas.Height(), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        ppTexture, nullptr);
    if (FAILED(hr))
        return D3DXFail(hr, "D3DXCreateFontW", subject, "the glyph texture cannot be created");
    D3DLOCKED_RECT locked;
    hr = (*ppTexture)->LockRect(0, &locked, nullptr, 0);
    if (SUCCEEDED(hr))
    {
        const BYTE* pAlpha = atlas.Alpha().data();
        for (UINT y = 0; y < atlas.Height(); ++y)
        {
            // Locked rows start Pitch bytes apart, which can be more than four bytes per texel,
            // while pAlpha runs on through the tightly packed atlas without a gap between rows.
            auto* pRow = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) +
                                                     static_cast<ptrdiff_t>(y) * locked.Pitch);
            for (UINT x = 0; x < atlas.Width(); ++x)
                pRow[x] = D3DCOLOR_ARGB(*pAlpha++, 0xFF, 0xFF, 0xFF);
        }
        hr = (*ppTexture)->UnlockRect(0);
    }
    // Covers a failed lock as well as a failed unlock. The half-made texture is released here, so
    // the caller has nothing to free when this fails.
    if (FAILED(hr))
    {
        (*ppTexture)->Release();
        *ppTexture = nullptr;
        return D3DXFail(hr, "D3DXCreateFontW", subject, "the glyph texture cannot be filled");
    }
    return S_OK;
}

class Font final : public D3DXObject<ID3DXFont>
{
public:
    Font(IDirect3DDevice9* pDevice, const FontMetrics& metrics, std::unique_ptr<GlyphAtlas> pAtlas,
         IDirect3DTexture9* pAtlasTexture, ID3DXSprite* pOwnSprite)
        : D3DXObject(pDevice), m_Metrics(metrics), m_pAtlas(std::move(pAtlas)), m_pAtlasTexture(pAtlasTexture),
          m_pOwnSprite(pOwnSprite)
    {
    }

    INT DrawTextW(ID3DXSprite* pSprite, LPCWSTR pText, INT nCount, RECT* pRect, DWORD dwFormat, D3DCOLOR color) override
    {
        if (!pText || !pRect)
        {
            D3DXFail(D3DERR_INVALIDCALL, "ID3DXFont::DrawTextW", "font", "null text or rectangle");
            return 0;
        }
        // Any negative count, not just -1, measures up to the terminating null; a count of 0 or
        // more is used as it stands, so pText must hold that many characters.
        const size_t nLength = nCount < 0 ? std::wcslen(pText) : static_cast<size_t>(nCount);
        LayOutText(*m_pAtlas, m_Metrics, pText, nLength, *pRect, dwFormat, &m_Layout);
        // With pRect from top 10 to bottom 110 and a block 20 pixels high, DT_VCENTER puts nTop at
        // 50, so the result is 50 - 10 + 20 = 60; top-aligned text returns just 20.
        const INT nResult =
            (dwFormat & (DT_VCENTER | DT_BOTTOM)) ? m_Layout.nTop - pRect->top + m_Layout.nHeight : m_Layout.nHeight;
        if (dwFormat & DT_CALCRECT)
        {
            pRect->right = pRect->left + m_Layout.nWidth;
            pRect->bottom = pRect->top + m_Layout.nHeight;
            return nResult;
        }
        return SUCCEEDED(DrawLayout(pSprite, color)) ? nResult : 0;
    }

    // The glyph texture is managed and the sprite keeps nothing a reset loses.
    HRESULT OnLostDevice() override { return S_OK; }
    HRESULT OnResetDevice() override { return S_OK; }

private:
    // Gives up the references taken over from D3DXCreateFontW, which the constructor stored
    // without an AddRef.
    ~Font() override
    {
        m_pOwnSprite->Release();
        m_pAtlasTexture->Release();
    }

    HRESULT DrawLayout(ID3DXSprite* pSprite, D3DCOLOR color)
    {
        ID3DXSprite* pTarget = pSprite ? pSprite : m_pOwnSprite;
        // A caller's sprite has already been begun, so only the font's own one is begun and ended
        // here.
        HRESULT hr = pSprite ? S_OK : m_pOwnSprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (size_t i = 0; i < m_Layout.glyphs.size() && SUCCEEDED(hr); ++i)
        {
            const PlacedGlyph& glyph = m_Layout.glyphs[i];
            const D3DXVECTOR3 position(static_cast<FLOAT>(glyph.nX), static_cast<FLOAT>(glyph.nY), 0);
            hr = pTarget->Draw(m_pAtlasTexture, &glyph.source, nullptr, &position, color);
        }
        if (!pSprite)
        {
            // End runs even after a failed Draw, so the private sprite is not left open for the
            // next call; the earlier failure still takes precedence over End's result.
            const HRESULT hrEnd = m_pOwnSprite->End();
            hr = FAILED(hr) ? hr : hrEnd;
        }
        return hr;
    }

    FontMetrics m_Metrics;
    std::unique_ptr<GlyphAtlas> m_pAtlas;
    IDirect3DTexture9* m_pAtlasTexture;
    ID3DXSprite* m_pOwnSprite;  // draws when the caller gives no sprite
    TextLayout m_Layout;        // kept between calls so that drawing reuses its storage
};

}  // namespace

HRESULT D3DXCreateFontW(IDirect3DDevice9* pDevice, INT nHeight, UINT nWidth, UINT nWeight, UINT /*nMipLevels*/,
                        BOOL bItalic, DWORD /*charSet*/, DWORD /*outputPrecision*/, DWORD /*quality*/,
                        DWORD /*pitchAndFamily*/, LPCWSTR pFaceName, ID3DXFont** ppFont)
{
    if (!pDevice || !pFaceName || !ppFont)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateFontW", "font", "null device, face name or out-pointer");
    *ppFont = nullptr;
    const std::string family = Utf8FromWide(pFaceName);
    const std::string subject = "font \"" + family + "\"";
    if (nHeight == 0)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateFontW", subject, "height 0 gives no size");
    if (nWidth != 0)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateFontW", subject,
                        "only width 0 (the face's own proportions) is supported");

    std::unique_ptr<FontFace> pFace;
    HRESULT hr = FontFace::Open(family, nWeight, bItalic != FALSE, nHeight, &pFace);
    if (FAILED(hr))
        return hr;
    auto pAtlas = std::make_unique<GlyphAtlas>(*pFace);
    IDirect3DTexture9* pAtlasTexture = nullptr;
    hr = CreateAtlasTexture(pDevice, *pAtlas, subject, &pAtlasTexture);
    if (FAILED(hr))
        return hr;
    ID3DXSprite* pSprite = nullptr;
    hr = D3DXCreateSprite(pDevice, &pSprite);
    // No Font owns the texture yet, so it is released by hand; the atlas and the face go with
    // their unique_ptrs.
    if (FAILED(hr))
    {
        pAtlasTexture->Release();
        return hr;
    }
    *ppFont = new Font(pDevice, pFace->Metrics(), std::move(pAtlas), pAtlasTexture, pSprite);
    return S_OK;
}
