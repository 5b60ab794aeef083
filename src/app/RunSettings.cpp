#include "app/RunSettings.h"

#include "app/ProgramOptions.h"
#include "app/TunablePresets.h"
#include "app/Tunables.h"
#include "app/UserFiles.h"
#include "config/MisspelledKeys.h"
#include "config/SettingsFile.h"
#include "config/SettingsRewrite.h"
#include "config/StartupSettings.h"
#include "platform/dxut/dxut_media_search.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string s_RunSettingsPath;
// The user's file read over the found one; empty when none was.
std::string s_UserSettingsPath;
std::string s_SaveSettingsPath;
// Each file as read alone, for its own hints and for the file a problem lies in.
SettingsTable s_FoundTable;
SettingsTable s_UserTable;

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

// The run's own file is read alone and saved in place: the one named with
// --settings, or a settings.ini of the working directory that a save may
// replace (not read-only by its mode even for root, who may write any file).
// Any other (the installed one, the build tree's, a read-only one) is
// shipped: the user's file is read over it and takes the saves, so that what
// is saved is what the next start reads, and the shipped file stays as it is.
bool IsRunsOwnFile(bool bNamed, const fs::path& found)
{
    return bNamed || UserSettingsPath().empty() || (found.parent_path().empty() && MaySaveSettingsInto(found.string()));
}

// Loads the user's file, when there is one, over the found file's keys.
SettingsProblem LoadUserSettingsFile(SettingsFile* pFile)
{
    const std::string path = UserSettingsPath();
    if (!FindSettingsFile(path, {fs::path()}))
        return {};
    std::string problem;
    if (!s_UserTable.Load(path, &problem))
        return SettingsFileMissing("\n" + (problem.empty() ? "Tried " + path : problem));
    s_UserSettingsPath = path;
    pFile->Overlay(s_UserTable);
    return {};
}

void AddHints(const std::string& prefix, const SettingsTable& table, std::vector<std::string>* pHints)
{
    for (const std::string& hint : MisspelledKeyHints(table, ProgramSettingsKeys()))
        pHints->push_back(prefix + hint);
}

// The user's file when the found file alone reads without the problem: its
// values made it.
const std::string& FileOfProblem(const SettingsProblem& problem)
{
    if (s_UserSettingsPath.empty())
        return s_RunSettingsPath;
    StartupSettings foundAlone;
    const bool bFoundHasIt =
        ReadStartupSettings(s_FoundTable, g_ProgramOptions.overrides, &foundAlone).reason == problem.reason;
    return bFoundHasIt ? s_RunSettingsPath : s_UserSettingsPath;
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
    s_UserSettingsPath.clear();
    std::string problem;
    if (!pFile->Load(s_RunSettingsPath, &problem))
    {
        // A file gone between the search and the read has no problem of its own.
        return SettingsFileMissing("\n" + (problem.empty() ? "Tried " + AbsolutePath(s_RunSettingsPath) : problem));
    }
    s_FoundTable = *pFile;
    if (IsRunsOwnFile(bNamed, *found))
    {
        s_SaveSettingsPath = s_RunSettingsPath;
        return {};
    }
    s_SaveSettingsPath = UserSettingsPath();
    return LoadUserSettingsFile(pFile);
}

const std::string& RunSettingsPath()
{
    return s_RunSettingsPath;
}

const std::string& RunUserSettingsPath()
{
    return s_UserSettingsPath;
}

const std::string& RunSettingsSavePath()
{
    return s_SaveSettingsPath;
}

std::vector<std::string> RunSettingsHints()
{
    std::vector<std::string> hints;
    AddHints(s_RunSettingsPath + ": ", s_FoundTable, &hints);
    if (!s_UserSettingsPath.empty())
        AddHints(s_UserSettingsPath + ": ", s_UserTable, &hints);
    return hints;
}

std::vector<std::string> RunSettingsWarnings(const SettingsTable& file)
{
    std::vector<std::string> warnings = RunSettingsHints();
    for (const TunablePresetProblem& problem : TunablePresetProblems(file))
    {
        const bool bUsers = !s_UserSettingsPath.empty() && s_UserTable.GetText(problem.szKey);
        warnings.push_back((bUsers ? s_UserSettingsPath : s_RunSettingsPath) + ": " + problem.text);
    }
    return warnings;
}

SettingsProblem ReadRunStartupSettings(const SettingsFile& file, StartupSettings* pSettings)
{
    SettingsProblem problem = ReadStartupSettings(file, g_ProgramOptions.overrides, pSettings);
    if (!problem.Exists())
    {
        for (const std::string& hint : RunSettingsHints())
            std::fprintf(stderr, "%s\n", hint.c_str());
        return problem;
    }
    // The found file's hints as the box always gave them; the user's named by its file.
    std::vector<std::string> hints;
    AddHints("", s_FoundTable, &hints);
    if (!s_UserSettingsPath.empty())
        AddHints(s_UserSettingsPath + ": ", s_UserTable, &hints);
    for (const std::string& hint : hints)
        problem.details += "\n" + hint;
    problem.details += "\nRead from " + AbsolutePath(FileOfProblem(problem));
    return problem;
}
