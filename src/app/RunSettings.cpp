#include "app/RunSettings.h"

#include "app/ProgramOptions.h"
#include "app/Tunables.h"
#include "config/MisspelledKeys.h"
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"
#include "platform/dxut/dxut_media_search.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string s_RunSettingsPath;

// The working directory first, so that a settings.ini there always wins, then
// the executable's folders. Unlike the media search, the working directory's
// parents are left out: a settings.ini above a scratch folder would stand in
// unseen for the one that is missing.
std::vector<fs::path> SettingsSearchRoots()
{
    std::vector<fs::path> roots = {fs::path()};
    const std::vector<fs::path> executableRoots = ExecutableSearchRoots();
    roots.insert(roots.end(), executableRoots.begin(), executableRoots.end());
    return roots;
}

// Anything by the name (a link followed) is the file, a folder, a FIFO or a
// loop of links too, for Load to refuse by what it is instead of a later
// folder's file standing in for it.
std::optional<fs::path> FindSettingsFile(const fs::path& name, const std::vector<fs::path>& roots)
{
    for (const fs::path& root : roots)
    {
        std::error_code error;
        const fs::path candidate = root / name;
        if (fs::exists(fs::status(candidate, error)) || error.value() == ELOOP)
            return candidate;
    }
    return std::nullopt;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    return fs::absolute(path, error).lexically_normal().string();
}

}  // namespace

SettingsProblem LoadRunSettingsFile(SettingsFile* pFile)
{
    const bool bNamed = !g_ProgramOptions.settingsPath.empty();
    const fs::path name = bNamed ? fs::path(g_ProgramOptions.settingsPath) : fs::path("settings.ini");
    const std::vector<fs::path> roots = bNamed ? std::vector<fs::path>{fs::path()} : SettingsSearchRoots();
    const std::optional<fs::path> found = FindSettingsFile(name, roots);
    if (!found)
        return SettingsFileMissing("\nTried " + ListSearchedPaths(name, roots));
    s_RunSettingsPath = found->string();
    std::string problem;
    if (!pFile->Load(s_RunSettingsPath, &problem))
    {
        // A file gone between the search and the read has no problem of its own.
        return SettingsFileMissing("\n" + (problem.empty() ? "Tried " + AbsolutePath(s_RunSettingsPath) : problem));
    }
    return {};
}

const std::string& RunSettingsPath()
{
    return s_RunSettingsPath;
}

SettingsProblem ReadRunStartupSettings(const SettingsFile& file, StartupSettings* pSettings)
{
    const std::vector<std::string> hints = MisspelledKeyHints(file, ProgramSettingsKeys());
    SettingsProblem problem = ReadStartupSettings(file, g_ProgramOptions.overrides, pSettings);
    if (!problem.Exists())
    {
        for (const std::string& hint : hints)
            std::fprintf(stderr, "%s: %s\n", s_RunSettingsPath.c_str(), hint.c_str());
        return problem;
    }
    for (const std::string& hint : hints)
        problem.details += "\n" + hint;
    problem.details += "\nRead from " + AbsolutePath(s_RunSettingsPath);
    return problem;
}
