// -record:FILE.mp4: every presented frame piped to ffmpeg, which encodes the
// video. ffprobe reads it back: as many frames as the run presented, of the
// back buffer's size (an odd side padded to even), at the rate of
// -constantframetime. Without ffmpeg on PATH, with a picture that changes
// size, or where the video cannot be written, one line says why.
#include "app_runner.h"
#include "case_name.h"
#include "folder_listing.h"
#include "picture_difference.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kVideo = "clip.mp4";
// H.264 at 4:2:0 blurs the colour of text and of the agents' edges far more
// than a level or two; a picture upside down or with red and blue swapped
// differs over most of the panel and the flock.
constexpr int kEncodingTolerance = 64;
constexpr double kMostDifferingShare = 0.01;

// "WIDTH,HEIGHT,RATE,FRAMES" of the video's first stream, as ffprobe counts
// them by decoding every frame.
std::string ProbeVideo(const ScratchFolder& folder, const std::string& name)
{
    ChildCommand command;
    command.arguments = {FFPROBE_COMMAND,
                         "-v",
                         "error",
                         "-count_frames",
                         "-select_streams",
                         "v:0",
                         "-show_entries",
                         "stream=width,height,r_frame_rate,nb_read_frames",
                         "-of",
                         "csv=p=0",
                         folder.File(name)};
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 60});
    EXPECT_EQ(run.nExitStatus, 0) << run.Describe();
    return run.out.substr(0, run.out.find('\n'));
}

struct VideoCase
{
    const char* szName;
    const char* szFile;
    std::string arguments;
    const char* szProbed;  // what ffprobe reads back
};

void PrintTo(const VideoCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class VideoRecord : public testing::TestWithParam<VideoCase>
{
protected:
    void SetUp() override
    {
        if (std::string(FFPROBE_COMMAND).empty())
            GTEST_SKIP() << "no ffprobe here to read the video back (scripts/deps installs ffmpeg, which has it)";
    }
};

TEST_P(VideoRecord, HoldsEveryFrameOfTheRun)
{
    const VideoCase& c = GetParam();
    ScratchFolder folder;
    const AppRun run =
        RunVeloranIn(folder, {.settings = SettingsFor(200), .arguments = c.arguments + " -record:" + c.szFile});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ProbeVideo(folder, c.szFile), c.szProbed);
}

const VideoCase kVideoCases[] = {
    {"SixtyFramesASecond", kVideo, FixedFrames(30) + " -width:160 -height:120", "160,120,60/1,30"},
    {"RateOfTheFrameTime", kVideo, "-constantframetime:0.04 -quitafterframe:12 -width:160 -height:120",
     "160,120,25/1,12"},
    {"OddSidesPadded", kVideo, FixedFrames(5) + " -width:161 -height:121", "162,122,60/1,5"},
    {"AnyCaseOfTheEnding", "CLIP.MP4", FixedFrames(5) + " -width:160 -height:120", "160,120,60/1,5"},
    {"Matroska", "clip.mkv", FixedFrames(5) + " -width:160 -height:120", "160,120,60/1,5"},
};

INSTANTIATE_TEST_SUITE_P(, VideoRecord, testing::ValuesIn(kVideoCases), CaseName());

// The picture the run presented last, decoded from the video's last frame:
// the same within what the encoding loses, neither upside down nor with its
// channels swapped.
TEST_F(VideoRecord, ItsLastFrameIsTheLastPresentedPicture)
{
    constexpr int kFrames = 10;
    ScratchFolder folder;
    const AppRun run = RunVeloranIn(
        folder,
        {.settings = SettingsFor(200), .arguments = FixedFrames(kFrames) + " -record:" + kVideo, .bScreenshot = true});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    ChildCommand decode;
    decode.arguments = {(fs::path(FFPROBE_COMMAND).parent_path() / "ffmpeg").string(),
                        "-v",
                        "error",
                        "-i",
                        folder.File(kVideo),
                        "-vf",
                        "select=eq(n\\," + std::to_string(kFrames - 1) + ")",
                        "-frames:v",
                        "1",
                        folder.File("last.png")};
    const ChildRun decoded = RunChild(decode, {.nTimeoutSeconds = 60});
    ASSERT_EQ(decoded.nExitStatus, 0) << decoded.Describe();
    const Picture last = LoadPicture(folder.File("last.png"));
    const PictureDifference difference = ComparePictures(last, run.picture, kEncodingTolerance);
    ASSERT_TRUE(difference.bSameSize) << last.nWidth << "x" << last.nHeight;
    EXPECT_LT(difference.DifferingShare(), kMostDifferingShare);
}

