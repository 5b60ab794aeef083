// Start-up errors on a display where SDL's message box cannot be shown (an X
// server of the test's own with no core fonts for it, and a PATH with no
// zenity or kdialog for it to run): the message shows in a window of the
// program's own titled "Error", which Enter, Escape or a click on OK closes,
// and the run ends with the start-up error's status as before. Where no
// display takes a window, the message goes to stderr as before.
#include "case_name.h"
#include "picture_difference.h"
#include "probe_runner.h"
#include "program_run.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A settings file that is missing, with a path of its own, so that the window
// shows the same text on every machine.
constexpr const char* kMissingSettings = "--settings /nonexistent/settings.ini";
constexpr const char* kMessage = "Could not find Settings INI file. Must exit.\nTried /nonexistent/settings.ini\n";
constexpr int kStartupErrorStatus = 255;

// The window's picture is drawn on the CPU: any X server shows it byte for byte.
constexpr int kChannelTolerance = 8;
constexpr double kMostDifferingShare = 0.001;

struct CloseCase
{
    const char* szName;
    // Shell commands run with $window, $width and $height of the shown window.
    const char* szClose;
};

const CloseCase kCloseCases[] = {
    {"Enter", "xdotool key --window \"$window\" Return"},
    {"KeypadEnter", "xdotool key --window \"$window\" KP_Enter"},
    {"Escape", "xdotool key --window \"$window\" Escape"},
    // The OK button sits at the bottom right, 88 x 26 pixels, 16 from the edge.
    {"ClickOnOK", "xdotool mousemove --window \"$window\" $((width - 60)) $((height - 25)) click 1"},
    // The click that gives the window the focus, as a window manager's does:
    // the focus goes to the root window and comes back just before it.
    {"ClickOnOKThatFocusesTheWindow",
     "xdotool windowfocus \"$(xdotool search --maxdepth 0 --name '')\" windowfocus \"$window\" mousemove --window "
     "\"$window\" $((width - 60)) $((height - 25)) click 1"},
};

void PrintTo(const CloseCase& closeCase, std::ostream* pStream)
{
    *pStream << closeCase.szName;
}

// The program on its own X server, with no program on its PATH that SDL's box
// could run; the window's pixels are read once it is drawn, then it is closed.
std::string ShowAndCloseScript(const ScratchFolder& folder, const CloseCase& closeCase)
{
    return "cd " + folder.Path() + "\nenv PATH=/nonexistent " + ProgramPath() + " " + kMissingSettings +
           " 2>stderr &\n"
           "program=$!\n"
           "if shown=$(" X_WINDOW_PICTURE_PATH " Error window.png $program); then\n"
           "  set -- $shown; window=$1; width=$2; height=$3\n"
           "  echo shown=yes\n  " +
           std::string(closeCase.szClose) +
           " 2>/dev/null\n"
           "else\n  kill $program\nfi\n"
           "wait $program\n"
           "echo exit=$?\n";
}

class ErrorWindow : public testing::TestWithParam<CloseCase>
{
};

TEST_P(ErrorWindow, ShowsTheMessageUntilClosed)
{
    if (!IsXvfbWithXdotoolInstalled())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const ScratchFolder folder;
    folder.WriteFile("show.sh", ShowAndCloseScript(folder, GetParam()));
    const XServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Failure();
    const ChildRun run = server.Run("sh " + folder.File("show.sh"), {.nTimeoutSeconds = 100});
    ASSERT_EQ(ToldValue(run, "shown"), "yes") << "no window titled Error was drawn:\n"
                                              << run.out << run.err << folder.ReadFile("stderr");
    EXPECT_EQ(ToldValue(run, "exit"), std::to_string(kStartupErrorStatus)) << run.out << run.err;
    EXPECT_EQ(folder.ReadFile("stderr"), "") << "the message went to the window, not to stderr";

    const Picture window = LoadPicture(folder.File("window.png"));
    if (IsWritingGoldenReferences())
    {
        ASSERT_TRUE(SavePicture(window, GoldenReferencePath("ErrorWindow")));
        return;
    }
    const std::string mismatch = GoldenMismatch("ErrorWindow", window, kChannelTolerance, kMostDifferingShare);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(, ErrorWindow, testing::ValuesIn(kCloseCases), CaseName());

struct NoWindowCase
{
    const char* szName;
    const char* szPrefix;  // before the program on the command line
    bool bOnOwnXServer;    // run on an X server of the test's own
};

const NoWindowCase kNoWindowCases[] = {
    {"NoDisplayServer", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", false},
    // Where X fails SDL asks Wayland, whose library writes a line of its own
    // when the session has no runtime folder; a desktop session always has one.
    {"DisplayThatIsNotThere", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321 XDG_RUNTIME_DIR=/tmp", false},
    // SDL's offscreen driver takes a window that nobody sees.
    {"OffscreenDriverOnAnXServer", "env PATH=/nonexistent SDL_VIDEODRIVER=offscreen", true},
};

void PrintTo(const NoWindowCase& noWindowCase, std::ostream* pStream)
{
    *pStream << noWindowCase.szName;
}

class NoErrorWindow : public testing::TestWithParam<NoWindowCase>
{
};

TEST_P(NoErrorWindow, WritesTheMessageToStderr)
{
    const NoWindowCase& noWindowCase = GetParam();
    if (noWindowCase.bOnOwnXServer && !IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    std::optional<XServer> server;
    if (noWindowCase.bOnOwnXServer)
    {
        server.emplace();
        ASSERT_TRUE(server->IsRunning()) << server->Failure();
    }
    // The program's own status and stderr, apart from those of the commands
    // around it.
    const ScratchFolder folder;
    const std::string command = std::string(noWindowCase.szPrefix) + " /bin/sh -c '" + ProgramPath() + " " +
                                kMissingSettings + " 2>" + folder.File("stderr") + "; echo exit=$?'";
    const ChildRun run = server ? server->Run(command, {.nTimeoutSeconds = 100}) : RunCommand("timeout 100 " + command);
    EXPECT_EQ(ToldValue(run, "exit"), std::to_string(kStartupErrorStatus)) << run.Describe();
    EXPECT_EQ(folder.ReadFile("stderr"), std::string("Error: ") + kMessage);
}

INSTANTIATE_TEST_SUITE_P(, NoErrorWindow, testing::ValuesIn(kNoWindowCases), CaseName());

}  // namespace
