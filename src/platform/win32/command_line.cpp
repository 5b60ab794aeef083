/*
 * Keeps one argument list and its joined text for the process; both setters end in the vector
 * overload, which replaces the two together, so the getters agree.
 */
#include "platform/win32/command_line.h"

namespace {

struct CommandLine
{
    std::vector<std::string> arguments;
    std::string text;
};

// Built on first use, so a caller during static initialisation finds it.
CommandLine& TheCommandLine()
{
    static CommandLine s_CommandLine;
    return s_CommandLine;
}

}  // namespace

void SetCommandLineArguments(int argc, const char* const* argv)
{
    // With argc 0 the range is empty instead of starting past its end.
    SetCommandLineArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

void SetCommandLineArguments(const std::vector<std::string>& arguments)
{
    CommandLine& commandLine = TheCommandLine();
    commandLine.arguments = arguments;
    commandLine.text.clear();
    for (const std::string& argument : commandLine.arguments)
    {
        // Leading empty arguments add no blank: "", "a", "b" gives "a b".
        if (!commandLine.text.empty())
            commandLine.text += ' ';
        commandLine.text += argument;
    }
}

const std::vector<std::string>& GetCommandLineArguments()
{
    return TheCommandLine().arguments;
}

const std::string& GetCommandLineText()
{
    return TheCommandLine().text;
}
