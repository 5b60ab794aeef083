#include "platform/dxut/dxut_video_record.h"

#include "platform/d3d9/d3d9_gl.h"
#include "platform/dxut/dxut_state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Each ending with the container ffmpeg writes for it: ffmpeg is told, since
// the new file it writes has a name of its own (FILE.saving-XXXXXX).
struct VideoEnding
{
    const char* szEnding;
    const char* szContainer;
};
constexpr VideoEnding kVideoEndings[] = {{".mp4", "mp4"}, {".mkv", "matroska"}, {".webm", "webm"}};
constexpr const char* kEncoder = "ffmpeg";
// A run without -constantframetime has no frame rate of its own: the video
// plays at the display's usual rate.
constexpr const char* kDefaultFrameRate = "60";

// The encoder's program as the shell would find it in PATH; empty when none
// of its folders has it. An empty entry, which the shell reads as the working
// directory, is passed over: a recording never runs a program that happens
// to lie where the run was started.
std::string FindEncoder()
{
    const char* szPath = std::getenv("PATH");
    const std::string folders = szPath ? szPath : "";
    for (size_t nBegin = 0; nBegin < folders.size();)
    {
        const size_t nEnd = std::min(folders.find(':', nBegin), folders.size());
        const std::string candidate = folders.substr(nBegin, nEnd - nBegin) + "/" + kEncoder;
        struct stat info;
        if (nEnd > nBegin && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        nBegin = nEnd + 1;
    }
    return {};
}

// The container of the path's ending (any case); null when it is no video's.
const char* ContainerOf(const std::string& path)
{
    std::string lowered = path;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const VideoEnding& ending : kVideoEndings)
    {
        const size_t nLength = std::strlen(ending.szEnding);
        if (lowered.size() > nLength && lowered.compare(lowered.size() - nLength, nLength, ending.szEnding) == 0)
            return ending.szContainer;
    }
    return nullptr;
}

// -constantframetime:0.0166667 means a 60th of a second: a rate within a
// thousandth of a whole number is that number, so the video's time base is.
std::string FrameRateText(float fConstantFrameTime)
{
    if (fConstantFrameTime <= 0.0f)
        return kDefaultFrameRate;
    const double dRate = 1.0 / fConstantFrameTime;
    const double dWhole = std::round(dRate);
    char szRate[32];
    std::snprintf(szRate, sizeof(szRate), "%.6g", std::fabs(dRate - dWhole) < 1e-3 * dRate ? dWhole : dRate);
    return szRate;
}

// ffmpeg in a process group of its own, so that a Ctrl+C at the terminal
// reaches only this program, whose orderly end then closes the video; its
// standard input the pipe, its standard output nowhere (the probe's report
// goes there), its errors on ours. False with the reason when it did not start.
bool StartEncoder(const std::string& program, const std::string& path, DXUTVideoPipe* pPipe, std::string* pReason)
{
    const std::string size = std::to_string(pPipe->nWidth) + "x" + std::to_string(pPipe->nHeight);
    const std::string rate = FrameRateText(GetDXUTState().options.fConstantFrameTime);
    // 4:2:0 colour, which every player takes, needs even sides: an odd one
    // gets a black line.
    const char* arguments[] = {kEncoder, "-hide_banner", "-loglevel", "error",
                               // Without it a video whose end could not be
                               // written (a full disk) still ends with status 0.
                               "-xerror", "-y", "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size.c_str(), "-framerate",
                               rate.c_str(), "-i", "-", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p",
                               "-f", ContainerOf(path), pPipe->video.NewPath().c_str(), nullptr};
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        *pReason = std::strerror(errno);
        pPipe->video.Abandon();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noMask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    pid_t nProcess = -1;
    const int nError =
        posix_spawn(&nProcess, program.c_str(), &actions, &attributes, const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[0]);
    if (nError != 0)
    {
        close(pipeEnds[1]);
        *pReason = program + ": " + std::strerror(nError);
        pPipe->video.Abandon();
        return false;
    }
    pPipe->nProcess = nProcess;
    pPipe->nInput = pipeEnds[1];
    return true;
}

