#include "platform/files/regular_file.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads grow the buffer by at least this much, so that a file whose size the
// file system reports as 0 (those under /proc) still reads in few calls.
constexpr size_t kReadChunkBytes = 64 * 1024;

class FileDescriptor
{
public:
    explicit FileDescriptor(int nDescriptor) : m_nDescriptor(nDescriptor) {}
    ~FileDescriptor()
    {
        if (m_nDescriptor >= 0)
            close(m_nDescriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return m_nDescriptor >= 0; }
    int Get() const { return m_nDescriptor; }

private:
    int m_nDescriptor;
};

// What the entry is, in the words of a refusal; null for a regular file.
const char* KindOfEntry(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISSOCK(mode))
        return "a socket";
    return "an entry of unknown kind";
}

FileReadStatus Failure(FileReadError error, std::string reason)
{
    return FileReadStatus{error, std::move(reason)};
}

FileReadStatus NotRegular(const char* szKind)
{
    return Failure(FileReadError::NotRegular, std::string(szKind) + ", not a regular file");
}

FileReadStatus TooLarge(size_t nMaxBytes)
{
    return Failure(FileReadError::TooLarge, "larger than " + std::to_string(nMaxBytes) + " bytes, not read");
}

FileReadStatus OpenFailure(const std::string& path, int nError)
{
    // "Too many levels of symbolic links" hides that the name leads nowhere.
    if (nError == ELOOP)
        return NotRegular("a loop of symbolic links");
    // A socket cannot be opened at all (ENXIO); saying what the entry is tells
    // more than the error does. The entry is only looked at, never read.
    struct stat entry;
    if (stat(path.c_str(), &entry) == 0)
    {
        if (const char* szKind = KindOfEntry(entry.st_mode))
            return NotRegular(szKind);
    }
    return Failure(nError == ENOENT ? FileReadError::Missing : FileReadError::CannotOpen,
                   std::string("cannot open: ") + std::strerror(nError));
}

// Reads to the end, or until one byte more than the limit shows that the file
// is too large: a file that grows while it is read costs no more than that.
FileReadStatus ReadBounded(int nDescriptor, size_t nMaxBytes, size_t nSizeHint, std::string* pContents)
{
    std::string& bytes = *pContents;
    bytes.resize(std::min(nSizeHint, nMaxBytes) + 1);
    size_t nHave = 0;
    while (nHave <= nMaxBytes)
    {
        if (nHave == bytes.size())
            bytes.resize(std::min(nMaxBytes + 1, nHave + std::max(nHave, kReadChunkBytes)));
        const ssize_t nRead = read(nDescriptor, bytes.data() + nHave, bytes.size() - nHave);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
        {
            const int nError = errno;
            bytes.clear();
            return Failure(FileReadError::CannotRead, std::string("cannot read: ") + std::strerror(nError));
        }
        if (nRead == 0)
            break;
        nHave += static_cast<size_t>(nRead);
    }
    if (nHave > nMaxBytes)
    {
        bytes.clear();
        return TooLarge(nMaxBytes);
    }
    bytes.resize(nHave);
    return FileReadStatus{};
}

}  // namespace

FileReadStatus ReadRegularFile(const std::string& path, size_t nMaxBytes, std::string* pContents)
{
    assert(nMaxBytes < SIZE_MAX && "the limit needs room for the one byte that tells a file too large");
    pContents->clear();
    // O_NONBLOCK: opening a FIFO that has no writer, or a device, returns at
    // once instead of waiting. O_NOCTTY: a terminal named here never becomes the
    // program's controlling terminal.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return OpenFailure(path, errno);
    struct stat entry;
    if (fstat(file.Get(), &entry) != 0)
        return Failure(FileReadError::CannotRead, std::string("cannot read: ") + std::strerror(errno));
    if (const char* szKind = KindOfEntry(entry.st_mode))
        return NotRegular(szKind);
    const size_t nSize = static_cast<size_t>(entry.st_size);
    if (nSize > nMaxBytes)
        return TooLarge(nMaxBytes);
    // A regular file is read as any other: the flag only had to get the entry
    // past open.
    const int nFlags = fcntl(file.Get(), F_GETFL);
    if (nFlags < 0 || fcntl(file.Get(), F_SETFL, nFlags & ~O_NONBLOCK) != 0)
        return Failure(FileReadError::CannotRead, std::string("cannot read: ") + std::strerror(errno));
    return ReadBounded(file.Get(), nMaxBytes, nSize, pContents);
}
