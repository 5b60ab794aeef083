#include "app/UserFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An absolute folder from the variable; empty when it is unset, empty or relative.
std::string AbsoluteFolderFrom(const char* szVariable)
{
    const char* szValue = std::getenv(szVariable);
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

std::string CreateMissingFile(const std::string& path)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error)
        return fs::path(path).parent_path().string() + ": cannot make the folder: " + error.message();
    // O_EXCL: a file made meanwhile by another run is theirs and stays whole.
    const int nFile = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (nFile < 0 && errno != EEXIST)
        return path + ": cannot make the file: " + std::strerror(errno);
    if (nFile >= 0)
        close(nFile);
    return {};
}
