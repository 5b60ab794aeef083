/*
 * Turns a family name, weight and slant into an opened font file at a chosen size, then renders
 * single characters from it. Open asks fontconfig for a path and face index, opens them with
 * FreeType, derives the scale from the cell's extent and hands the FreeType objects to the new
 * FontFace. Render relies on the size set there and copies each bitmap out, since the face's glyph
 * slot is overwritten by the next load.
 */
#include "platform/d3dx9/d3dx9_font_face.h"

#include "platform/d3dx9/d3dx9_errors.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace {

const char* const kCreateFont = "D3DXCreateFontW";

std::string FontSubject(const std::string& family)
{
    return "font \"" + family + "\"";
}

// Windows weights (100 to 900) are OpenType weight classes; 0 means normal.
HRESULT FindFontFile(const std::string& family, UINT nWeight, bool bItalic, std::string* pPath, int* pIndex)
{
    FcPattern* pPattern = FcPatternCreate();
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(nWeight == 0 ? 400 : static_cast<int>(nWeight)));
    FcPatternAddInteger(pPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // This is a preference in the matching, not a filter, so Open still checks that the chosen
    // font is scalable.
    FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to be applied before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);

    FcChar8* pFile = nullptr;
    // pFile points into pMatch, so the path is copied before the match is destroyed.
    const bool bFound = pMatch && FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch;
    if (bFound)
    {
        *pPath = reinterpret_cast<const char*>(pFile);
        if (FcPatternGetInteger(pMatch, FC_INDEX, 0, pIndex) != FcResultMatch)
            *pIndex = 0;
    }
    if (pMatch)
        FcPatternDestroy(pMatch);
    if (!bFound)
        return D3DXFail(E_FAIL, kCreateFont, FontSubject(family),
                        "fontconfig finds no font file for it or any substitute");
    return S_OK;
}

// The vertical extent of a cell in font units. Windows sizes a cell by the
// OS/2 table's Windows ascent and descent; fonts without that table fall back
// to the face's own ascender and descender.
void CellExtent(FT_Face face, double* pAscent, double* pDescent)
{
    // FreeType normally gives the descender as a negative number, so the fallback negates it to
    // return a positive distance like usWinDescent.
    const auto* pOS2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (pOS2 && pOS2->usWinAscent + pOS2->usWinDescent > 0)
    {
        *pAscent = pOS2->usWinAscent;
        *pDescent = pOS2->usWinDescent;
        return;
    }
    *pAscent = face->ascender;
    *pDescent = -face->descender;
}

}  // namespace

struct FontFace::FreeType
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeType()
    {
        // The face goes before the library it was created from. Either may still be null when Open
        // fails part way.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<FreeType> pFreeType, const FontMetrics& metrics)
    : m_pFreeType(std::move(pFreeType)), m_Metrics(metrics)
{
}

// Defined here because unique_ptr needs the complete FreeType type to delete it.
FontFace::~FontFace() = default;

HRESULT FontFace::Open(const std::string& family, UINT nWeight, bool bItalic, INT nHeight,
                       std::unique_ptr<FontFace>* pFace)
{
    std::string path;
    int nIndex = 0;
    HRESULT hr = FindFontFile(family, nWeight, bItalic, &path, &nIndex);
    if (FAILED(hr))
        return hr;

    auto pFreeType = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&pFreeType->library) != 0)
        return D3DXFail(E_FAIL, kCreateFont, FontSubject(family), "FreeType cannot be initialised");
    if (FT_New_Face(pFreeType->library, path.c_str(), nIndex, &pFreeType->face) != 0)
        return D3DXFail(D3DXERR_INVALIDDATA, kCreateFont, path, "FreeType cannot open this font file");
    FT_Face face = pFreeType->face;
    if (!FT_IS_SCALABLE(face))
        return D3DXFail(D3DXERR_INVALIDDATA, kCreateFont, path, "the font is not scalable");

    double fAscent = 0, fDescent = 0;
    CellExtent(face, &fAscent, &fDescent);
    const double fCellUnits = fAscent + fDescent;
    const double fUnitsPerEm = face->units_per_EM;
    // With an ascent of 1800, a descent of 600 and 2000 units per em, height 20 gives an em of 20
    // * 2000 / 2400 = 16.67 and an ascent of 15 pixels. Height -20 gives an em of 20, a cell of 24
    // and an ascent of 18.
    const double fEm = nHeight > 0 ? nHeight * fUnitsPerEm / fCellUnits : -nHeight;
    const INT nCellHeight = nHeight > 0 ? nHeight : static_cast<INT>(std::lround(fEm * fCellUnits / fUnitsPerEm));
    const FontMetrics metrics = {nCellHeight, static_cast<INT>(std::lround(nCellHeight * fAscent / fCellUnits))};
    // The size is in 64ths of a point, and 72 dpi makes a point one pixel.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(fEm * 64)), 72, 72) != 0)
        return D3DXFail(D3DXERR_INVALIDDATA, kCreateFont, path, "FreeType cannot set the size");

    pFace->reset(new FontFace(std::move(pFreeType), metrics));
    return S_OK;
}

bool FontFace::Render(wchar_t ch, RenderedGlyph* pGlyph) const
{
    FT_Face face = m_pFreeType->face;
    if (FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)) == 0)
        return false;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    pGlyph->nWidth = static_cast<INT>(bitmap.width);
    pGlyph->nHeight = static_cast<INT>(bitmap.rows);
    pGlyph->nLeft = slot->bitmap_left;
    pGlyph->nTop = slot->bitmap_top;
    // The advance is in 64ths of a pixel; adding 32 rounds to the nearest, so 672 (10.5 pixels)
    // becomes 11.
    pGlyph->nAdvance = static_cast<INT>((slot->advance.x + 32) >> 6);
    pGlyph->alpha.resize(static_cast<size_t>(pGlyph->nWidth) * pGlyph->nHeight);
    for (INT y = 0; y < pGlyph->nHeight; ++y)
    {
        // Rows in FreeType's buffer are pitch bytes apart, which can exceed the width; the copy
        // closes them up.
        const BYTE* pRow = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(pRow, pRow + pGlyph->nWidth, pGlyph->alpha.begin() + static_cast<ptrdiff_t>(y) * pGlyph->nWidth);
    }
    return true;
}
