#include "config/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Names the file and the step, with the reason errno gives.
std::string Failure(const std::string& name, const std::string& what)
{
    return name + ": " + what + ": " + std::strerror(errno);
}

// The file a symbolic link names, so that the link stays a link; the path
// itself when it is no link or its file cannot be found.
std::string TargetOf(const std::string& path)
{
    struct stat entry = {};
    char szResolved[PATH_MAX];
    if (lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) && realpath(path.c_str(), szResolved))
        return szResolved;
    return path;
}

std::string FolderOf(const std::string& path)
{
    const size_t nSlash = path.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : path.substr(0, nSlash);
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t nWritten = 0;
    while (nWritten < bytes.size())
    {
        const ssize_t nNow = write(fd, bytes.data() + nWritten, bytes.size() - nWritten);
        if (nNow < 0 && errno == EINTR)
            continue;
        if (nNow <= 0)
            return false;
        nWritten += static_cast<size_t>(nNow);
    }
    return true;
}

// Writes, gives it the old file's permissions (mkstemp makes it private) and
// flushes; the descriptor is closed in every case.
std::string FillNewFile(int fd, const std::string& name, const std::string& target, const std::string& bytes)
{
    std::string error;
    struct stat old = {};
    if (!WriteAll(fd, bytes))
        error = Failure(name, "cannot write");
    else if (stat(target.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0)
        error = Failure(name, "cannot set its permissions");
    else if (fsync(fd) != 0)
        error = Failure(name, "cannot flush to the disk");
    if (close(fd) != 0 && error.empty())
        error = Failure(name, "cannot close");
    return error;
}

// A rename is lasting only once the folder that holds the name is on the disk.
void FlushFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    const std::string target = TargetOf(path);
    const std::string pattern = target + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return Failure(pattern, "cannot create");
    const std::string newName(name.data());

    std::string error = FillNewFile(fd, newName, target, bytes);
    if (error.empty() && std::rename(newName.c_str(), target.c_str()) != 0)
        error = Failure(newName, "cannot rename it to " + target);
    if (!error.empty())
    {
        unlink(newName.c_str());
        return error;
    }
    FlushFolder(FolderOf(target));
    return {};
}
