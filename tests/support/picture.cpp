#include "picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

Rgb Picture::At(int x, int y) const
{
    const size_t i = (static_cast<size_t>(y) * nWidth + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Picture LoadPicture(const std::string& path)
{
    Picture picture;
    int nChannels = 0;
    stbi_uc* pPixels = stbi_load(path.c_str(), &picture.nWidth, &picture.nHeight, &nChannels, 3);
    if (!pPixels)
        return Picture{};
    picture.rgb.assign(pPixels, pPixels + static_cast<size_t>(picture.nWidth) * picture.nHeight * 3);
    stbi_image_free(pPixels);
    return picture;
}

int CountPixels(const Picture& picture, const Region& region, const std::function<bool(Rgb)>& isKind)
{
    int nCount = 0;
    for (int y = std::max(region.nTop, 0); y < std::min(region.nBottom, picture.nHeight); ++y)
    {
        for (int x = std::max(region.nLeft, 0); x < std::min(region.nRight, picture.nWidth); ++x)
            nCount += isKind(picture.At(x, y));
    }
    return nCount;
}

int LargestDifference(const Picture& a, const Picture& b)
{
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return 256;
    int nLargest = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        nLargest = std::max(nLargest, std::abs(a.rgb[i] - b.rgb[i]));
    return nLargest;
}

bool IsYellow(Rgb c)
{
    return c.r > 180 && c.g > 180 && c.b < 90;
}

bool IsOrange(Rgb c)
{
    return c.r > 180 && c.g > 110 && c.g < 220 && c.b < 70;
}

bool IsRed(Rgb c)
{
    return c.r > 150 && c.g < 70 && c.b < 70;
}

bool IsWhite(Rgb c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

bool IsDark(Rgb c)
{
    return c.r + c.g + c.b < 3 * 60;
}

bool IsBright(Rgb c)
{
    return c.r + c.g + c.b > 3 * 170;
}

bool IsSaturated(Rgb c)
{
    const int nMax = std::max({c.r, c.g, c.b});
    const int nMin = std::min({c.r, c.g, c.b});
    return nMax >= 48 && nMin * 5 <= nMax;
}
