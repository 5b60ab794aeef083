// Where the screen's text lies and what lies behind it, in the program's own
// screenshots at the smallest window it lays out for and a large one: the dark
// backing behind each block of text (on for large flocks, off for the shipped
// one, flipped by B), a long note broken into lines left of the panel, and the
// help pages clear of the panel in a 640 x 480 window.
#include "app_runner.h"
#include "case_name.h"
#include "render/RenderText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFrames = 4;

std::string WindowOf(int nWidth, int nHeight)
{
    return " -width:" + std::to_string(nWidth) + " -height:" + std::to_string(nHeight);
}

AppRun RunPicture(const std::string& settings, int nWidth, int nHeight, const std::string& more)
{
    const AppRun run = RunVeloran({.settings = settings,
                                   .arguments = FixedFrames(kFrames) + WindowOf(nWidth, nHeight) + more,
                                   .bScreenshot = true});
    EXPECT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.picture.nWidth, nWidth) << "no screenshot";
    return run;
}

// ---- The backing

struct BackingCase
{
    const char* szName;
    std::string settings;
    int nWidth;
    int nHeight;
    bool bBackingAtStart;
};

void PrintTo(const BackingCase& backingCase, std::ostream* pStream)
{
    *pStream << backingCase.szName;
}

// The backing's colour blended over what the picture without it shows.
int Backed(int nChannel, int nBare)
{
    const double fAlpha = ((kTextBackingColor >> 24) & 0xFF) / 255.0;
    const int nColour = static_cast<int>((kTextBackingColor >> (16 - 8 * nChannel)) & 0xFF);
    return static_cast<int>(std::lround(fAlpha * nColour + (1.0 - fAlpha) * nBare));
}

// Inside a block's backing and clear of its glyphs: in the top-left block the
// empty line where "Press F1 for help" goes while the help shows, right of the
// short "Polys" line above it; in the help block the room between "Controls:"
// and the help's lines.
Region StatisticsGap()
{
    return {170, 82, 300, 94};
}

Region HelpGap(int nHeight)
{
    return {70, nHeight - 70, 190, nHeight - 20};
}

// Each pixel of the region in `backed` is the backing over that of `bare`,
// within a level or two of the blend's rounding.
void ExpectBackingOver(const Picture& backed, const Picture& bare, const Region& region, const char* szWhere)
{
    constexpr int kTolerance = 3;
    int nWrong = 0;
    int nUnchanged = 0;
    for (int y = region.nTop; y < region.nBottom; ++y)
        for (int x = region.nLeft; x < region.nRight; ++x)
        {
            const Rgba b = backed.At(x, y), a = bare.At(x, y);
            for (int c = 0; c < 3; ++c)
                nWrong += std::abs(b[c] - Backed(c, a[c])) > kTolerance;
            nUnchanged += b == a;
        }
    EXPECT_EQ(nWrong, 0) << szWhere << ": channels that are not the backing over the bare picture";
    EXPECT_LT(nUnchanged, (region.nRight - region.nLeft) * (region.nBottom - region.nTop) / 2)
        << szWhere << ": the pictures are alike there";
}

class TextBacking : public testing::TestWithParam<BackingCase>
{
};

TEST_P(TextBacking, LiesBehindEveryBlockAndBFlipsIt)
{
    const BackingCase& c = GetParam();
    const AppRun atStart = RunPicture(c.settings, c.nWidth, c.nHeight, "");
    const AppRun afterB = RunPicture(c.settings, c.nWidth, c.nHeight, " -input:2=B");
    const Picture& backed = c.bBackingAtStart ? atStart.picture : afterB.picture;
    const Picture& bare = c.bBackingAtStart ? afterB.picture : atStart.picture;
    ASSERT_EQ(backed.nWidth, bare.nWidth);
    ExpectBackingOver(backed, bare, StatisticsGap(), "statistics");
    ExpectBackingOver(backed, bare, HelpGap(c.nHeight), "help");
    // Only behind the text: the middle of the view is the same in both.
    const Region middle = {c.nWidth / 2 - 50, c.nHeight / 2 - 50, c.nWidth / 2 + 50, c.nHeight / 2 + 50};
    int nDiffering = 0;
    for (int y = middle.nTop; y < middle.nBottom; ++y)
        for (int x = middle.nLeft; x < middle.nRight; ++x)
            nDiffering += !(backed.At(x, y) == bare.At(x, y));
    EXPECT_EQ(nDiffering, 0) << "the backing reaches the middle of the view";
}

// Far agents become points above 20,000 agents, or always with FarAgents points.
const BackingCase kBackingCases[] = {
    {"ShippedFlockSmallWindow", SettingsFor(2000), 640, 480, false},
    {"ShippedFlockLargeWindow", SettingsFor(2000), 1600, 1200, false},
    {"FarAgentsAsPointsSmallWindow", SettingsFor(2000) + "FarAgents points\n", 640, 480, true},
    {"LargeFlockLargeWindow", SettingsFor(25000), 1600, 1200, true},
};

INSTANTIATE_TEST_SUITE_P(, TextBacking, testing::ValuesIn(kBackingCases), CaseName());

// ---- Where the note and the help lie

