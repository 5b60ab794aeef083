#include "platform/files/file_replace.h"

#include "platform/files/new_file_names.h"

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

std::string ModeText(mode_t mode)
{
    char szMode[8];
    std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(mode & 07777));
    return szMode;
}

// Why the old file may not be replaced; empty when it may.
std::string RefusalToReplace(const std::string& target, const struct stat& old)
{
    // Checked by the mode itself, since root may write any file: a file made
    // read-only on purpose stays so.
    if ((old.st_mode & 0222) == 0)
        return target + ": the file is read-only (mode " + ModeText(old.st_mode) + ")";
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Failure(target, "cannot write");
    if (old.st_nlink > 1)
        return target + ": the file has " + std::to_string(old.st_nlink) +
               " hard links, and a new file in its place would part it from the others";
    return {};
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

// Only root may give a file to another user, and a user only a group of their
// own: the new file then keeps as much of the old one's as it may.
bool KeepOwnerAndGroup(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    if (errno == EPERM && fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
        return true;
    return errno == EPERM;
}

// The owner and group first, since a change of owner clears the set-user-ID
// bits that the mode then puts back.
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    return KeepOwnerAndGroup(fd, old) && fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes, checks, gives it the old file's owner and permissions (mkstemp makes
// it private) and flushes; the descriptor is closed in every case.
std::string FillNewFile(int fd, const std::string& name, const struct stat* pOld, const std::string& bytes,
                        const NewFileCheck& check)
{
    std::string error;
    if (!WriteAll(fd, bytes))
        error = Failure(name, "cannot write");
    else if (check)
        error = check(name);
    if (error.empty() && pOld && !TakeOwnerAndMode(fd, *pOld))
        error = Failure(name, "cannot set its owner and permissions");
    else if (error.empty() && fsync(fd) != 0)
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

bool MayReplaceFile(const std::string& path)
{
    const std::string target = TargetOf(path);
    struct stat old = {};
    return stat(target.c_str(), &old) == 0 && RefusalToReplace(target, old).empty();
}

std::string ReplaceFileContents(const std::string& path, const std::string& bytes, const NewFileCheck& check)
{
    const std::string target = TargetOf(path);
    struct stat old = {};
    const bool bOldExists = stat(target.c_str(), &old) == 0;
    if (bOldExists)
    {
        const std::string refusal = RefusalToReplace(target, old);
        if (!refusal.empty())
            return refusal;
    }
    RemoveStaleNewFiles(target);

    const std::string pattern = NewFilePattern(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return Failure(pattern, "cannot create");
    const std::string newName(name.data());

    std::string error = FillNewFile(fd, newName, bOldExists ? &old : nullptr, bytes, check);
    if (error.empty() && std::rename(newName.c_str(), target.c_str()) != 0)
        error = Failure(newName, "cannot rename it to " + target);
    if (!error.empty())
    {
        unlink(newName.c_str());
        return error;
    }
    FlushFolder(FolderOfFile(target));
    return {};
}
