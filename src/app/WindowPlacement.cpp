#include "app/WindowPlacement.h"

#include "app/UserFiles.h"
#include "config/SettingsFile.h"
#include "config/SettingsRewrite.h"
#include "platform/dxut/dxut.h"

#include <cstdio>
#include <string>

namespace {

// Smaller than the panel, or larger than any screen: not a window to open.
constexpr int kLeastSide = 320;
constexpr int kMostSide = 16384;

bool IsSide(int nSide)
{
    return nSide >= kLeastSide && nSide <= kMostSide;
}

}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& text)
{
    WindowPlacement placement = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    int nRead = 0;
    const int nFields = std::sscanf(text.c_str(), "%dx%d%n+%d+%d%n", &placement.nWidth, &placement.nHeight, &nRead,
                                    &placement.nX, &placement.nY, &nRead);
    const bool bWhole = static_cast<size_t>(nRead) == text.size();
    if ((nFields != 2 && nFields != 4) || !bWhole || !IsSide(placement.nWidth) || !IsSide(placement.nHeight))
        return std::nullopt;
    if (nFields == 2)
        placement.nX = placement.nY = CW_USEDEFAULT;
    return placement;
}

std::string WindowPlacementText(const WindowPlacement& placement)
{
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
    return remembered.value_or(byDefault);
}

void RememberWindowPlacement()
{
    WindowPlacement placement = {};
    const std::string path = UserSettingsPath();
    if (path.empty() || !DXUTGetWindowPlacement(&placement.nX, &placement.nY, &placement.nWidth, &placement.nHeight))
        return;
    std::string error = CreateFoldersOfFile(path);
    if (error.empty())
        error = SaveSettingsValues(path, {{kWindowKey, WindowPlacementText(placement)}});
    if (!error.empty())
        std::fprintf(stderr, "Veloran: the window's size and place were not remembered: %s\n", error.c_str());
}
