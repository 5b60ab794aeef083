#include "platform/dxut/dxut_window_fit.h"

#include "platform/win32/win32_handles.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool HasArea(const DXUTRect& rect)
{
    return rect.nWidth > 0 && rect.nHeight > 0;
}

// How far a point lies outside a rectangle, in steps along the axes; 0 inside.
// In 64 bits: a far corner and a far screen are more than 2^31 apart.
int64_t DistanceOutside(int64_t nX, int64_t nY, const DXUTRect& rect)
{
    const int64_t nRight = int64_t{rect.nX} + rect.nWidth;
    const int64_t nBottom = int64_t{rect.nY} + rect.nHeight;
    const int64_t nOutX = nX < rect.nX ? rect.nX - nX : (nX >= nRight ? nX - nRight + 1 : 0);
    const int64_t nOutY = nY < rect.nY ? rect.nY - nY : (nY >= nBottom ? nY - nBottom + 1 : 0);
    return nOutX + nOutY;
}

// The first screen with an area that holds the corner, or else the nearest.
const DXUTScreen* ScreenOfCorner(const DXUTRect& window, const std::vector<DXUTScreen>& screens)
{
    const DXUTScreen* pNearest = nullptr;
    int64_t nNearest = std::numeric_limits<int64_t>::max();
    for (const DXUTScreen& screen : screens)
    {
        if (!HasArea(screen.bounds))
            continue;
        const int64_t nDistance = DistanceOutside(window.nX, window.nY, screen.bounds);
        if (nDistance < nNearest)
        {
            pNearest = &screen;
            nNearest = nDistance;
        }
    }
    return pNearest;
}

const DXUTScreen* FirstScreenWithArea(const std::vector<DXUTScreen>& screens)
{
    const auto found =
        std::find_if(screens.begin(), screens.end(), [](const DXUTScreen& screen) { return HasArea(screen.bounds); });
    return found == screens.end() ? nullptr : &*found;
}

// nStart within [nLow, nLow + nRoom - nShown], nShown being no more than nRoom.
int ClampStart(int nStart, int nLow, int nRoom, int nShown)
{
    const int64_t nHigh = int64_t{nLow} + nRoom - nShown;
    return static_cast<int>(std::clamp<int64_t>(nStart, nLow, nHigh));
}

}  // namespace

DXUTRect DXUTFitWindowToScreens(const DXUTRect& window, const std::vector<DXUTScreen>& screens)
{
    const bool bDesktopsPlace = window.nX == CW_USEDEFAULT || window.nY == CW_USEDEFAULT;
    const DXUTScreen* pScreen = bDesktopsPlace ? FirstScreenWithArea(screens) : ScreenOfCorner(window, screens);
    if (!pScreen)
        return window;
    // A desktop that tells no usable part (or a strange one) leaves all of the screen to windows.
    const DXUTRect& area = HasArea(pScreen->usable) ? pScreen->usable : pScreen->bounds;
    DXUTRect fitted = window;
    fitted.nWidth = std::min(window.nWidth, area.nWidth);
    fitted.nHeight = std::min(window.nHeight, area.nHeight);
    if (bDesktopsPlace)
        return fitted;
    fitted.nX = ClampStart(window.nX, area.nX, area.nWidth, std::clamp(fitted.nWidth, 1, kLeastShownSide));
    fitted.nY = ClampStart(window.nY, area.nY, area.nHeight, std::clamp(fitted.nHeight, 1, kLeastShownSide));
    return fitted;
}
