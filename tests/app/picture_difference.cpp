/*
 * Judges a picture against its stored reference, pixel by pixel. GoldenMismatch loads the
 * reference, lets ComparePictures count and mark the differing pixels, and answers with an empty
 * string when their share is within the limit. Otherwise it saves the evidence to the output
 * folder and builds the message around those paths. The reference folder and the output folder
 * both come from macros set at build time.
 */
#include "picture_difference.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace {

// Beside the test program in the build tree, kept after the run.
std::string OutputPath(const std::string& name, const char* szKind)
{
    std::filesystem::create_directories(VELORAN_GOLDEN_OUTPUT_DIR);
    return std::string(VELORAN_GOLDEN_OUTPUT_DIR) + "/" + name + "-" + szKind + ".png";
}

}  // namespace

// No marked pixels gives 1.0 rather than 0: ComparePictures leaves the marked picture empty when
// the sizes differ, and that must count as wholly different.
double PictureDifference::DifferingShare() const
{
    const size_t nPixels = marked.rgba.size() / 4;
    return nPixels == 0 ? 1.0 : static_cast<double>(nDiffering) / static_cast<double>(nPixels);
}

PictureDifference ComparePictures(const Picture& actual, const Picture& reference, int nChannelTolerance)
{
    PictureDifference difference;
    // The byte counts must agree too, because the loop below reads both buffers at offsets taken
    // from the reference alone.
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
        // The limit itself still passes: with a tolerance of 2, channel differences of 0, 1 and 2
        // leave the pixel equal, and a single 3 marks it.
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
        // Opaque whatever alpha the reference had, so no mark is hidden in the saved picture.
        pMarked[3] = 255;
    }
    return difference;
}

std::string GoldenReferencePath(const std::string& name)
{
    return std::string(VELORAN_GOLDEN_DIR) + "/" + name + ".png";
}

bool IsWritingGoldenReferences()
{
    // Exactly "1" switches writing on; unset, empty or "true" all mean comparing.
    const char* szWrite = std::getenv("VELORAN_WRITE_GOLDEN");
    return szWrite && std::string(szWrite) == "1";
}

std::string GoldenMismatch(const std::string& name, const Picture& actual, int nChannelTolerance,
                           double fMostDifferingShare)
{
    const Picture reference = LoadPicture(GoldenReferencePath(name));
    const PictureDifference difference = ComparePictures(actual, reference, nChannelTolerance);
    // The size needs its own test: a mismatch has a share of 1.0, which a limit of 1.0 would let
    // through.
    if (difference.bSameSize && difference.DifferingShare() <= fMostDifferingShare)
        return {};

    const std::string actualPath = OutputPath(name, "actual");
    SavePicture(actual, actualPath);
    std::string differencePath = "(none: the sizes differ)";
    if (difference.bSameSize)
    {
        differencePath = OutputPath(name, "difference");
        SavePicture(difference.marked, differencePath);
    }
    std::ostringstream message;
    message << std::fixed << std::setprecision(2) << name << ": " << difference.nDiffering << " pixels ("
            << 100.0 * difference.DifferingShare() << "%) differ by more than " << nChannelTolerance
            << " in a channel, at most " << 100.0 * fMostDifferingShare << "% may; largest difference "
            << LargestDifference(actual, reference) << ".\n  reference: " << GoldenReferencePath(name) << " ("
            << reference.nWidth << "x" << reference.nHeight << ")\n  actual: " << actualPath << " (" << actual.nWidth
            << "x" << actual.nHeight << ")\n  difference (red over the dimmed reference): " << differencePath
            << "\n  If the change is meant, rewrite the references with scripts/update-golden-pictures.";
    return message.str();
}
