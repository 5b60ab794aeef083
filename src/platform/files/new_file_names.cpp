/*
 * Builds the pattern for a new file's name beside its target, and clears leftovers by matching
 * that same shape in the target's folder. Both sides use the same mark and letter count, so
 * changing either constant leaves files named the earlier way unrecognised.
 */
#include "platform/files/new_file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kNewFileMark = ".saving-";
// mkstemp replaces these six letters with letters and digits.
constexpr std::string_view kRandomLetters = "XXXXXX";

std::string NameOf(const std::string& path)
{
    const size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? path : path.substr(nSlash + 1);
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsNewFileName(std::string_view entry, const std::string& prefix)
{
    // The length test comes first and is exact: for "settings.ini" the prefix has 20 characters,
    // so only 26-character names go on to the letter check.
    if (entry.size() != prefix.size() + kRandomLetters.size() || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : entry.substr(prefix.size()))
    {
        if (!IsLetterOrDigit(c))
            return false;
    }
    return true;
}

bool IsStaleNewFile(const struct stat& entry, time_t now)
{
    // The age test spares a file another process may still be writing: one modified at 1000 counts
    // as stale from 1060 on.
    return S_ISREG(entry.st_mode) && entry.st_nlink == 1 && entry.st_uid == geteuid() &&
           entry.st_mtime + kStaleNewFileSeconds <= now;
}

}  // namespace

std::string FolderOfFile(const std::string& path)
{
    const size_t nSlash = path.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    // A slash at index 0 is kept, as cutting there would leave an empty path.
    return nSlash == 0 ? "/" : path.substr(0, nSlash);
}

std::string NewFilePattern(const std::string& target)
{
    return target + std::string(kNewFileMark) + std::string(kRandomLetters);
}

void RemoveStaleNewFiles(const std::string& target)
{
    DIR* pFolder = opendir(FolderOfFile(target).c_str());
    if (!pFolder)
        return;
    const std::string prefix = NameOf(target) + std::string(kNewFileMark);
    const time_t now = time(nullptr);
    while (const dirent* pEntry = readdir(pFolder))
    {
        if (!IsNewFileName(pEntry->d_name, prefix))
            continue;
        // Looked at by its own name, a link never followed.
        struct stat entry = {};
        // Lookup and removal both go through the open folder's descriptor, so they act in the same
        // folder even if its path is renamed meanwhile.
        if (fstatat(dirfd(pFolder), pEntry->d_name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && IsStaleNewFile(entry, now))
            unlinkat(dirfd(pFolder), pEntry->d_name, 0);
    }
    closedir(pFolder);
}
