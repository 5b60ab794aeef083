// How far a picture of the program is from its reference: the pixels where some
// channel differs by more than a tolerance, and a picture that shows them; and
// the golden references in tests/app/golden that the end-to-end tests compare
// their pictures with.
#pragma once

#include "picture.h"

#include <string>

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

// tests/app/golden/NAME.png.
std::string GoldenReferencePath(const std::string& name);
// VELORAN_WRITE_GOLDEN=1 (scripts/update-golden-pictures): the tests write
// their references instead of comparing with them.
bool IsWritingGoldenReferences();
// Empty when at most fMostDifferingShare of the pixels differ from the
// reference NAME by more than nChannelTolerance in a channel; otherwise the
// failure's message, naming the actual picture and the difference it leaves in
// the golden output folder.
std::string GoldenMismatch(const std::string& name, const Picture& actual, int nChannelTolerance,
                           double fMostDifferingShare);
