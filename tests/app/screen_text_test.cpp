// The statistics and help lines of the program's screenshot, read by their
// words: each place where the program draws a line is compared with the line
// the test expects there, drawn alone by the same font, sprite and text helper
// at the same insertion point in the same colour (screen_text_fixture.h). A
// wrong word or number, a missing line or a line too many fails.
#include "app_runner.h"
#include "case_name.h"
#include "render/KeyHelp.h"
#include "screen_text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAgents = 2000;
// Data/Models/agent.x as tools/media_gen writes it.
constexpr int kAgentMeshFaces = 46;

const D3DXCOLOR kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const D3DXCOLOR kRed(1.0f, 0.0f, 0.0f, 1.0f);
const D3DXCOLOR kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const D3DXCOLOR kOrange(1.0f, 0.75f, 0.0f, 1.0f);
const D3DXCOLOR kNoteGreen(0.5f, 1.0f, 0.5f, 1.0f);

// The framework's statistics for these runs (dxut_stats.cpp): with
// -constantframetime the rate is the inverse of the frame time, 1 / 0.0166667
// shown with two decimals; the default back buffer in X8R8G8B8 with the D16
// depth buffer the program asks for; llvmpipe's device has hardware vertex
// processing and may be pure.
const std::wstring kFrameStats = L"60.00 fps (1024x768), X8R8G8B8 (D16)";
const std::wstring kDeviceStats = L"HAL (pure hw vp): Veloran Direct3D 9 over OpenGL";
const std::wstring kAgentCount = L"# of Agents: " + std::to_wstring(kAgents);
// The sky box and the single pass of the one instanced draw of the agents.
const std::wstring kPolysAndDrawCalls = L"Polys: " + std::to_wstring(kAgents * kAgentMeshFaces) + L" Draw Calls: 2";
const std::wstring kHelp[] = {L"Hide help: F1.  PAUSE pauses.", L"Arrow Keys Move Camera", L"RMB Rotates Camera.",
                              L"Quit: ESC"};
const std::wstring kCameraFree = L"Camera: free (F follows the flock), fly speed ";
const std::wstring kCameraFollowing = L"Camera: follows the flock (F), fly speed ";
const std::wstring kPaused = L"Paused (PAUSE runs on, period steps one frame)";
const std::wstring kDefaultWeightsNote = L"Weights back to their defaults";

// A place where the program draws a line, and what the frame must show there:
// nothing in that colour when the text is empty.
struct ScreenLine
{
    int nX;
    int nY;
    D3DXCOLOR colour;
    std::wstring text;
    // How far right of nX the line is looked at; a key of the second help page
    // ends where its action begins.
    int nBandWidth = 0;
};

// Every place of a line, as the program's text lays them out from the top left
// and the bottom left corners (15 pixels a line), with what each shows. The
// program draws the four help lines as one string with line breaks; the font
// moves down a line height at each break, so each line is expected alone at
// its own place. The camera's line and the pause's come after the place of
// "Press F1 for help", whether that shows or not, and the note of the panel's
// last button after them, with the statistics shown or not.
struct TextCase
{
    const char* szName;
    const char* szInput;
    bool bStats;
    bool bHelp;
    std::wstring camera;  // the camera's line
    bool bPaused = false;
    bool bKeys = false;  // the second help page
    std::wstring note = L"";
};

std::vector<ScreenLine> LinesShown(const TextCase& textCase)
{
    const bool bStats = textCase.bStats;
    const bool bHelp = textCase.bHelp;
    const bool bHelpShown = bStats && bHelp && !textCase.bKeys;
    const bool bKeysShown = bStats && textCase.bKeys;
    const auto when = [](bool bShown, const std::wstring& text) { return bShown ? text : std::wstring(); };
    const int nHelpTop = kScreenHeight - 15 * 5;
    const int nNoteY = !bStats ? 35 : textCase.bPaused ? 125 : 110;
    std::vector<ScreenLine> lines = {
        {2, 20, kYellow, bStats ? kFrameStats : L"F4 To enable stats."},
        {2, 35, kYellow, when(bStats, kDeviceStats)},
        {2, 50, kRed, when(bStats, kAgentCount)},
        {2, 65, kWhite, when(bStats, kPolysAndDrawCalls)},
        {2, 80, kWhite, when(bStats && !bHelp, L"Press F1 for help")},
        {2, 95, kWhite, when(bStats, textCase.camera)},
        {2, 110, kYellow, when(bStats && textCase.bPaused, kPaused)},
        {2, nNoteY, kNoteGreen, textCase.note},
        {2, kScreenHeight - 15 * 6, kOrange, when(bHelpShown, L"Controls:")},
        {250, nHelpTop, kOrange, when(bHelpShown, kHelp[0])},
        {250, nHelpTop + 15, kOrange, when(bHelpShown, kHelp[1])},
        {250, nHelpTop + 30, kOrange, when(bHelpShown, kHelp[2])},
        {250, nHelpTop + 45, kOrange, when(bHelpShown, kHelp[3])},
        {250, nHelpTop + 60, kOrange, when(bHelpShown, L"H: every key and mouse action")},
    };
    int y = kScreenHeight - 15 * static_cast<int>(std::size(kKeyActions) + 2);
    lines.push_back({2, y, kOrange, when(bKeysShown, kKeyHelpHeading)});
    for (const auto& [szKey, szAction] : kKeyActions)
    {
        y += 15;
        lines.push_back({2, y, kOrange, when(bKeysShown, szKey), kKeyHelpActionX - 2});
        lines.push_back({kKeyHelpActionX, y, kOrange, when(bKeysShown, szAction)});
    }
    return lines;
}