// What the panel covers, as the probe reports it.
Region PanelRect(const AppRun& run)
{
    Region rect = {};
    std::sscanf(run.globals.at("panel.rect").c_str(), "%d,%d,%d,%d", &rect.nLeft, &rect.nTop, &rect.nRight,
                &rect.nBottom);
    return rect;
}

bool IsNoteRed(Rgba c)
{
    return c.r >= 200 && c.g <= 60 && c.b <= 60;
}

struct NoteCase
{
    const char* szName;
    int nWidth;
    int nHeight;
    const char* szClickRestartFlock;
    int nLines;  // as the note is broken for the room left of the panel
};

void PrintTo(const NoteCase& noteCase, std::ostream* pStream)
{
    *pStream << noteCase.szName;
}

class LongNote : public testing::TestWithParam<NoteCase>
{
};

// Restart flock meets a file with a misspelled key: its red note is the reason,
// the suggestion and the file's path, three lines of their own. The reason,
// about 650 pixels wide, breaks in two in the small window.
TEST_P(LongNote, BreaksIntoLinesLeftOfThePanel)
{
    const NoteCase& c = GetParam();
    const auto prepare = [](const ScratchFolder& folder) { folder.WriteFile("later.ini", "NumAgnets 80\n"); };
    const std::string arguments =
        FixedFrames(kFrames + 2) + WindowOf(c.nWidth, c.nHeight) + " -settingsafterframe:2=later.ini";
    const AppRun pressed = RunVeloran({.settings = SettingsFor(50),
                                       .arguments = arguments + " -input:3=" + c.szClickRestartFlock,
                                       .bScreenshot = true,
                                       .prepare = prepare});
    const AppRun unpressed =
        RunVeloran({.settings = SettingsFor(50), .arguments = arguments, .bScreenshot = true, .prepare = prepare});
    ASSERT_EQ(pressed.nExitStatus, 0) << pressed.err;
    ASSERT_EQ(pressed.globals.at("panel.noteFailed"), "1") << pressed.globals.at("panel.note");
    ASSERT_EQ(pressed.picture.nWidth, c.nWidth);
    ASSERT_EQ(unpressed.picture.nWidth, c.nWidth);

    // The note's ink: red where the picture without the press is not.
    const auto noteInk = [&](const Region& region) {
        int nInk = 0;
        for (int y = region.nTop; y < region.nBottom; ++y)
            for (int x = region.nLeft; x < region.nRight; ++x)
                nInk += IsNoteRed(pressed.picture.At(x, y)) && !IsNoteRed(unpressed.picture.At(x, y));
        return nInk;
    };
    // Under the camera's line, 15 pixels a line.
    constexpr int kNoteTop = 110;
    const int nPanelLeft = PanelRect(pressed).nLeft;
    EXPECT_EQ(noteInk({nPanelLeft, kNoteTop, c.nWidth, c.nHeight}), 0) << "the note runs under the panel";
    for (int nLine = 0; nLine < c.nLines; ++nLine)
        EXPECT_GT(noteInk({0, kNoteTop + 15 * nLine, nPanelLeft, kNoteTop + 15 * (nLine + 1)}), 20)
            << "line " << nLine << " of the note is missing";
    EXPECT_EQ(noteInk({0, kNoteTop + 15 * c.nLines, c.nWidth, c.nHeight}), 0) << "the note has more lines";
}

// Restart flock in either layout: the narrow one at dialog (0, 444), the wide
// one at (35, 476), 108 and 122 pixels wide.
const NoteCase kNoteCases[] = {
    {"SmallWindow", 640, 480, "click:450:456", 4},
    {"LargeWindow", 1600, 1200, "click:1380:488", 3},
};

INSTANTIATE_TEST_SUITE_P(, LongNote, testing::ValuesIn(kNoteCases), CaseName());

// The help's orange, (255, 191, 0), within a few levels.
bool IsHelpOrange(Rgba c)
{
    return c.r >= 245 && std::abs(c.g - 191) <= 8 && c.b <= 10;
}

// In the smallest window the panel lies inside it, a few pixels clear of its
// right edge, and neither help page reaches it.
TEST(HelpAndPanel, KeepApartInASmallWindow)
{
    constexpr int kWidth = 640, kHeight = 480;
    constexpr int kEdgeMargin = 3;
    for (const char* szInput : {"", " -input:2=H"})
    {
        const AppRun run = RunPicture(SettingsFor(50), kWidth, kHeight, szInput);
        ASSERT_EQ(run.picture.nWidth, kWidth);
        const Region panel = PanelRect(run);
        EXPECT_LE(panel.nRight, kWidth - kEdgeMargin) << "the panel reaches the window's right edge";
        EXPECT_LE(panel.nBottom, kHeight) << "the panel runs off the window's bottom";
        EXPECT_GT(CountPixels(run.picture, {0, 0, panel.nLeft, kHeight}, IsHelpOrange), 200)
            << "no help shown for '" << szInput << "'";
        EXPECT_EQ(CountPixels(run.picture, {panel.nLeft, 0, kWidth, kHeight}, IsHelpOrange), 0)
            << "the help reaches the panel for '" << szInput << "'";
    }
}

}  // namespace
