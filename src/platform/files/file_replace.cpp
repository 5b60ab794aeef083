#include "platform/files/file_replace.h"

#include "platform/files/new_file_names.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMaxLinksFollowed = 40;
// Names tried for the new file before giving up: each is six random letters
// and digits, so a clash is already rare.
constexpr int kNewNameAttempts = 100;

// Names the file and the step, with the reason errno gives.
std::string Failure(const std::string& name, const std::string& what)
{
    return name + ": " + what + ": " + std::strerror(errno);
}

std::string ModeText(mode_t mode)
{
    char szMode[8];
    std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(mode & 07777));
    return szMode;
}

// "ann (1000)", or the number alone for a user the system does not name.
std::string UserText(uid_t uid)
{
    passwd entry = {};
    passwd* pFound = nullptr;
    char szBuffer[1024];
    const std::string number = "(" + std::to_string(uid) + ")";
    if (getpwuid_r(uid, &entry, szBuffer, sizeof szBuffer, &pFound) == 0 && pFound)
        return std::string(pFound->pw_name) + " " + number;
    return "user " + number;
}

std::string OtherOwnerRefusal(const std::string& path, const char* szWhat, uid_t owner)
{
    return path + ": " + szWhat + " belongs to " + UserText(owner) + ", and the program runs as " +
           UserText(geteuid()) + ": another user's file is not replaced";
}

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// The entry a replace writes, and what was found there.
struct Target
{
    std::string path;
    bool bExists = false;
    struct stat old = {};
    std::string refusal;  // why it may not be replaced; empty when it may
};

// Where a link at linkPath leads: its text, taken from the link's folder when
// it is relative.
bool ReadLinkTarget(const std::string& linkPath, std::string* pNext)
{
    char szText[PATH_MAX];
    const ssize_t nLength = readlink(linkPath.c_str(), szText, sizeof szText - 1);
    if (nLength < 0)
        return false;
    const std::string text(szText, static_cast<size_t>(nLength));
    *pNext = text.front() == '/' ? text : FolderOfFile(linkPath) + "/" + text;
    return true;
}

// Follows the symbolic links at path one at a time, so that each link's owner
// can be judged, to the file at their end (which need not exist yet).
Target FollowLinks(const std::string& path, bool bOwnLinksOnly)
{
    Target target;
    target.path = path;
    for (int nFollowed = 0;; ++nFollowed)
    {
        struct stat entry = {};
        if (lstat(target.path.c_str(), &entry) != 0)
        {
            if (errno != ENOENT)
                target.refusal = Failure(target.path, "cannot look at it");
            return target;
        }
        if (!S_ISLNK(entry.st_mode))
        {
            target.bExists = true;
            target.old = entry;
            return target;
        }
        if (bOwnLinksOnly && entry.st_uid != geteuid())
        {
            target.refusal = OtherOwnerRefusal(target.path, "the symbolic link", entry.st_uid);
            return target;
        }
        errno = ELOOP;
        if (nFollowed == kMaxLinksFollowed || !ReadLinkTarget(target.path, &target.path))
        {
            target.refusal = Failure(target.path, "cannot follow the symbolic link");
            return target;
        }
    }
}

// The entry at path itself, a link never followed.
Target EntryAt(const std::string& path, ReplaceTarget kind)
{
    Target target;
    target.path = path;
    if (lstat(path.c_str(), &target.old) != 0)
    {
        if (errno != ENOENT)
            target.refusal = Failure(path, "cannot look at it");
        return target;
    }
    target.bExists = true;
    errno = EEXIST;
    if (kind == ReplaceTarget::FreeName)
        target.refusal = Failure(path, "cannot take the name");
    else if (S_ISLNK(target.old.st_mode))
        target.refusal = path + ": a symbolic link, which is not followed: not replaced";
    return target;
}

// Why the old file may not be replaced; empty when it may.
std::string RefusalToReplace(const std::string& path, const struct stat& old, bool bOwnFilesOnly)
{
    if (!S_ISREG(old.st_mode))
        return path + ": " + KindOf(old.st_mode) + ", not a regular file: not replaced";
    // Checked by the mode itself, since root may write any file: a file made
    // read-only on purpose stays so.
    if ((old.st_mode & 0222) == 0)
        return path + ": the file is read-only (mode " + ModeText(old.st_mode) + ")";
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return Failure(path, "cannot write");
    if (old.st_nlink > 1)
        return path + ": the file has " + std::to_string(old.st_nlink) +
               " hard links, and a new file in its place would part it from the others";
    if (bOwnFilesOnly && old.st_uid != geteuid())
        return OtherOwnerRefusal(path, "the file", old.st_uid);
    return {};
}

