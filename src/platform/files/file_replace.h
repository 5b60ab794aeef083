// Replacing a file's contents so that its path names, at every moment, either
// the whole old file or the whole new one: a crash, a full disk or a failed
// write part way leaves the old file as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// Looks at the new file, whole and under its own name, before it takes the old
// one's place: an empty text when it may, otherwise what is wrong with it.
using NewFileCheck = std::function<std::string(const std::string& newPath)>;

// Which entry the new file takes the place of.
enum class ReplaceTarget
{
    // The file at path, or the one a symbolic link at path names: the user
    // named the path, and a link stays a link, now to the new file.
    NamedFile,
    // The entry at path itself, for a name the program made up: a symbolic
    // link found there is refused, never followed, as is anything else that is
    // not a regular file.
    OwnName,
    // A name that nothing has: the new file takes it only while no entry (not
    // even a dangling link) has it, and fails with "File exists" otherwise.
    FreeName,
};

struct ReplaceRules
{
    ReplaceTarget target = ReplaceTarget::NamedFile;
    // Refuses a file that belongs to another user than the one the process runs
    // as, root included, and a file reached through a link of another user's: a
    // planted link must not make a run rewrite someone else's file.
    bool bOwnFilesOnly = false;
    NewFileCheck check;
};

// Writes the bytes to a new file beside the one it replaces (New files that an
// interrupted replace left beside it go first, new_file_names.h), passes it
// through the check when one is given, flushes it to the disk with the old
// file's permissions, owner and group (the owner and group as far as this user
// may give them), and renames it over the old one. Where there is no old file
// the new one is made as open(2) makes a file of mode 0666, the umask applied.
//
// A file that its mode makes read-only, that this user may not write, that has
// more than one hard link, or that is not a regular file (a FIFO, a device, a
// folder) is not replaced: a new file would make it writable, part it from its
// other names, or put a file where the user keeps something else.
//
// Returns an empty text on success; otherwise the new file is removed, the old
// one is untouched, and the text names the file and what failed, e.g.
// "settings.ini.saving-k3XhQ2: cannot write: File too large" or
// "settings.ini: the file is read-only (mode 0444)".
std::string ReplaceFileContents(const std::string& path, std::string_view bytes, const ReplaceRules& rules = {});

// Whether the file at path is there and ReplaceFileContents would replace it
// under the rules: not read-only by its mode, writable by this user, of one hard
// link, a regular file, and this user's where the rules ask.
bool MayReplaceFile(const std::string& path, const ReplaceRules& rules = {});

// A new file beside the one at path for bytes that arrive by other means than
// one buffer (another program writing to the new file's name): Begin makes it
// after the rules' checks, as ReplaceFileContents does, and Commit puts it in
// place whole and on the disk. One never committed is removed, by Abandon or
// when the replacement is destroyed, and the old file stays as it was.
class FileReplacement
{
public:
    FileReplacement() = default;
    ~FileReplacement() { Abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // An empty text when the new file is made, empty and open for writing;
    // otherwise why not, as ReplaceFileContents says it.
    std::string Begin(const std::string& path, const ReplaceRules& rules);
    bool IsBegun() const { return m_nFile >= 0; }
    const std::string& NewPath() const { return m_NewPath; }
    int Descriptor() const { return m_nFile; }
    // Passes the new file through the rules' check, gives it the old file's
    // owner and permissions, flushes it to the disk and renames it over the old
    // one. An empty text on success; otherwise what failed, and the new file is
    // removed.
    std::string Commit();
    void Abandon();

private:
    std::string m_Target;  // the entry the new file takes the place of
    ReplaceRules m_Rules;
    bool m_bOldExists = false;
    struct stat m_Old = {};
    std::string m_NewPath;
    int m_nFile = -1;
};
