/*
 * Works out from the environment, afresh on each call, where the user's files lie, and makes the
 * folders a save needs. An empty folder text is passed on as an empty path, never as a path at the
 * root.
 */
#include "app/UserFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An absolute folder from the variable; empty when it is unset, empty or relative.
std::string AbsoluteFolderFrom(const char* szVariable)
{
    const char* szValue = std::getenv(szVariable);
    // An empty value fails here too, its first character being the terminator.
    if (!szValue || szValue[0] != '/')
        return {};
    return szValue;
}

}  // namespace

std::string UserConfigFolder()
{
    const std::string configHome = AbsoluteFolderFrom("XDG_CONFIG_HOME");
    if (!configHome.empty())
        return configHome + "/veloran";
    const std::string home = AbsoluteFolderFrom("HOME");
    if (!home.empty())
        return home + "/.config/veloran";
    return {};
}

std::string UserSettingsPath()
{
    const std::string folder = UserConfigFolder();
    return folder.empty() ? std::string() : folder + "/settings.ini";
}

std::string CreateFoldersOfFile(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    // With an error_code a failure is returned as text, not thrown.
    fs::create_directories(folder, error);
    if (error)
        return folder.string() + ": cannot make the folder: " + error.message();
    return {};
}
