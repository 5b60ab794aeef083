// Replacing a file's contents so that its path names, at every moment, either
// the whole old file or the whole new one: a crash, a full disk or a failed
// write part way leaves the old file as it was.
#pragma once

#include <string>

// Writes the bytes to a new file beside the one at path (the file a symbolic
// link names, when path is one), flushes it to the disk with the old file's
// permissions, and renames it over the old one. Returns an empty text on
// success; otherwise the new file is removed, the old one is untouched, and
// the text names the file and what failed, e.g.
// "settings.ini.k3XhQ2: File too large".
std::string ReplaceFileContents(const std::string& path, const std::string& bytes);
