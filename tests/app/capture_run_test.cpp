// The program's pictures of itself: F12 writes the frame it was pressed in to
// a time-stamped PNG in the working directory and says so on screen for two
// seconds; -record:DIR writes every frame as a numbered PNG; -screenshot:PATH
// the last frame. A picture that cannot be written says which file and why,
// and leaves no part of itself.
#include "app_runner.h"
#include "case_name.h"
#include "folder_listing.h"
#include "program_run.h"
#include "render/RenderText.h"
#include "screen_text_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int kAgents = 200;
constexpr int kF12Frame = 5;
// Below a frame's PNG (some 800 KB) and above all that the run writes to its
// stdout and stderr, which the limit counts too.
constexpr long kFileSizeLimit = 256 * 1024;
// The message's line, as the program places it in the default back buffer.
const Region kMessageBand = {kScreenWidth - 420, kScreenHeight - 20, kScreenWidth, kScreenHeight - 5};
const D3DXCOLOR kWhite(1.0f, 1.0f, 1.0f, 1.0f);

AppRunSetup CaptureSetup(int nFrames, const std::string& input, const std::string& frameSeconds = kSixtiethOfASecond)
{
    AppRunSetup setup;
    setup.settings = SettingsFor(kAgents);
    setup.arguments = FixedFrames(nFrames, frameSeconds) + (input.empty() ? "" : " -input:" + input);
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

// The lines of the text that hold the words.
int CountLinesWith(const std::string& text, const std::string& words)
{
    int nLines = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        nLines += line.find(words) != std::string::npos;
    return nLines;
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

// Eight frames a second: the message's two seconds pass in 16 frames.
constexpr const char* kMessageFrameSeconds = "0.125";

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
        folder, CaptureSetup(nFrames, other + (other.empty() ? "" : ",") + std::to_string(kF12Frame) + "=F12",
                             kMessageFrameSeconds));
    const AppRun plain = RunVeloran(CaptureSetup(nFrames, other, kMessageFrameSeconds));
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

// The message goes 16 frames after the picture, on the real frame time, which
// runs on while the flock's time is paused.
const MessageCase kMessageCases[] = {
    {"NextFrame", 1, true, ""},
    {"NearlyTwoSeconds", 15, true, ""},
    {"AfterTwoSeconds", 17, false, ""},
    {"AfterTwoSecondsPaused", 17, false, "2=PAUSE"},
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

// As on a full disk: the picture is begun and cannot be finished.
TEST(ScreenshotKey, PictureThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    ScratchFolder folder;
    AppRunSetup setup = CaptureSetup(kF12Frame + 1, std::to_string(kF12Frame) + "=F12");
    setup.bScreenshot = false;
    setup.limits.nFileSizeBytes = kFileSizeLimit;
    const AppRun run = RunVeloranIn(folder, setup);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_TRUE(ScreenshotNames(folder).empty()) << "a part of the picture is left";
    const std::string name = R"(veloran-\d{8}-\d{6}(-\d+)?\.png)";
    const std::string message = run.Has("screenshot.message") ? run.globals.at("screenshot.message") : "";
    EXPECT_TRUE(
        std::regex_match(message, std::regex("Screenshot failed: could not write \\./" + name + ": .*File too large")))
        << message;
    EXPECT_TRUE(
        std::regex_search(run.err, std::regex("DXUT: could not write the screenshot " + name + ": .*File too large\n")))
        << run.err;
}

// A failure's line is longer than the room that a saved picture's line takes:
// it moves left so that the whole of it shows.
TEST_F(ScreenshotMessage, OfAFailureShowsWhole)
{
    const wchar_t* szLine =
        L"Screenshot failed: could not write ./veloran-20250101-120000-2.png: No space left on device";
    ScreenText text;
    text.bShowStats = false;
    text.bShowHelp = false;
    text.nBackBufferWidth = kScreenWidth;
    text.nBackBufferHeight = kScreenHeight;
    text.szScreenshotMessage = szLine;
    ClearTo(0xFF000000u);
    ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
    RenderText(m_pFont, m_pSprite, text);
    ASSERT_EQ(m_pDevice->EndScene(), S_OK);
    const Picture screen = Read();
    const Picture alone = DrawLine(2, kMessageBand.nTop, kWhite, szLine);
    const Region wholeBand = {0, kMessageBand.nTop, kScreenWidth, kMessageBand.nBottom};
    const auto countWhite = [&](const Picture& picture) {
        int nWhite = 0;
        for (int y = wholeBand.nTop; y < wholeBand.nBottom; ++y)
            for (int x = wholeBand.nLeft; x < wholeBand.nRight; ++x)
                nWhite += picture.At(x, y) == Rgba{255, 255, 255, 255};
        return nWhite;
    };
    EXPECT_GT(countWhite(alone), 0);
    EXPECT_EQ(countWhite(screen), countWhite(alone)) << "the line is cut off";
}

struct ScreenshotPathCase
{
    const char* szName;
    const char* szPath;
    void (*pPrepare)(const ScratchFolder& folder, const std::string& path);
    long nFileSizeBytes;  // the run's file size limit, as a full disk; 0 for none
    const char* szReason;
};

void PrintTo(const ScreenshotPathCase& pathCase, std::ostream* pStream)
{
    *pStream << pathCase.szName;
}

class ScreenshotOption : public testing::TestWithParam<ScreenshotPathCase>
{
};

// The real program, whose run has failed when the picture it was asked for is
// not there: one line, and whatever was at the path as it was.
TEST_P(ScreenshotOption, ThatCannotBeWrittenEndsTheRunWithStatus1)
{
    const ScreenshotPathCase& pathCase = GetParam();
    ScratchFolder folder;
    folder.WriteFile("settings.ini", SettingsFor(kAgents));
    if (pathCase.pPrepare)
        pathCase.pPrepare(folder, folder.File(pathCase.szPath));
    const std::string before = FolderListing(folder.Path());
    const ChildRun run = RunProgram(
        folder, {"-constantframetime:0.0166667", "-quitafterframe:3", std::string("-screenshot:") + pathCase.szPath},
        {.nFileSizeBytes = pathCase.nFileSizeBytes});
    EXPECT_EQ(run.nExitStatus, 1) << run.Describe();
    const std::string line = std::string("DXUT: -screenshot: could not write ") + pathCase.szPath + ": ";
    const size_t nLine = run.err.find(line);
    ASSERT_NE(nLine, std::string::npos) << run.err;
    const std::string reason = run.err.substr(nLine + line.size(), run.err.find('\n', nLine) - nLine - line.size());
    EXPECT_NE(reason.find(pathCase.szReason), std::string::npos) << run.err;
    EXPECT_EQ(CountLinesWith(run.err, "-screenshot"), 1) << run.err;
    EXPECT_EQ(FolderListing(folder.Path()), before);
}

void OldPicture(const ScratchFolder& folder, const std::string&)
{
    folder.WriteFile("old.png", "the user's old picture");
}

void LinkToOldPicture(const ScratchFolder& folder, const std::string& path)
{
    OldPicture(folder, path);
    fs::create_symlink("old.png", path);
}

void Fifo(const ScratchFolder&, const std::string& path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

const ScreenshotPathCase kScreenshotPathCases[] = {
    {"FullDisk", "old.png", OldPicture, kFileSizeLimit, "File too large"},
    {"FullDiskThroughALink", "picture.png", LinkToOldPicture, kFileSizeLimit, "File too large"},
    {"Fifo", "picture.png", Fifo, 0, "a FIFO, not a regular file"},
    {"MissingFolder", "missing/x.png", nullptr, 0, "No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(, ScreenshotOption, testing::ValuesIn(kScreenshotPathCases), CaseName());

struct RecordStopCase
{
    const char* szName;
    int nPlantedFrame;    // the frame whose name is taken by a link to another file; 0 for none
    long nFileSizeBytes;  // the run's file size limit; 0 for none
    int nFramesKept;      // the frames written before the one that failed
    const char* szReason;
};

void PrintTo(const RecordStopCase& stopCase, std::ostream* pStream)
{
    *pStream << stopCase.szName;
}

class RecordStop : public testing::TestWithParam<RecordStopCase>
{
};

// A frame that cannot be written: one line, no part of that frame, no frame
// after it, and the run goes on to its end. A link planted under a frame's
// name is not written through: the file it names stays as it was.
TEST_P(RecordStop, AtAFrameThatCannotBeWritten)
{
    constexpr int kFrames = 4;
    const std::string kOthersBytes = "a file of another user's";
    const RecordStopCase& stopCase = GetParam();
    const auto framePath = [](int nFrame) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "frames/frame-%06d.png", nFrame);
        return std::string(szName);
    };
    ScratchFolder folder;
    AppRunSetup setup = CaptureSetup(kFrames, "");
    setup.arguments += " -record:frames";
    // The final picture shows that the run went on; under a file size limit it cannot be written.
    setup.bScreenshot = stopCase.nFileSizeBytes == 0;
    setup.limits.nFileSizeBytes = stopCase.nFileSizeBytes;
    setup.prepare = [&](const ScratchFolder& scratch) {
        if (stopCase.nPlantedFrame == 0)
            return;
        scratch.WriteFile("others.txt", kOthersBytes);
        fs::create_directory(scratch.File("frames"));
        fs::create_symlink(scratch.File("others.txt"), scratch.File(framePath(stopCase.nPlantedFrame)));
    };
    const AppRun run = RunVeloranIn(folder, setup);
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const int nFailed = stopCase.nFramesKept + 1;
    const std::string line = "DXUT: -record stops after " + std::to_string(stopCase.nFramesKept) +
                             " frames: could not write " + framePath(nFailed) + ": ";
    const size_t nLine = run.err.find(line);
    ASSERT_NE(nLine, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(stopCase.szReason, nLine), std::string::npos) << run.err;
    EXPECT_EQ(CountLinesWith(run.err, "-record"), 1) << run.err;
    for (int nFrame = 1; nFrame <= stopCase.nFramesKept; ++nFrame)
        EXPECT_EQ(LoadPicture(folder.File(framePath(nFrame))).nWidth, kScreenWidth) << framePath(nFrame);
    const std::string failed = folder.File(framePath(nFailed));
    if (nFailed == stopCase.nPlantedFrame)
    {
        EXPECT_TRUE(fs::is_symlink(failed)) << "the planted link is gone";
        EXPECT_EQ(folder.ReadFile("others.txt"), kOthersBytes) << "written through the planted link";
    }
    else
    {
        EXPECT_FALSE(fs::exists(failed)) << "a part of the frame is left";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("frames")), fs::directory_iterator()),
              nFailed - (nFailed == stopCase.nPlantedFrame ? 0 : 1))
        << "a frame or a part of one is left beside the frames";
    EXPECT_FALSE(fs::exists(folder.File(framePath(nFailed + 1)))) << "the recording went on";
    if (setup.bScreenshot)
    {
        EXPECT_EQ(run.picture.nWidth, kScreenWidth) << "the run did not go on to its last frame";
    }
}

const RecordStopCase kRecordStopCases[] = {
    {"LinkPlantedAtTheSecondFrame", 2, 0, 1, "a symbolic link, which is not followed"},
    {"FirstFrameTooLarge", 0, kFileSizeLimit, 0, "File too large"},
};

INSTANTIATE_TEST_SUITE_P(, RecordStop, testing::ValuesIn(kRecordStopCases), CaseName());

}  // namespace
