/*
 * Judges a screenshot by counting pixels of a given colour kind in fixed rectangles and comparing
 * the counts with thresholds. The sky and agent counts share three rectangles that leave out the
 * panel, the statistics at the top and the help at the bottom, while the panel and text checks
 * look into just those left-out places. Nothing is kept between calls, so the checks can run in
 * any order on one picture.
 */
#include "frame_checks.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPanelWidth = 350;  // the dialog's 300 and the labels 50 further left
constexpr int kPanelHeight = 440;
constexpr int kTextWidth = 450;
constexpr int kStatsHeight = 100;
constexpr int kHelpHeight = 100;

// Right and bottom edges are exclusive. A region with one reversed side gives a negative area, as
// nothing is clamped here.
int Area(const Region& region)
{
    return (region.nRight - region.nLeft) * (region.nBottom - region.nTop);
}

// A band across the middle of the picture, clear of the panel and the text.
Region MiddleBand(const Picture& picture)
{
    return {0, kPanelHeight, picture.nWidth, picture.nHeight - kHelpHeight};
}

Region TopLeftOfPanel(const Picture& picture)
{
    return {kTextWidth, 0, picture.nWidth - kPanelWidth, kPanelHeight};
}

bool IsClearColour(Rgba c)
{
    return c.r < 8 && c.g > 56 && c.g < 72 && c.b > 56 && c.b < 72;
}

// The three rectangles touch but do not overlap, so no pixel counts twice. AreaOutsidePanelAndText
// must list the same three, or the shares taken of it go wrong.
int CountOutsidePanelAndText(const Picture& picture, const std::function<bool(Rgba)>& isKind)
{
    return CountPixels(picture, MiddleBand(picture), isKind) + CountPixels(picture, TopLeftOfPanel(picture), isKind) +
           CountPixels(picture, {0, kStatsHeight, kTextWidth, kPanelHeight}, isKind);
}

int AreaOutsidePanelAndText(const Picture& picture)
{
    return Area(MiddleBand(picture)) + Area(TopLeftOfPanel(picture)) +
           Area({0, kStatsHeight, kTextWidth, kPanelHeight});
}

}  // namespace

void ExpectStarSky(const Picture& picture)
{
    // At 800 pixels or less the strip between text and panel has no width left, so the check stops
    // before using its area.
    ASSERT_GT(picture.nWidth, kPanelWidth + kTextWidth) << "no picture";
    // At 1024 x 768 this is 233472 + 98560 + 153000 = 485032 pixels, so over 363774 must be dark
    // and under 4850 the clear colour.
    const int nArea = AreaOutsidePanelAndText(picture);
    EXPECT_GT(CountOutsidePanelAndText(picture, IsDark), nArea * 3 / 4) << "the sky is dark";
    EXPECT_GT(CountOutsidePanelAndText(picture, IsBright), 200) << "the sky has stars";
    EXPECT_LT(CountOutsidePanelAndText(picture, IsClearColour), nArea / 100) << "the sky box covers the background";
}

int CountAgentPixels(const Picture& picture)
{
    const int nCentreX = picture.nWidth / 2;
    const int nCentreY = picture.nHeight / 2;
    // Subtracting this square is right only while it lies inside the counted regions, as at 1024 x
    // 768, where it spans 492 to 532 across and 364 to 404 down.
    const Region arrows{nCentreX - 20, nCentreY - 20, nCentreX + 20, nCentreY + 20};
    return CountOutsidePanelAndText(picture, IsSaturated) - CountPixels(picture, arrows, IsSaturated);
}

// The wide layout from the 1024 x 768 window up, with the dialog 300 pixels
// left of the right edge; below it the narrow one, its column 232 pixels left.
void ExpectPanel(const Picture& picture)
{
    const bool bWide = picture.nWidth >= 1024 && picture.nHeight >= 768;
    const int nDialogX = picture.nWidth - (bWide ? 300 : 232);
    const Region button =
        bWide ? Region{nDialogX + 170, 24, nDialogX + 295, 52} : Region{nDialogX, 6, nDialogX + 125, 30};
    const Region checkBoxLabels =
        bWide ? Region{nDialogX + 195, 54, picture.nWidth, 194} : Region{nDialogX + 26, 36, picture.nWidth, 152};
    EXPECT_GT(CountPixels(picture, button, [](Rgba c) { return c.r + c.g + c.b > 200; }), Area(button) / 2)
        << "the full-screen button is lighter than the sky";
    EXPECT_GT(CountPixels(picture, checkBoxLabels, IsWhite), 200) << "the check-box labels";
}

void ExpectText(const Picture& picture, TextShown text)
{
    const int nHeight = picture.nHeight;
    const Region firstLine{2, 20, 250, 35};
    const Region agentCount{2, 50, 150, 65};
    const Region lineAfterStats{2, 80, 200, 95};
    const Region controls{2, nHeight - 90, 100, nHeight - 75};
    const Region helpBlock{250, nHeight - 75, 500, nHeight - 15};

    // Text covers hundreds of pixels of its colour in these regions, a star
    // a dozen at most.
    EXPECT_GT(CountPixels(picture, firstLine, IsYellow), 200) << "the first yellow line";
    // Comparing each count's verdict with a flag also fails the check when text shows that should
    // be hidden.
    const bool bStats = text != TextShown::StatsOffHint;
    const bool bHelp = text == TextShown::StatsAndHelp;
    const bool bHint = text == TextShown::StatsAndHint;
    EXPECT_EQ(CountPixels(picture, agentCount, IsRed) > 100, bStats) << "the red agent count";
    EXPECT_EQ(CountPixels(picture, controls, IsOrange) > 50, bHelp) << "the orange \"Controls:\"";
    EXPECT_EQ(CountPixels(picture, helpBlock, IsOrange) > 300, bHelp) << "the orange help block";
    EXPECT_EQ(CountPixels(picture, lineAfterStats, IsWhite) > 100, bHint) << "\"Press F1 for help\"";
}
