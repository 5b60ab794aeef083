// Where a window of a remembered size and place may open: on a screen, with
// its title bar shown and no larger than the screen. The arithmetic alone,
// over rectangles given to it, so that it can be checked without a display.
#pragma once

#include <vector>

struct DXUTRect
{
    int nX;
    int nY;
    int nWidth;
    int nHeight;
};

// One screen of the desktop: all of it, and the part left for windows (less
// the desktop's panels and docks).
struct DXUTScreen
{
    DXUTRect bounds;
    DXUTRect usable;
};

// The least of a window, in each direction, left on its screen: enough to
// grab it by its title bar and drag it back.
constexpr int kLeastShownSide = 64;

// The window's picture size shrunk to the usable part of the screen it opens
// on, and its top-left corner (unless CW_USEDEFAULT, the desktop's choice)
// moved into that part far enough from its right and bottom edges that
// kLeastShownSide of the window shows. A window whose corner lies on a
// screen opens on that one; another opens on the screen nearest its corner,
// and one at the desktop's choice of place on the first. The window is left
// as it is where no screen has an area.
DXUTRect DXUTFitWindowToScreens(const DXUTRect& window, const std::vector<DXUTScreen>& screens);
