// A picture: the device's back buffer read back, or a PNG file such as the
// program's screenshot, and the few questions the tests ask of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The channels of one pixel, 0 to 255.
struct Rgba
{
    int r, g, b, a;

    // Channel 0 to 3: red, green, blue, alpha.
    int operator[](int nChannel) const;
    bool operator==(const Rgba& other) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

struct Region
{
    int nLeft, nTop, nRight, nBottom;  // right and bottom exclusive
};

struct Picture
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, four bytes a pixel

    Rgba At(int x, int y) const;
    // Pixels whose red, green or blue differs from those of 0xAARRGGBB.
    size_t CountNot(uint32_t argb) const;
    bool operator==(const Picture& other) const = default;
};

// An empty picture when the file cannot be read as an image.
Picture LoadPicture(const std::string& path);
// False when the file cannot be written.
bool SavePicture(const Picture& picture, const std::string& path);

int CountPixels(const Picture& picture, const Region& region, const std::function<bool(Rgba)>& isKind);

// Largest difference of red, green or blue of any pixel; pictures of different
// sizes differ by 256.
int LargestDifference(const Picture& a, const Picture& b);

// Kinds of pixel, loose enough to take antialiased text and shading.
bool IsYellow(Rgba c);
bool IsOrange(Rgba c);
bool IsRed(Rgba c);
bool IsWhite(Rgba c);
bool IsDark(Rgba c);
bool IsBright(Rgba c);
// A strongly coloured pixel, as the palette's agents are and the stars are not.
bool IsSaturated(Rgba c);
