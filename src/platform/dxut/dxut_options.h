// The framework's command-line options, which DXUTInit reads when asked to
// parse the command line. A program with options of its own takes them out of
// the command line before DXUTInit runs.
#pragma once

#include "platform/dxut/dxut_input_script.h"

#include <string>
#include <vector>

// The exit code of a run whose command line is bad, as Linux programs have it.
constexpr int DXUT_EXIT_BAD_COMMAND_LINE = 2;

enum class DXUTStartMode
{
    AsProgramAsks,
    Windowed,
    FullScreen,
};

struct DXUTOptions
{
    int nWidth = 0;  // 0: the size the program suggests
    int nHeight = 0;
    DXUTStartMode startMode = DXUTStartMode::AsProgramAsks;
    bool bHeadless = false;
    int nQuitAfterFrame = 0;           // 0: run until closed
    float fConstantFrameTime = 0.0f;   // 0: measure the time between frames
    std::string screenshotPath;        // empty: no screenshot
    std::string recordPath;            // empty: no recording; a folder, or a video file by its ending
    int nForcedVertexShaderMajor = 0;  // 0: the device's own version
    std::vector<DXUTScriptedEvent> inputScript;
    bool bNoErrorMsgBoxes = false;
    bool bHelp = false;
};

// Reads the options in order; a later option of the same kind overrides an
// earlier one, except -input, whose scripts add up. Names are lower case as
// listed by -help. On an unknown option or a bad value returns false with a
// message naming the argument.
bool DXUTParseOptions(const std::vector<std::string>& arguments, DXUTOptions* pOptions, std::string* pError);

// The text that -help prints.
const char* DXUTOptionsHelpText();
