#include "picture_difference.h"

#include <algorithm>
#include <cstdlib>

double PictureDifference::DifferingShare() const
{
    const size_t nPixels = marked.rgba.size() / 4;
    return nPixels == 0 ? 1.0 : static_cast<double>(nDiffering) / static_cast<double>(nPixels);
}

PictureDifference ComparePictures(const Picture& actual, const Picture& reference, int nChannelTolerance)
{
    PictureDifference difference;
    difference.bSameSize = actual.nWidth == reference.nWidth && actual.nHeight == reference.nHeight &&
                           actual.rgba.size() == reference.rgba.size();
    if (!difference.bSameSize)
        return difference;
    difference.marked = reference;
    for (size_t i = 0; i < reference.rgba.size(); i += 4)
    {
        // Red, green and blue: the screenshot's alpha never reaches the screen.
        int nPixelLargest = 0;
        for (size_t c = i; c < i + 3; ++c)
            nPixelLargest = std::max(nPixelLargest, std::abs(actual.rgba[c] - reference.rgba[c]));
        const bool bDiffers = nPixelLargest > nChannelTolerance;
        difference.nDiffering += bDiffers;
        uint8_t* pMarked = &difference.marked.rgba[i];
        if (bDiffers)
        {
            pMarked[0] = 255;
            pMarked[1] = 0;
            pMarked[2] = 0;
        }
        else
        {
            for (int c = 0; c < 3; ++c)
                pMarked[c] = static_cast<uint8_t>(pMarked[c] / 3);
        }
        pMarked[3] = 255;
    }
    return difference;
}