Target FindTarget(const std::string& path, const ReplaceRules& rules)
{
    Target target =
        rules.target == ReplaceTarget::NamedFile ? FollowLinks(path, rules.bOwnFilesOnly) : EntryAt(path, rules.target);
    if (target.refusal.empty() && target.bExists)
        target.refusal = RefusalToReplace(target.path, target.old, rules.bOwnFilesOnly);
    return target;
}

bool WriteAll(int fd, std::string_view bytes)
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

// Opens a new file under the pattern, its X's made random letters and digits:
// as mkstemp does, but of mode 0666 under the umask, as any new file of the
// user's is. O_NOFOLLOW and O_EXCL: a link planted under the name is never
// written through.
int CreateNewFile(const std::string& pattern, std::string* pName)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    const size_t nRandomAt = pattern.rfind("XXXXXX");
    for (int nAttempt = 0; nAttempt < kNewNameAttempts; ++nAttempt)
    {
        *pName = pattern;
        for (size_t i = nRandomAt; i < pattern.size(); ++i)
            (*pName)[i] = kLetters[pick(device)];
        const int fd = open(pName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the target's name; under FreeName only while no entry has
// it. A file system without the kernel's no-replace rename gets the same from
// a hard link, which fails where the name is taken.
bool MoveIntoPlace(const std::string& newName, const std::string& target, ReplaceTarget kind)
{
    if (kind != ReplaceTarget::FreeName)
        return std::rename(newName.c_str(), target.c_str()) == 0;
    if (renameat2(AT_FDCWD, newName.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(newName.c_str(), target.c_str()) != 0)
        return false;
    unlink(newName.c_str());
    return true;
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

bool MayReplaceFile(const std::string& path, const ReplaceRules& rules)
{
    const Target target = FindTarget(path, rules);
    return target.bExists && target.refusal.empty();
}

std::string FileReplacement::Begin(const std::string& path, const ReplaceRules& rules)
{
    Abandon();
    const Target target = FindTarget(path, rules);
    if (!target.refusal.empty())
        return target.refusal;
    RemoveStaleNewFiles(target.path);
    const std::string pattern = NewFilePattern(target.path);
    m_nFile = CreateNewFile(pattern, &m_NewPath);
    if (m_nFile < 0)
        return Failure(pattern, "cannot create");
    m_Target = target.path;
    m_Rules = rules;
    m_bOldExists = target.bExists;
    m_Old = target.old;
    return {};
}

std::string FileReplacement::Commit()
{
    std::string error;
    if (m_Rules.check)
        error = m_Rules.check(m_NewPath);
    if (error.empty() && m_bOldExists && !TakeOwnerAndMode(m_nFile, m_Old))
        error = Failure(m_NewPath, "cannot set its owner and permissions");
    else if (error.empty() && fsync(m_nFile) != 0)
        error = Failure(m_NewPath, "cannot flush to the disk");
    if (close(m_nFile) != 0 && error.empty())
        error = Failure(m_NewPath, "cannot close");
    m_nFile = -1;
    if (error.empty() && !MoveIntoPlace(m_NewPath, m_Target, m_Rules.target))
        error = Failure(m_NewPath, "cannot rename it to " + m_Target);
    if (!error.empty())
    {
        unlink(m_NewPath.c_str());
        return error;
    }
    FlushFolder(FolderOfFile(m_Target));
    return {};
}

void FileReplacement::Abandon()
{
    if (m_nFile < 0)
        return;
    close(m_nFile);
    unlink(m_NewPath.c_str());
    m_nFile = -1;
}

std::string ReplaceFileContents(const std::string& path, std::string_view bytes, const ReplaceRules& rules)
{
    FileReplacement replacement;
    const std::string error = replacement.Begin(path, rules);
    if (!error.empty())
        return error;
    if (!WriteAll(replacement.Descriptor(), bytes))
        return Failure(replacement.NewPath(), "cannot write");
    return replacement.Commit();
}
