/*
 * Paints the message window into a plain pixel array. Painting goes from back to front: white
 * ground, grey strip, message, then the button's frame, face and label. Text is blended over the
 * pixels already there, so a ground must be filled before the text on it.
 */
#include "platform/win32/message_window_picture.h"

#include "platform/d3dx9/d3dx9_font_layout.h"

namespace {

constexpr uint32_t kTextBackground = 0xFFFFFF;
constexpr uint32_t kStripBackground = 0xF0F0F0;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kButtonFill = 0xE5F1FB;
constexpr uint32_t kButtonEdge = 0x0078D7;

// Nothing is clipped: the rectangle must lie inside the picture. An empty one paints nothing.
void Fill(const RECT& rect, uint32_t colour, MessageWindowPicture* pPicture)
{
    for (LONG y = rect.top; y < rect.bottom; ++y)
    {
        for (LONG x = rect.left; x < rect.right; ++x)
            pPicture->pixels[static_cast<size_t>(y) * pPicture->nWidth + x] = colour;
    }
}

uint32_t Blend(uint32_t background, uint32_t colour, BYTE alpha)
{
    uint32_t blended = 0;
    for (int nShift = 0; nShift < 24; nShift += 8)
    {
        const int nBack = static_cast<int>((background >> nShift) & 0xFF);
        const int nFront = static_cast<int>((colour >> nShift) & 0xFF);
        // Black over 0xF0 at alpha 128 gives 240 - 240 * 128 / 255 = 120; alpha 0 keeps the
        // background and 255 gives the colour.
        blended |= static_cast<uint32_t>(nBack + (nFront - nBack) * alpha / 255) << nShift;
    }
    return blended;
}

// The text in the rectangle, cut at its edges, with the layout's format.
void DrawText(const GlyphAtlas& atlas, const FontMetrics& metrics, const std::wstring& text, const RECT& rect,
              DWORD dwFormat, MessageWindowPicture* pPicture)
{
    TextLayout layout;
    LayOutText(atlas, metrics, text.data(), text.size(), rect, dwFormat, &layout);
    for (const PlacedGlyph& glyph : layout.glyphs)
    {
        for (LONG y = glyph.source.top; y < glyph.source.bottom; ++y)
        {
            for (LONG x = glyph.source.left; x < glyph.source.right; ++x)
            {
                const BYTE alpha = atlas.Alpha()[static_cast<size_t>(y) * atlas.Width() + x];
                // Positions are not checked against the picture, so this relies on LayOutText
                // having cut the glyphs to the rectangle.
                const LONG nX = glyph.nX + (x - glyph.source.left), nY = glyph.nY + (y - glyph.source.top);
                uint32_t& pixel = pPicture->pixels[static_cast<size_t>(nY) * pPicture->nWidth + nX];
                pixel = Blend(pixel, kText, alpha);
            }
        }
    }
}

void DrawButton(const RECT& rect, const GlyphAtlas& atlas, const FontMetrics& metrics, MessageWindowPicture* pPicture)
{
    Fill(rect, kButtonEdge, pPicture);
    // Filling one pixel further in leaves the edge colour as a one-pixel frame.
    Fill({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kButtonFill, pPicture);
    DrawText(atlas, metrics, L"OK", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, pPicture);
}

}  // namespace

MessageWindowPicture DrawMessageWindow(const MessageWindowLayout& layout, const GlyphAtlas& atlas,
                                       const FontMetrics& metrics)
{
    MessageWindowPicture picture;
    picture.nWidth = layout.nWidth;
    picture.nHeight = layout.nHeight;
    picture.pixels.assign(static_cast<size_t>(layout.nWidth) * layout.nHeight, kTextBackground);
    Fill(layout.stripRect, kStripBackground, &picture);
    // The lines already carry their breaks, so no word-breaking flag is passed; a second wrapping
    // could disagree with the measured height.
    DrawText(atlas, metrics, layout.lines, layout.textRect, DT_LEFT, &picture);
    DrawButton(layout.buttonRect, atlas, metrics, &picture);
    return picture;
}
