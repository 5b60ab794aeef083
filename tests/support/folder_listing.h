// Everything under a folder as text, so that a test can show that an action
// that failed changed nothing there and left nothing beside what was there.
#pragma once

#include <string>

// Every entry under the folder, one a line in name order, its path relative to
// the folder: a folder as "name/", a symbolic link as "name -> its text" (never
// followed), a regular file as "name: N bytes, hash H" of its bytes, anything
// else (a FIFO, a device) as "name (special)". Two listings are the same when
// no entry was added, removed or changed.
std::string FolderListing(const std::string& folder);