// How a line of the screenshot compares with the same line drawn alone on black.
//
// The sky behind the program's text has stars, so the two are never alike
// pixel for pixel. Two questions are asked instead:
// - Every pixel that the reference covers fully (it is the text colour itself)
//   must be the text colour in the screenshot: the glyphs are opaque there,
//   whatever lies behind them, so a missing line or a glyph that differs leaves
//   some of those pixels in the colour of the sky.
// - In the line's band, no pixel farther than kClearance from any ink of the
//   reference may be in the text colour: a word too many or a longer one shows
//   there, while the antialiased edges of the expected glyphs, blended over the
//   stars, stay out of the question. A few such pixels are allowed, for a star
//   or an agent that happens to have the text's colour.
struct LineComparison
{
    int nFullyCovered = 0;
    int nFullyCoveredMissing = 0;
    int nStray = 0;
};

// In the text colour: within 8 levels in every channel. Another rasteriser may
// round the blend of a covered pixel by a level or two; the near-white cores of
// the stars (230 to 250 here) stay outside.
constexpr int kColourTolerance = 8;
// The frame's glyph edges lie where the reference's do; two pixels leave room
// for a rasteriser that puts an edge a pixel further out.
constexpr int kClearance = 2;
// Wider than the longest line the program draws, by a word or two.
constexpr int kBandWidth = 400;
constexpr int kLineHeight = 15;
// Each line covers dozens of pixels fully, the shortest ("Controls:") 58, and a
// single changed digit leaves about ten of them uncovered: the counts asked for
// are zero, with this allowance only for stray pixels of the text's colour.
constexpr int kStrayAllowance = 6;

bool IsColour(Rgba c, Rgba colour, int nTolerance)
{
    return std::abs(c.r - colour.r) <= nTolerance && std::abs(c.g - colour.g) <= nTolerance &&
           std::abs(c.b - colour.b) <= nTolerance;
}

bool HasInkNear(const Picture& reference, int x, int y)
{
    for (int v = std::max(y - kClearance, 0); v <= std::min(y + kClearance, reference.nHeight - 1); ++v)
        for (int u = std::max(x - kClearance, 0); u <= std::min(x + kClearance, reference.nWidth - 1); ++u)
        {
            const Rgba c = reference.At(u, v);
            if (c.r + c.g + c.b > 0)
                return true;
        }
    return false;
}

LineComparison CompareLine(const Picture& screen, const Picture& reference, const ScreenLine& line)
{
    const D3DCOLOR packed = line.colour;
    const Rgba colour = {static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                         static_cast<int>(packed & 0xFF), 255};
    LineComparison comparison;
    for (int y = 0; y < reference.nHeight; ++y)
        for (int x = 0; x < reference.nWidth; ++x)
        {
            if (!IsColour(reference.At(x, y), colour, 0))
                continue;
            ++comparison.nFullyCovered;
            comparison.nFullyCoveredMissing += !IsColour(screen.At(x, y), colour, kColourTolerance);
        }
    const int nBandWidth = line.nBandWidth > 0 ? line.nBandWidth : kBandWidth;
    for (int y = line.nY; y < std::min(line.nY + kLineHeight, screen.nHeight); ++y)
        for (int x = line.nX; x < std::min(line.nX + nBandWidth, screen.nWidth); ++x)
            comparison.nStray += !HasInkNear(reference, x, y) && IsColour(screen.At(x, y), colour, kColourTolerance);
    return comparison;
}

// The two help pages share the bottom left: where one page shows, nothing of
// its colour can be asked of the other's empty places.
bool IsInTheBandOfAShownLine(const ScreenLine& empty, const std::vector<ScreenLine>& lines)
{
    const auto bandWidth = [](const ScreenLine& line) { return line.nBandWidth > 0 ? line.nBandWidth : kBandWidth; };
    for (const ScreenLine& line : lines)
    {
        const bool bSameColour = static_cast<D3DCOLOR>(line.colour) == static_cast<D3DCOLOR>(empty.colour);
        if (line.text.empty() || !bSameColour)
            continue;
        const bool bOverlapY = line.nY < empty.nY + kLineHeight && empty.nY < line.nY + kLineHeight;
        const bool bOverlapX = line.nX < empty.nX + bandWidth(empty) && empty.nX < line.nX + bandWidth(line);
        if (bOverlapX && bOverlapY)
            return true;
    }
    return false;
}

