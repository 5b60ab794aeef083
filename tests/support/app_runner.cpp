/*
 * Turns a setup into one run of the probe program and gathers the results in an AppRun. The
 * scratch folder is filled first, with settings.ini and then whatever the prepare hook adds; the
 * child then runs to its end, and only after that are its output, last frame and settings files
 * read back. The accessors convert values from the parsed map on demand and record a gtest failure
 * when a key is missing.
 */
#include "app_runner.h"

#include "program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

std::map<std::string, std::string> ParseGlobals(const std::string& out)
{
    std::map<std::string, std::string> globals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        // Splits at the first '=', so "a=b=c" maps "a" to "b=c". Lines without '=' are skipped,
        // and a repeated key keeps its last value.
        const size_t nEquals = line.find('=');
        if (nEquals != std::string::npos)
            globals[line.substr(0, nEquals)] = line.substr(nEquals + 1);
    }
    return globals;
}

}  // namespace

int AppRun::Int(const std::string& key) const
{
    EXPECT_TRUE(Has(key)) << key << " was not reported:\n" << out << err;
    return Has(key) ? std::stoi(globals.at(key)) : 0;
}

float AppRun::Float(const std::string& key) const
{
    EXPECT_TRUE(Has(key)) << key << " was not reported:\n" << out << err;
    return Has(key) ? std::stof(globals.at(key)) : 0.0f;
}

std::array<float, 3> AppRun::Vector(const std::string& key) const
{
    EXPECT_TRUE(Has(key)) << key << " was not reported:\n" << out << err;
    // Starts zeroed, so components that sscanf cannot read stay 0.
    std::array<float, 3> v{};
    if (Has(key))
        std::sscanf(globals.at(key).c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]);
    return v;
}

AppRun RunVeloran(const AppRunSetup& setup)
{
    // Local to this call, so whatever is needed from the folder has to be in the AppRun before
    // returning.
    ScratchFolder folder;
    return RunVeloranIn(folder, setup);
}

AppRun RunVeloranIn(const ScratchFolder& folder, const AppRunSetup& setup)
{
    // A folder kept by the caller may still hold settings.ini from an earlier run, hence the
    // removal when none is wanted.
    if (setup.settings)
        folder.WriteFile("settings.ini", *setup.settings);
    else
        std::remove(folder.File("settings.ini").c_str());
    if (setup.prepare)
        setup.prepare(folder);

    std::vector<std::string> arguments;
    // Splits at whitespace with no quoting, so one option cannot contain a space.
    std::istringstream words(setup.arguments);
    for (std::string word; words >> word;)
        arguments.push_back(word);
    if (setup.bScreenshot)
        arguments.push_back("-screenshot:frame.png");
    ChildCommand command = ProgramCommand(VELORAN_PROBE_PATH, folder, arguments);
    command.set.insert(command.set.end(), setup.environment.begin(), setup.environment.end());
    const ChildRun program = RunChild(command, setup.limits);

    AppRun run;
    run.nExitStatus = program.nExitStatus;
    run.out = program.out;
    run.err = program.err;
    run.globals = ParseGlobals(run.out);
    run.folder = folder.Path();
    if (setup.bScreenshot)
        run.picture = LoadPicture(folder.File("frame.png"));
    run.settingsAfter = folder.ReadFile("settings.ini");
    run.userSettingsAfter = folder.ReadFile(std::string(kScratchUserFolder) + "/settings.ini");
    return run;
}

std::string SettingsFor(int nAgents)
{
    return "NumAgents " + std::to_string(nAgents) + "\n";
}

std::string FixedFrames(int nFrames, const std::string& frameSeconds)
{
    return "-constantframetime:" + frameSeconds + " -quitafterframe:" + std::to_string(nFrames);
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
