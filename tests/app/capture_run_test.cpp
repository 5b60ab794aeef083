// The program's pictures of itself: F12 writes the frame it was pressed in to
// a time-stamped PNG in the working directory and says so on screen for two
// seconds; -record:DIR writes every frame as a numbered PNG.
#include "app_runner.h"
#include "case_name.h"
#include "program_run.h"
#include "screen_text_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kAgents = 200;
constexpr int kF12Frame = 5;
// The message's line, as the program places it in the default back buffer.
const Region kMessageBand = {kScreenWidth - 420, kScreenHeight - 20, kScreenWidth, kScreenHeight - 5};
const D3DXCOLOR kWhite(1.0f, 1.0f, 1.0f, 1.0f);

AppRunSetup CaptureSetup(int nFrames, const std::string& input)
{
    AppRunSetup setup;
    setup.settings = SettingsFor(kAgents);
    setup.arguments = FixedFrames(nFrames) + (input.empty() ? "" : " -input:" + input);
    setup.bScreenshot = true;
    return setup;
}

// The names of the F12 pictures in the folder, in order.
std::set<std::string> ScreenshotNames(const ScratchFolder& folder)
{
    static const std::regex kName(R"(veloran-\d{8}-\d{6}(-\d+)?\.png)");
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, kName))
            names.insert(name);
    }
    return names;
}

bool IsInside(const Region& region, int x, int y)
{
    return x >= region.nLeft && x < region.nRight && y >= region.nTop && y < region.nBottom;
}

// Pixels that differ between the two pictures, inside and outside the region.
void CountDifferences(const Picture& a, const Picture& b, const Region& region, int* pInside, int* pOutside)
{
    *pInside = 0;
    *pOutside = 0;
    for (int y = 0; y < a.nHeight; ++y)
        for (int x = 0; x < a.nWidth; ++x)
        {
            if (a.At(x, y) == b.At(x, y))
                continue;
            ++*(IsInside(region, x, y) ? pInside : pOutside);
        }
}

TEST(ScreenshotKey, PictureIsTheFrameItWasPressedIn)
{
    ScratchFolder folder;
    const AppRun run = RunVeloranIn(folder, CaptureSetup(kF12Frame, std::to_string(kF12Frame) + "=F12"));
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const std::set<std::string> names = ScreenshotNames(folder);
    ASSERT_EQ(names.size(), 1u) << "one time-stamped PNG in the working directory";
    const Picture shot = LoadPicture(folder.File(*names.begin()));
    ASSERT_EQ(shot.nWidth, kScreenWidth);
    EXPECT_TRUE(shot == run.picture) << "the F12 picture differs from its frame by up to "
                                     << LargestDifference(shot, run.picture);
}

// A second F12 before the first message has gone: a second file, and a
// picture without the first one's message.
TEST(ScreenshotKey, SecondPictureGetsItsOwnNameAndNoMessage)
{
    ScratchFolder folder;
    const int nSecond = kF12Frame + 3;
    const AppRun run = RunVeloranIn(
        folder, CaptureSetup(nSecond, std::to_string(kF12Frame) + "=F12," + std::to_string(nSecond) + "=F12"));
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const std::set<std::string> names = ScreenshotNames(folder);
    ASSERT_EQ(names.size(), 2u);
    const auto written = [&](const std::string& name) { return fs::last_write_time(folder.File(name)); };
    const std::string secondName =
        written(*names.begin()) > written(*names.rbegin()) ? *names.begin() : *names.rbegin();
    const Picture second = LoadPicture(folder.File(secondName));
    EXPECT_TRUE(second == run.picture) << "differs by up to " << LargestDifference(second, run.picture);
}

struct MessageCase
{
    const char* szName;
    int nFramesAfterF12;
    bool bShown;
    const char* szOtherInput;  // in both runs
};

void PrintTo(const MessageCase& messageCase, std::ostream* pStream)
{
    *pStream << messageCase.szName;
}

class ScreenshotMessage : public ScreenTextDevice, public testing::WithParamInterface<MessageCase>
{
};

