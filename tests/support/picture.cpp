/*
 * Keeps pictures as tightly packed rows of RGBA bytes, moves them to and from files through
 * stb_image, and measures them for the tests. CountPixels is the shared scan: it fetches each
 * pixel of a region through At and hands it to a predicate, either one of the colour tests at the
 * end or the one CountNot builds.
 */
#include "picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

int Rgba::operator[](int nChannel) const
{
    const int channels[4] = {r, g, b, a};
    return channels[nChannel];
}

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba Picture::At(int x, int y) const
{
    // In a picture 10 wide, x = 2, y = 1 gives (1 * 10 + 2) * 4 = 48. Nothing is clamped: the
    // caller keeps x and y inside.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

size_t Picture::CountNot(uint32_t argb) const
{
    const Rgba background = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                             static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)};
    const Region whole = {0, 0, nWidth, nHeight};
    return static_cast<size_t>(CountPixels(
        *this, whole, [&](Rgba c) { return c.r != background.r || c.g != background.g || c.b != background.b; }));
}

Picture LoadPicture(const std::string& path)
{
    Picture picture;
    int nChannels = 0;
    // The final 4 has stb_image deliver four channels whatever the file holds; nChannels only
    // receives the file's own count.
    stbi_uc* pPixels = stbi_load(path.c_str(), &picture.nWidth, &picture.nHeight, &nChannels, 4);
    if (!pPixels)
        return Picture{};
    picture.rgba.assign(pPixels, pPixels + static_cast<size_t>(picture.nWidth) * picture.nHeight * 4);
    stbi_image_free(pPixels);
    return picture;
}

bool SavePicture(const Picture& picture, const std::string& path)
{
    return stbi_write_png(path.c_str(), picture.nWidth, picture.nHeight, 4, picture.rgba.data(), picture.nWidth * 4) !=
           0;
}

int CountPixels(const Picture& picture, const Region& region, const std::function<bool(Rgba)>& isKind)
{
    int nCount = 0;
    // The bounds are clipped, so a region may overhang the picture, and an inverted one counts 0.
    for (int y = std::max(region.nTop, 0); y < std::min(region.nBottom, picture.nHeight); ++y)
    {
        for (int x = std::max(region.nLeft, 0); x < std::min(region.nRight, picture.nWidth); ++x)
            nCount += isKind(picture.At(x, y));
    }
    return nCount;
}

int LargestDifference(const Picture& a, const Picture& b)
{
    // Two bytes differ by at most 255, so 256 exceeds any real difference.
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return 256;
    int nLargest = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
    {
        for (size_t c = 0; c < 3; ++c)
            nLargest = std::max(nLargest, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    }
    return nLargest;
}

bool IsYellow(Rgba c)
{
    return c.r > 180 && c.g > 180 && c.b < 90;
}

bool IsOrange(Rgba c)
{
    return c.r > 180 && c.g > 110 && c.g < 220 && c.b < 70;
}

bool IsRed(Rgba c)
{
    return c.r > 150 && c.g < 70 && c.b < 70;
}

bool IsWhite(Rgba c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

bool IsDark(Rgba c)
{
    return c.r + c.g + c.b < 3 * 60;
}

bool IsBright(Rgba c)
{
    return c.r + c.g + c.b > 3 * 170;
}

bool IsSaturated(Rgba c)
{
    const int nMax = std::max({c.r, c.g, c.b});
    const int nMin = std::min({c.r, c.g, c.b});
    // With a maximum of 200, a minimum of 40 passes and 41 fails (205 > 200). Without the floor of
    // 48, black would pass as 0 <= 0.
    return nMax >= 48 && nMin * 5 <= nMax;
}
