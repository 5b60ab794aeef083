/*
 * Measures text in place of drawing it, merging the rectangles of successive drawing calls into
 * one extent.
 */
#include "render/TextExtent.h"

#include <algorithm>

INT TextExtentFont::DrawTextW(ID3DXSprite*, LPCWSTR pText, INT nCount, RECT* pRect, DWORD dwFormat, D3DCOLOR color)
{
    // A caller that is only measuring puts nothing on screen, so the extent stays as it is.
    if (dwFormat & DT_CALCRECT)
        return m_pFont->DrawTextW(nullptr, pText, nCount, pRect, dwFormat, color);
    // A copy, since DT_CALCRECT rewrites the rectangle it is given.
    RECT covered = *pRect;
    const INT nHeight = m_pFont->DrawTextW(nullptr, pText, nCount, &covered, dwFormat | DT_CALCRECT, color);
    if (covered.right <= covered.left || covered.bottom <= covered.top)
        return nHeight;
    // The first rectangle seeds the union, so that earlier values cannot widen it.
    if (!m_bHasExtent)
        m_Extent = covered;
    m_Extent.left = std::min(m_Extent.left, covered.left);
    m_Extent.top = std::min(m_Extent.top, covered.top);
    m_Extent.right = std::max(m_Extent.right, covered.right);
    m_Extent.bottom = std::max(m_Extent.bottom, covered.bottom);
    m_bHasExtent = true;
    return nHeight;
}
