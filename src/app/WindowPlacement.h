// The window's size and place on the desktop, remembered in the user's
// settings file from one run to the next: written when a run with a window of
// the desktop ends, read when the next one starts, and made fit the screen
// both times, so that no saved value opens a window off the screens or larger
// than them. The command line's -width and -height still win; headless runs
// neither read nor write them.
#pragma once

#include "platform/win32/win32_handles.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One key, in the X geometry's form: `Window 1024x768+100+50`, the size of
// the window's picture, then where its corner lies on the desktop.
constexpr const char* kWindowKey = "Window";
constexpr std::array<std::string_view, 1> kWindowKeys = {kWindowKey};

struct WindowPlacement
{
    int nX;  // CW_USEDEFAULT: where the desktop puts it
    int nY;
    int nWidth;
    int nHeight;
};

// The placement written as WIDTHxHEIGHT+X+Y (the place may be left out, and a
// coordinate may be negative: +-20); none for any other text or a size no
// window could have. A coordinate of any number of digits reads, as far as an
// int reaches.
std::optional<WindowPlacement> ReadWindowPlacement(const std::string& text);
std::string WindowPlacementText(const WindowPlacement& placement);

// The placement the user's settings file remembers, fitted to the screen the
// window opens on, or the desktop's choice of place and nDefaultWidth x
// nDefaultHeight where it remembers none (or a size no window could have).
WindowPlacement RememberedWindowPlacement(int nDefaultWidth, int nDefaultHeight);

// Writes the window's placement, fitted to its screen, into the user's settings
// file, while the window is one of the desktop; a line on stderr when that fails.
void RememberWindowPlacement();
