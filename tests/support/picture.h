// A screenshot of the program and the few questions the tests ask of it: how
// many pixels of a kind lie in a region.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb
{
    int r, g, b;
};

struct Region
{
    int nLeft, nTop, nRight, nBottom;  // right and bottom exclusive
};

struct Picture
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom

    Rgb At(int x, int y) const;
};

// An empty picture when the file cannot be read as an image.
Picture LoadPicture(const std::string& path);

int CountPixels(const Picture& picture, const Region& region, const std::function<bool(Rgb)>& isKind);

// Largest difference of any channel of any pixel; pictures of different sizes
// differ by 256.
int LargestDifference(const Picture& a, const Picture& b);

// Kinds of pixel, loose enough to take antialiased text and shading.
bool IsYellow(Rgb c);
bool IsOrange(Rgb c);
bool IsRed(Rgb c);
bool IsWhite(Rgb c);
bool IsDark(Rgb c);
bool IsBright(Rgb c);
// A strongly coloured pixel, as the palette's agents are and the stars are not.
bool IsSaturated(Rgb c);
