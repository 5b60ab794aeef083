// The manual page, packaging/veloran.1: man renders it without a warning (as
// lintian checks a package's pages), and it names every option --help prints,
// so that the two cannot drift apart.
#include "probe_runner.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

bool HasMan()
{
    return std::system("command -v man >/dev/null") == 0;
}

// The options in the first column of --help's option lines ("  -h, --help  ...",
// "  -width:W, -height:H  ..."), by name alone.
std::set<std::string> HelpOptions(const std::string& help)
{
    std::set<std::string> options;
    const std::regex name(R"((?:^|, )(--?[a-z][a-z-]*))");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("  -", 0) != 0)
            continue;
        const std::string column = line.substr(2, line.find("  ", 2) - 2);
        for (std::sregex_iterator it(column.begin(), column.end(), name), end; it != end; ++it)
            options.insert((*it)[1]);
    }
    return options;
}

// The option as a word of its own: "-h" is not found in "-height" or "--help".
bool NamesOption(const std::string& text, const std::string& option)
{
    return std::regex_search(text, std::regex("(^|[^-a-z])" + option + "($|[^-a-z])"));
}

TEST(ManPage, RendersWithoutWarnings)
{
    if (!HasMan())
        GTEST_SKIP() << "man is not installed (scripts/deps installs man-db)";
    const ChildRun run = RunCommand("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                                    SourcePath("packaging/veloran.1") + " >/dev/null");
    EXPECT_EQ(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err, "");
}

TEST(ManPage, NamesEveryOptionTheHelpPrints)
{
    if (!HasMan())
        GTEST_SKIP() << "man is not installed (scripts/deps installs man-db)";
    const ChildRun help = RunCommand(ProgramPath() + " --help");
    ASSERT_EQ(help.nExitStatus, 0) << help.Describe();
    const std::set<std::string> options = HelpOptions(help.out);
    // The program's eleven and the framework's fourteen.
    ASSERT_EQ(options.size(), 25u) << help.out;

    // Plain ASCII on a line wide enough that no option is broken.
    const ChildRun page = RunCommand("MANWIDTH=200 man -E ascii -l " + SourcePath("packaging/veloran.1"));
    ASSERT_EQ(page.nExitStatus, 0) << page.Describe();
    for (const std::string& option : options)
        EXPECT_TRUE(NamesOption(page.out, option)) << option << " is missing from the manual page";
}

}  // namespace
