// Replacing a file's contents so that its path names, at every moment, either
// the whole old file or the whole new one: a crash, a full disk or a failed
// write part way leaves the old file as it was.
#pragma once

#include <functional>
#include <string>

// Looks at the new file, whole and under its own name, before it takes the old
// one's place: an empty text when it may, otherwise what is wrong with it.
using NewFileCheck = std::function<std::string(const std::string& newPath)>;

// Writes the bytes to a new file beside the one at path (the file a symbolic
// link names, when path is one), passes it through the check when one is
// given, flushes it to the disk with the old file's permissions, owner and
// group (the owner and group as far as this user may give them), and renames
// it over the old one. New files that an interrupted replace left beside it
// go first (new_file_names.h).
//
// A file that its mode makes read-only, that this user may not write, or that
// has more than one hard link is not replaced: a new file would make it
// writable, or part it from its other names.
//
// Returns an empty text on success; otherwise the new file is removed, the old
// one is untouched, and the text names the file and what failed, e.g.
// "settings.ini.saving-k3XhQ2: cannot write: File too large" or
// "settings.ini: the file is read-only (mode 0444)".
std::string ReplaceFileContents(const std::string& path, const std::string& bytes, const NewFileCheck& check = {});

// Whether the file at path is there and ReplaceFileContents would replace it:
// not read-only by its mode, writable by this user, of one hard link.
bool MayReplaceFile(const std::string& path);