// The frames before the resize stay a whole video; none after it is sent.
TEST_F(VideoRecord, StopsWithALineWhenThePictureChangesSize)
{
    ScratchFolder folder;
    const AppRun run = RunVeloranIn(
        folder, {.settings = SettingsFor(200),
                 .arguments = FixedFrames(12) + " -width:160 -height:120 -input:6=resize:200:150 -record:" + kVideo});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const std::string prefix = "DXUT: -record stops after ";
    const size_t nAt = run.err.find(prefix);
    ASSERT_NE(nAt, std::string::npos) << run.err;
    const int nFrames = std::stoi(run.err.substr(nAt + prefix.size()));
    EXPECT_EQ(run.err, prefix + std::to_string(nFrames) + " frames: " + kVideo +
                           ": the picture is now 200x150, the video's frames 160x120\n");
    EXPECT_GE(nFrames, 4);
    EXPECT_LE(nFrames, 6);
    EXPECT_EQ(ProbeVideo(folder, kVideo), "160,120,60/1," + std::to_string(nFrames));
}

struct VideoWriteFailureCase
{
    const char* szName;
    void (*pPrepare)(const ScratchFolder& folder);
    const char* szVideo;
    long nFileSizeBytes;   // as a full disk stops ffmpeg's writes; 0 for none
    const char* szReason;  // in the one -record line
};

void PrintTo(const VideoWriteFailureCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class VideoWriteFailure : public testing::TestWithParam<VideoWriteFailureCase>
{
};

constexpr const char* kOldVideo = "the user's old video";

void OldVideo(const ScratchFolder& folder)
{
    folder.WriteFile("clip.mp4", kOldVideo);
}

void FifoAsVideo(const ScratchFolder& folder)
{
    OldVideo(folder);
    ASSERT_EQ(mkfifo(folder.File("fifo.mp4").c_str(), 0600), 0);
}

// ffmpeg writes a new file beside the video, which takes the video's place
// only once ffmpeg has finished it: a recording that fails, before its first
// frame or while ffmpeg writes, leaves what was there as it was and no part
// of a video beside it, with one line that says why.
TEST_P(VideoWriteFailure, LeavesWhatWasThereAsItWas)
{
    const VideoWriteFailureCase& c = GetParam();
    ScratchFolder folder;
    const AppRun run =
        RunVeloranIn(folder, {.settings = SettingsFor(200),
                              .arguments = FixedFrames(10) + " -width:160 -height:120 -record:" + c.szVideo,
                              .prepare =
                                  [&](const ScratchFolder& f) {
                                      if (c.pPrepare)
                                          c.pPrepare(f);
                                  },
                              .limits = {.nFileSizeBytes = c.nFileSizeBytes}});
    EXPECT_TRUE(run.nExitStatus == 0 || run.nExitStatus == 1) << run.err;
    int nLines = 0;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find("-record") == std::string::npos)
            continue;
        ++nLines;
        EXPECT_NE(line.find(c.szVideo), std::string::npos) << line;
        EXPECT_NE(line.find(c.szReason), std::string::npos) << line;
    }
    EXPECT_EQ(nLines, 1) << run.err;
    const std::string listing = FolderListing(folder.Path());
    EXPECT_EQ(listing.find(".saving-"), std::string::npos) << "a part of a video is left:\n" << listing;
    if (c.pPrepare)
    {
        EXPECT_EQ(folder.ReadFile("clip.mp4"), kOldVideo);
    }
    if (c.pPrepare == FifoAsVideo)
    {
        EXPECT_TRUE(fs::is_fifo(folder.File("fifo.mp4")));
    }
}

const VideoWriteFailureCase kVideoWriteFailureCases[] = {
    {"MissingFolder", nullptr, "missing/clip.mp4", 0, "No such file or directory"},
    {"FullDisk", OldVideo, "clip.mp4", 4096, "ffmpeg ended with exit status"},
    {"Fifo", FifoAsVideo, "fifo.mp4", 0, "a FIFO, not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(, VideoWriteFailure, testing::ValuesIn(kVideoWriteFailureCases), CaseName());

// A PATH without ffmpeg ends the run before its first frame is shown, as a
// -record folder that cannot be made does, and leaves no video.
TEST(VideoRecordWithoutFfmpeg, EndsTheRunNamingWhatIsMissing)
{
    ScratchFolder folder;
    ChildCommand command = ProgramCommand(
        ProgramPath(), folder,
        {"-constantframetime:0.0166667", "-quitafterframe:5", "-width:160", "-height:120", "-record:clip.mp4"});
    command.unset.push_back("PATH");
    const ChildRun run = RunChild(command, {.nTimeoutSeconds = 60});
    EXPECT_EQ(run.nExitStatus, 1) << run.Describe();
    EXPECT_EQ(run.err,
              "DXUT: -record: could not write clip.mp4: ffmpeg is not on PATH (Debian's package ffmpeg has it)\n");
    EXPECT_FALSE(fs::exists(folder.File("clip.mp4")));
}

}  // namespace
