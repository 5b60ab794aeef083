/*
 * Reads the command line into a DXUTOptions value, one argument at a time. An argument without a
 * colon is looked up as a switch, one with a colon as a name and value, and the first that fails
 * ends the parsing with a message. A repeated option replaces the earlier value, except that
 * -input adds events. The work is done on a local value, so the caller's options stay as they were
 * on failure.
 */
#include "platform/dxut/dxut_options.h"

#include "platform/dxut/dxut_number_text.h"

namespace {

constexpr long kMaxBackBufferSide = 16384;

const char kHelpText[] =
    "Options of the framework:\n"
    "  -width:W, -height:H     size of the first back buffer\n"
    "  -windowed, -fullscreen  start mode\n"
    "  -headless               no window (SDL's offscreen driver); message boxes go to stderr\n"
    "  -quitafterframe:N       end the loop after N frames, as if the window were closed\n"
    "  -constantframetime:S    report S seconds as every frame's elapsed time\n"
    "  -screenshot:PATH        when the loop ends, write the last presented frame to PATH as PNG\n"
    "  -record:DIR             write every presented frame to DIR/frame-000001.png, frame-000002.png, ...\n"
    "  -record:FILE.mp4        encode every presented frame into the video FILE (.mp4, .mkv or .webm)\n"
    "                          with ffmpeg, at 1/S frames a second with -constantframetime:S, else 60\n"
    "  -forcevsversion:V       the device reports vertex shader version V.0 (1 to 3)\n"
    "  -input:F=EVENT[,...]    at the start of frame F (1 is the first), feed EVENT as real input:\n"
    "                          KEY, ALT+KEY, down:KEY, up:KEY, click:X:Y, rclick:X:Y, ldown:X:Y,\n"
    "                          lup:X:Y, rdown:X:Y, rup:X:Y, move:X:Y, wheel:X:Y:NOTCHES, resize:W:H;\n"
    "                          KEY: a letter or digit, F1-F12, ESC, PAUSE, SPACE, LEFT, RIGHT, UP,\n"
    "                          DOWN, PRIOR, NEXT, HOME, END, RETURN, PERIOD, SHIFT\n"
    "  -noerrormsgboxes        errors go to stderr only\n"
    "  -help                   print this text\n";

// Splits "-name:value" into its name and value; a switch has no value.
void SplitOption(const std::string& argument, std::string* pName, std::string* pValue, bool* pHasValue)
{
    // The first colon alone splits, so a value may hold more of them: "-input:5=click:10:20" gives
    // "-input" and "5=click:10:20". With no colon, npos as the length makes substr take the whole
    // argument.
    const size_t nColon = argument.find(':');
    *pHasValue = nColon != std::string::npos;
    *pName = argument.substr(0, nColon);
    *pValue = *pHasValue ? argument.substr(nColon + 1) : std::string();
}

// Names must match exactly, letter case included. The two start modes share a field, so the last
// one given wins. A value option written without its colon, such as "-width", also lands here and
// is reported as unknown.
bool ApplySwitch(const std::string& name, DXUTOptions* pOptions)
{
    if (name == "-windowed")
        pOptions->startMode = DXUTStartMode::Windowed;
    else if (name == "-fullscreen")
        pOptions->startMode = DXUTStartMode::FullScreen;
    else if (name == "-headless")
        pOptions->bHeadless = true;
    else if (name == "-noerrormsgboxes")
        pOptions->bNoErrorMsgBoxes = true;
    else if (name == "-help")
        pOptions->bHelp = true;
    else
        return false;
    return true;
}

// Returns false with *pKnown false for a name that takes no value here.
bool ApplyValue(const std::string& name, const std::string& value, DXUTOptions* pOptions, bool* pKnown,
                std::string* pError)
{
    *pKnown = true;
    if (name == "-width")
        return ParseIntInRange(value, 1, kMaxBackBufferSide, &pOptions->nWidth);
    if (name == "-height")
        return ParseIntInRange(value, 1, kMaxBackBufferSide, &pOptions->nHeight);
    // Zero is refused because the main loop takes a count of 0 as no limit.
    if (name == "-quitafterframe")
        return ParseIntInRange(value, 1, 1 << 30, &pOptions->nQuitAfterFrame);
    // Zero and values too large for a float, such as "1e99", are refused, so an accepted frame
    // time is finite and above zero.
    if (name == "-constantframetime")
        return ParsePositiveFloat(value, &pOptions->fConstantFrameTime);
    if (name == "-forcevsversion")
        return ParseIntInRange(value, 1, 3, &pOptions->nForcedVertexShaderMajor);
    if (name == "-screenshot")
    {
        // Storing before the check does no harm: an empty path fails the option, and
        // DXUTParseOptions then drops its local value.
        pOptions->screenshotPath = value;
        return !value.empty();
    }
    if (name == "-record")
    {
        pOptions->recordPath = value;
        return !value.empty();
    }
    // The empty test is needed because an empty script has no entries and would parse as a success
    // without events.
    if (name == "-input")
        return !value.empty() && DXUTParseInputScript(value, &pOptions->inputScript, pError);
    *pKnown = false;
    return false;
}

bool ApplyOption(const std::string& argument, DXUTOptions* pOptions, std::string* pError)
{
    std::string name;
    std::string value;
    bool bHasValue = false;
    SplitOption(argument, &name, &value, &bHasValue);
    if (!bHasValue)
    {
        if (ApplySwitch(name, pOptions))
            return true;
        *pError = "unknown option " + argument + " (-help lists the options)";
        return false;
    }
    bool bKnown = false;
    if (ApplyValue(name, value, pOptions, &bKnown, pError))
        return true;
    // A false result has two meanings that bKnown tells apart: "-size:3" is an unknown option,
    // "-width:0" a known one with a bad value. In the second case pError may already hold the
    // script parser's message, which is then worked into the new one.
    if (!bKnown)
        *pError = "unknown option " + argument + " (-help lists the options)";
    else
        *pError = "bad value in " + argument + (pError->empty() ? "" : ": " + *pError) + " (-help lists the options)";
    return false;
}

}  // namespace

bool DXUTParseOptions(const std::vector<std::string>& arguments, DXUTOptions* pOptions, std::string* pError)
{
    // Starts from the defaults, not from what the caller's value holds, so a successful parse
    // replaces that value entirely.
    DXUTOptions options;
    // ApplyOption quotes any text it finds in pError as the detail of a bad value, so what an
    // earlier call left there has to go first.
    pError->clear();
    for (const std::string& argument : arguments)
    {
        if (!ApplyOption(argument, &options, pError))
            return false;
    }
    *pOptions = options;
    return true;
}

const char* DXUTOptionsHelpText()
{
    // The text has static storage: the pointer stays valid for the whole run, and the caller must
    // not free it.
    return kHelpText;
}