// The run with F12 and the same run without it differ only by the message:
// in its band, with its words, while the two seconds last; not at all after.
TEST_P(ScreenshotMessage, ShowsForTwoSeconds)
{
    const int nFrames = kF12Frame + GetParam().nFramesAfterF12;
    ScratchFolder folder;
    const std::string other = GetParam().szOtherInput;
    const AppRun pressed = RunVeloranIn(
        folder, CaptureSetup(nFrames, other + (other.empty() ? "" : ",") + std::to_string(kF12Frame) + "=F12"));
    const AppRun plain = RunVeloran(CaptureSetup(nFrames, other));
    ASSERT_EQ(pressed.nExitStatus, 0) << pressed.err;
    ASSERT_EQ(plain.nExitStatus, 0) << plain.err;
    const std::set<std::string> names = ScreenshotNames(folder);
    ASSERT_EQ(names.size(), 1u);

    int nInside = 0;
    int nOutside = 0;
    CountDifferences(pressed.picture, plain.picture, kMessageBand, &nInside, &nOutside);
    EXPECT_EQ(nOutside, 0) << "the message changed the picture outside its band";
    if (!GetParam().bShown)
    {
        EXPECT_EQ(nInside, 0) << "the message is still there";
        return;
    }
    EXPECT_GT(nInside, 0) << "no message";
    const std::wstring expected = L"Screenshot saved: " + std::wstring(names.begin()->begin(), names.begin()->end());
    const Picture reference = DrawLine(kMessageBand.nLeft, kMessageBand.nTop, kWhite, expected.c_str());
    int nCovered = 0;
    int nMissing = 0;
    for (int y = kMessageBand.nTop; y < kMessageBand.nBottom; ++y)
        for (int x = kMessageBand.nLeft; x < kMessageBand.nRight; ++x)
        {
            if (!(reference.At(x, y) == Rgba{255, 255, 255, 255}))
                continue;
            ++nCovered;
            nMissing += !IsWhite(pressed.picture.At(x, y));
        }
    EXPECT_GT(nCovered, 0);
    EXPECT_EQ(nMissing, 0) << "of " << nCovered << " pixels that \"Screenshot saved: " << *names.begin()
                           << "\" covers fully, these are not white";
}

// 60 frames a second: the message goes 120 frames after the picture, on the
// real frame time, which runs on while the flock's time is paused.
const MessageCase kMessageCases[] = {
    {"NextFrame", 1, true, ""},
    {"NearlyTwoSeconds", 115, true, ""},
    {"AfterTwoSeconds", 125, false, ""},
    {"AfterTwoSecondsPaused", 125, false, "2=PAUSE"},
};

INSTANTIATE_TEST_SUITE_P(, ScreenshotMessage, testing::ValuesIn(kMessageCases), CaseName());

TEST(RecordOption, WritesEveryFrameNumberedFromOne)
{
    constexpr int kFrames = 3;
    ScratchFolder folder;
    AppRunSetup setup = CaptureSetup(kFrames, "");
    setup.arguments += " -record:frames";
    const AppRun run = RunVeloranIn(folder, setup);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const Picture first = LoadPicture(folder.File("frames/frame-000001.png"));
    const Picture last = LoadPicture(folder.File("frames/frame-000003.png"));
    ASSERT_EQ(first.nWidth, kScreenWidth) << "no first frame";
    ASSERT_TRUE(fs::exists(folder.File("frames/frame-000002.png")));
    EXPECT_FALSE(fs::exists(folder.File("frames/frame-000004.png"))) << "a frame past the last";
    EXPECT_FALSE(fs::exists(folder.File("frames/frame-000000.png")));
    EXPECT_TRUE(last == run.picture) << "the last recorded frame is not the last presented one";
    EXPECT_FALSE(first == last) << "every file holds the same frame";
}

struct RecordFolderCase
{
    const char* szName;
    const char* szFolder;
    const char* szReason;
};

void PrintTo(const RecordFolderCase& folderCase, std::ostream* pStream)
{
    *pStream << folderCase.szName;
}

class RecordFolder : public testing::TestWithParam<RecordFolderCase>
{
};

TEST_P(RecordFolder, ThatCannotBeMadeEndsTheRunNamingIt)
{
    AppRunSetup setup = CaptureSetup(3, "");
    setup.bScreenshot = false;
    setup.arguments += std::string(" -record:") + GetParam().szFolder;
    const AppRun run = RunVeloran(setup);
    EXPECT_EQ(run.nExitStatus, 1) << run.err;
    const std::string line =
        std::string("-record: could not make the folder ") + GetParam().szFolder + ": " + GetParam().szReason;
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
}

const RecordFolderCase kRecordFolderCases[] = {
    {"AFile", "settings.ini", "not a folder"},
    {"UnderAMissingFolder", "missing/frames", "No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(, RecordFolder, testing::ValuesIn(kRecordFolderCases), CaseName());

}  // namespace