void PrintTo(const TextCase& textCase, std::ostream* pStream)
{
    *pStream << textCase.szName;
}

class TextByWords : public ScreenTextDevice, public testing::WithParamInterface<TextCase>
{
};

TEST_P(TextByWords, LinesReadAsExpected)
{
    const TextCase& textCase = GetParam();
    std::string arguments = FixedFrames(30);
    if (*textCase.szInput)
        arguments += std::string(" -input:") + textCase.szInput;
    const AppRun run = RunVeloran({.settings = "NumAgents " + std::to_string(kAgents) + "\nGroupSize 10\n",
                                   .arguments = arguments,
                                   .bScreenshot = true});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    ASSERT_EQ(run.picture.nWidth, kScreenWidth) << "no screenshot of the default size";
    ASSERT_EQ(run.picture.nHeight, kScreenHeight);

    const std::vector<ScreenLine> lines = LinesShown(textCase);
    for (const ScreenLine& line : lines)
    {
        if (line.text.empty() && IsInTheBandOfAShownLine(line, lines))
            continue;
        const Picture reference = DrawLine(line.nX, line.nY, line.colour, line.text.c_str());
        const LineComparison comparison = CompareLine(run.picture, reference, line);
        SCOPED_TRACE(testing::Message() << "the line at (" << line.nX << ", " << line.nY << "), expected \""
                                        << line.text << "\"");
        EXPECT_EQ(comparison.nFullyCovered > 0, !line.text.empty()) << "the reference draws the expected text";
        EXPECT_EQ(comparison.nFullyCoveredMissing, 0)
            << "of " << comparison.nFullyCovered << " pixels that the expected text covers fully, these are not "
            << "in its colour in the frame";
        EXPECT_LE(comparison.nStray, kStrayAllowance)
            << "pixels in the text colour away from the expected text in the line's band";
    }
}

const TextCase kTextCases[] = {
    {"AtStart", "", true, true, kCameraFree + L"1170"},
    {"HelpHiddenByF1", "2=F1", true, false, kCameraFree + L"1170"},
    {"StatsHiddenByF4", "2=F4", false, true, kCameraFree + L"1170"},
    {"FollowingAtHalfTheSpeed", "2=C,3=F,4=wheel:300:400:-1", true, true, kCameraFollowing + L"585"},
    {"ShiftHeld", "2=down:SHIFT", true, true, kCameraFree + L"117"},
    {"Paused", "2=PAUSE", true, true, kCameraFree + L"1170", true},
    {"EveryKeyOnH", "2=H", true, true, kCameraFree + L"1170", false, true},
    {"EveryKeyOnHWithHelpHidden", "2=F1,3=H", true, false, kCameraFree + L"1170", false, true},
    {"FirstPageAgainOnHH", "2=H,3=H", true, true, kCameraFree + L"1170"},
    {"NoKeysWithStatsHiddenByF4", "2=H,3=F4", false, true, kCameraFree + L"1170", false, true},
    // The "Default weights" button.
    {"NoteUnderTheCameraLine", "2=click:820:458", true, true, kCameraFree + L"1170", false, false, kDefaultWeightsNote},
    {"NoteWithHelpHidden", "2=F1,3=click:820:458", true, false, kCameraFree + L"1170", false, false,
     kDefaultWeightsNote},
    {"NoteUnderThePause", "2=PAUSE,3=click:820:458", true, true, kCameraFree + L"1170", true, false,
     kDefaultWeightsNote},
    {"NoteWithStatsHidden", "2=F4,3=click:820:458", false, true, kCameraFree + L"1170", false, false,
     kDefaultWeightsNote},
};

INSTANTIATE_TEST_SUITE_P(, TextByWords, testing::ValuesIn(kTextCases), CaseName());

// The keys the program answers by itself, each with a line of the key page.
TEST(KeyHelpPage, NamesEveryKeyOfTheProgram)
{
    for (const std::wstring key : {L"F1", L"F4", L"F", L"H", L"U", L"B", L"M", L"F12", L"F3", L". (period)"})
    {
        const bool bNamed = std::any_of(std::begin(kKeyActions), std::end(kKeyActions),
                                        [&key](const KeyAction& action) { return key == action.szKey; });
        EXPECT_TRUE(bNamed) << std::string(key.begin(), key.end()) << " has no line on the key page";
    }
}

}  // namespace
