// How far a picture of the program is from its reference: the pixels where some
// channel differs by more than a tolerance, and a picture that shows them.
#pragma once

#include "picture.h"

struct PictureDifference
{
    bool bSameSize = false;
    int nDiffering = 0;  // pixels with a channel beyond the tolerance
    // The reference at a third of its brightness, each differing pixel pure
    // red; empty when the sizes differ.
    Picture marked;

    double DifferingShare() const;
};

PictureDifference ComparePictures(const Picture& actual, const Picture& reference, int nChannelTolerance);