// The whole frame into the pipe; the errno of the write that failed, 0 when
// none did. A reader gone raises SIGPIPE, which would end this program: it is
// held back for the write and taken away unhandled.
int WriteToEncoder(int nInput, const std::vector<uint8_t>& bytes)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int nError = 0;
    for (size_t nDone = 0; nDone < bytes.size();)
    {
        const ssize_t nWritten = write(nInput, bytes.data() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno != EINTR)
        {
            nError = errno;
            break;
        }
        nDone += nWritten > 0 ? static_cast<size_t>(nWritten) : 0;
    }
    if (nError == EPIPE)
    {
        const timespec noWait = {};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return nError;
}

// How ffmpeg ended: empty when it finished the video.
std::string EncoderEnding(int nStatus)
{
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        return {};
    if (WIFSIGNALED(nStatus))
        return std::string(kEncoder) + " was ended by signal " + std::to_string(WTERMSIG(nStatus));
    return std::string(kEncoder) + " ended with exit status " + std::to_string(WEXITSTATUS(nStatus));
}

// Closes the encoder's input, waits for it, and puts the video it finished in
// place (or removes what it left unfinished): empty when the video is in
// place, otherwise how it ended or what failed.
std::string CloseEncoder(DXUTVideoPipe* pPipe)
{
    if (pPipe->nProcess < 0)
        return {};
    close(pPipe->nInput);
    int nStatus = 0;
    pid_t nWaited = -1;
    do
        nWaited = waitpid(pPipe->nProcess, &nStatus, 0);
    while (nWaited < 0 && errno == EINTR);
    pPipe->nProcess = -1;
    pPipe->nInput = -1;
    const std::string ending = EncoderEnding(nStatus);
    if (!ending.empty())
    {
        pPipe->video.Abandon();
        return ending;
    }
    return pPipe->video.Commit();
}

// A failure before any frame is in the video ends the run as a -record folder
// that cannot be made does; a later one stops the recording with the frames
// so far.
void StopRecording(const std::string& reason)
{
    DXUTState& state = GetDXUTState();
    const std::string& path = state.options.recordPath;
    state.bRecordingStopped = true;
    const std::string ending = CloseEncoder(&state.videoPipe);
    const std::string text = reason + (ending.empty() ? "" : " (" + ending + ")");
    if (state.nRecordedFrames == 0)
        DXUTReportError("-record: could not write " + path + ": " + text, DXUT_EXIT_FRAMEWORK_ERROR);
    else
        std::fprintf(stderr, "DXUT: -record stops after %d frames: %s: %s\n", state.nRecordedFrames, path.c_str(),
                     text.c_str());
}

}  // namespace

bool DXUTIsVideoRecordPath(const std::string& path)
{
    return ContainerOf(path) != nullptr;
}

void DXUTRecordVideoFrame()
{
    DXUTState& state = GetDXUTState();
    DXUTVideoPipe& pipe = state.videoPipe;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(state.pDevice, &pipe.frame, &nWidth, &nHeight);
    if (pipe.nProcess < 0)
    {
        const std::string program = FindEncoder();
        if (program.empty())
        {
            StopRecording(std::string(kEncoder) + " is not on PATH (Debian's package ffmpeg has it)");
            return;
        }
        const std::string newFileFailure = pipe.video.Begin(state.options.recordPath, ReplaceRules());
        if (!newFileFailure.empty())
        {
            StopRecording(newFileFailure);
            return;
        }
        pipe.nWidth = nWidth;
        pipe.nHeight = nHeight;
        std::string reason;
        if (!StartEncoder(program, state.options.recordPath, &pipe, &reason))
        {
            StopRecording(std::string(kEncoder) + " did not start: " + reason);
            return;
        }
    }
    if (nWidth != pipe.nWidth || nHeight != pipe.nHeight)
    {
        StopRecording("the picture is now " + std::to_string(nWidth) + "x" + std::to_string(nHeight) +
                      ", the video's frames " + std::to_string(pipe.nWidth) + "x" + std::to_string(pipe.nHeight));
        return;
    }
    const int nError = WriteToEncoder(pipe.nInput, pipe.frame);
    if (nError != 0)
    {
        StopRecording(std::string(kEncoder) + " took no more frames: " + std::strerror(nError));
        return;
    }
    ++state.nRecordedFrames;
}

void DXUTFinishVideoRecording()
{
    DXUTState& state = GetDXUTState();
    const std::string ending = CloseEncoder(&state.videoPipe);
    if (!ending.empty())
        std::fprintf(stderr, "DXUT: -record: %s did not finish %s after %d frames: %s\n", kEncoder,
                     state.options.recordPath.c_str(), state.nRecordedFrames, ending.c_str());
}
