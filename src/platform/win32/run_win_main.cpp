#include "platform/win32/win_main.h"

#include "platform/win32/command_line.h"
#include "platform/win32/message_box.h"

#include <string>

namespace {

// The program may show a box before the framework has read its options (a
// missing settings file is reported before the window exists), so the two
// switches that silence boxes are honoured from the start.
bool AsksForQuietBoxes(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        if (argument == "-headless" || argument == "-noerrormsgboxes")
            return true;
    }
    return false;
}

}  // namespace

int RunWinMain(int argc, char** argv)
{
    SetCommandLineArguments(argc, argv);
    SetMessageBoxesToStderr(AsksForQuietBoxes(GetCommandLineArguments()));
    std::string commandLine = GetCommandLineText();
    return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
