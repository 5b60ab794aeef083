#include "app/WindowPlacement.h"

#include "app/UserFiles.h"
#include "config/SettingsFile.h"
#include "config/SettingsRewrite.h"
#include "platform/dxut/dxut.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Smaller than the panel, or larger than any screen: not a window to open.
constexpr int kLeastSide = 320;
constexpr int kMostSide = 16384;

// The digits at the front of text, taken off it; none when it starts with
// none. A number too large for 64 bits reads as the largest.
std::optional<uint64_t> TakeDigits(std::string_view* pText)
{
    uint64_t nValue = 0;
    const char* pEnd = pText->data() + pText->size();
    const std::from_chars_result read = std::from_chars(pText->data(), pEnd, nValue);
    if (read.ptr == pText->data())
        return std::nullopt;
    pText->remove_prefix(static_cast<size_t>(read.ptr - pText->data()));
    return read.ec == std::errc::result_out_of_range ? std::numeric_limits<uint64_t>::max() : nValue;
}

std::optional<int> TakeSide(std::string_view* pText)
{
    const std::optional<uint64_t> nSide = TakeDigits(pText);
    if (!nSide || *nSide < kLeastSide || *nSide > kMostSide)
        return std::nullopt;
    return static_cast<int>(*nSide);
}

// '+', a sign or none, digits. A coordinate beyond the int's range reads as
// its end, short of CW_USEDEFAULT (the int's least): however far off the
// screens, it is then moved onto one.
std::optional<int> TakeCoordinate(std::string_view* pText)
{
    if (pText->empty() || pText->front() != '+')
        return std::nullopt;
    pText->remove_prefix(1);
    const bool bNegative = !pText->empty() && pText->front() == '-';
    if (!pText->empty() && (pText->front() == '-' || pText->front() == '+'))
        pText->remove_prefix(1);
    const std::optional<uint64_t> nDistance = TakeDigits(pText);
    if (!nDistance)
        return std::nullopt;
    const int nMost = std::numeric_limits<int>::max();
    const int nCoordinate = static_cast<int>(std::min<uint64_t>(*nDistance, nMost));
    return bNegative ? -nCoordinate : nCoordinate;
}

// The placement made fit the screen the window opens (or lies) on; as it was
// where no screen is known.
WindowPlacement FittedToScreen(WindowPlacement placement)
{
    DXUTFitWindowToScreen(&placement.nX, &placement.nY, &placement.nWidth, &placement.nHeight);
    return placement;
}

}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& text)
{
    std::string_view rest = text;
    const std::optional<int> nWidth = TakeSide(&rest);
    if (!nWidth || rest.empty() || rest.front() != 'x')
        return std::nullopt;
    rest.remove_prefix(1);
    const std::optional<int> nHeight = TakeSide(&rest);
    if (!nHeight)
        return std::nullopt;
    if (rest.empty())
        return WindowPlacement{CW_USEDEFAULT, CW_USEDEFAULT, *nWidth, *nHeight};
    const std::optional<int> nX = TakeCoordinate(&rest);
    const std::optional<int> nY = nX ? TakeCoordinate(&rest) : std::nullopt;
    if (!nY || !rest.empty())
        return std::nullopt;
    return WindowPlacement{*nX, *nY, *nWidth, *nHeight};
}

std::string WindowPlacementText(const WindowPlacement& placement)
{
    // The plus is written before a negative coordinate as well: -20 becomes "+-20", which the
    // reader takes back as -20.
    return std::to_string(placement.nWidth) + "x" + std::to_string(placement.nHeight) + "+" +
           std::to_string(placement.nX) + "+" + std::to_string(placement.nY);
}

WindowPlacement RememberedWindowPlacement(int nDefaultWidth, int nDefaultHeight)
{
    const WindowPlacement byDefault = {CW_USEDEFAULT, CW_USEDEFAULT, nDefaultWidth, nDefaultHeight};
    const std::string path = UserSettingsPath();
    SettingsTable file;
    if (DXUTIsHeadless() || path.empty() || !file.Load(path))
        return byDefault;
    const std::optional<std::string> text = file.GetText(kWindowKey);
    const std::optional<WindowPlacement> remembered = text ? ReadWindowPlacement(*text) : std::nullopt;
    return remembered ? FittedToScreen(*remembered) : byDefault;
}

void RememberWindowPlacement()
{
    WindowPlacement placement = {};
    const std::string path = UserSettingsPath();
    if (path.empty() || !DXUTGetWindowPlacement(&placement.nX, &placement.nY, &placement.nWidth, &placement.nHeight))
        return;
    // A window moved or grown off the screen by hand opens on it next time.
    placement = FittedToScreen(placement);
    std::string error = CreateFoldersOfFile(path);
    if (error.empty())
        error = SaveSettingsValues(path, {{kWindowKey, WindowPlacementText(placement)}});
    if (!error.empty())
        std::fprintf(stderr, "Veloran: the window's size and place were not remembered: %s\n", error.c_str());
}
