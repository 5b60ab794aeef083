// The names of the new files that a replace (file_replace.h) writes beside the
// file it replaces, and the clearing away of those an interrupted replace left:
// a process killed between making its new file and renaming it leaves one.
#pragma once

#include <ctime>
#include <string>

// A new file untouched for this long belongs to no replace still under way: a
// replace writes at most the settings file's megabyte and renames it at once.
constexpr time_t kStaleNewFileSeconds = 60;

// The folder that holds the file at path: "." for a bare name, "/" for one at
// the root.
std::string FolderOfFile(const std::string& path);

// The mkstemp pattern of the new file beside target: "settings.ini.saving-XXXXXX".
// The word "saving" sets them apart from a user's own copies such as
// "settings.ini.backup".
std::string NewFilePattern(const std::string& target);

// Removes from target's folder every new file of target's that an earlier
// replace left: named by NewFilePattern, a regular file with one link (never
// what a symbolic link names), owned by this user and not modified for
// kStaleNewFileSeconds. Anything else is left alone, and a failure to remove
// one is no error: the replace goes on without it.
void RemoveStaleNewFiles(const std::string& target);
