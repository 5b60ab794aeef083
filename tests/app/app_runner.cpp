/*
 * Runs the program once in a scratch folder of its own and gathers what it left: exit status, both
 * output streams, the name=value lines of its standard output and, on request, a picture. The
 * accessors then turn those values into numbers, and a missing name fails the running test instead
 * of throwing.
 */
#include "app_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh folder for every run, so parallel runs never share a settings file,
// with the media the program searches for beside it.
fs::path MakeScratchFolder()
{
    static int s_nRun = 0;
    // The process id keeps parallel test processes apart, the counter the runs within one process.
    const fs::path folder =
        fs::temp_directory_path() / ("veloran_app_" + std::to_string(getpid()) + "_" + std::to_string(++s_nRun));
    // Clears what an earlier process with the same id may have left; otherwise creating the link
    // below would fail.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(VELORAN_DATA_DIR, folder / "Data");
    return folder;
}

std::map<std::string, std::string> ParseGlobals(const std::string& out)
{
    std::map<std::string, std::string> globals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        // Splits at the first equals sign, so "a=b=c" gives "a" the value "b=c". Lines without one
        // are skipped, and a repeated name keeps its last value.
        const size_t nEquals = line.find('=');
        if (nEquals != std::string::npos)
            globals[line.substr(0, nEquals)] = line.substr(nEquals + 1);
    }
    return globals;
}

}  // namespace

int AppRun::Int(const std::string& key) const
{
    // EXPECT_TRUE records the failure but lets the test go on, so a value must still be returned.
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
    // Zeroed first, so components that are missing or do not parse stay 0.
    std::array<float, 3> v{};
    if (Has(key))
        std::sscanf(globals.at(key).c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]);
    return v;
}

AppRun RunVeloran(const AppRunSetup& setup)
{
    const fs::path folder = MakeScratchFolder();
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the program starts.
    if (setup.settings)
        std::ofstream(folder / "settings.ini") << *setup.settings;

    // Headless runs never touch a display, even when one is there; exec lets a
    // crash reach std::system as the signal it is.
    std::string command = "cd " + folder.string() + " && exec env -u DISPLAY " VELORAN_PROBE_PATH
                          " -headless -noerrormsgboxes " + setup.arguments;
    if (setup.bScreenshot)
        command += " -screenshot:frame.png";
    // Relative names land in the scratch folder because the command changes into it first.
    command += " >out.txt 2>err.txt";
    const int nStatus = std::system(command.c_str());

    AppRun run;
    // -1 stands for a run that did not exit by itself, such as one ended by a signal.
    run.nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    run.out = ReadFile(folder / "out.txt");
    run.err = ReadFile(folder / "err.txt");
    run.globals = ParseGlobals(run.out);
    if (setup.bScreenshot)
        run.picture = LoadPicture((folder / "frame.png").string());
    // Comes last, since the outputs and the picture are read from this folder. The Data link is
    // removed, not the media behind it.
    fs::remove_all(folder);
    return run;
}

std::string SettingsFor(int nAgents)
{
    return "NumAgents " + std::to_string(nAgents) + "\n";
}

std::string FixedFrames(int nFrames)
{
    // Each frame counts as a sixtieth of a second however long it takes to draw: 600 frames are
    // ten simulated seconds.
    return "-constantframetime:0.0166667 -quitafterframe:" + std::to_string(nFrames);
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
