// DXUTFindDXSDKMediaFileCch: finds a media file given relative to the program.
// Backslashes in the name are folder separators. The search tries the working
// directory, the executable's folder, and up to two parents of each, then the
// folder an installed program's files go to, share/NAME beside its bin folder,
// then the source tree of a program run from its build tree.
#pragma once

#include "platform/win32/win32_types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Writes the path found (or, when nothing matches, the name as given) to
// pDestPath and returns S_OK, DXUTERR_MEDIANOTFOUND, or E_INVALIDARG for a null
// argument or a result longer than cchDest - 1 characters (the buffer then
// holds an empty string).
HRESULT DXUTFindDXSDKMediaFileCch(WCHAR* pDestPath, int cchDest, LPCWSTR pFilename);

// The search itself: the first of root/name that exists and is not a folder (a
// FIFO or a device is found, for its loader to refuse), written as the root is
// written (an empty root gives the name itself).
std::optional<std::filesystem::path> FindMediaFileUnder(const std::filesystem::path& name,
                                                        const std::vector<std::filesystem::path>& roots);

// Every root/name of a search that found nothing, made absolute and joined by
// ", ", for a message that names the paths tried.
std::string ListSearchedPaths(const std::filesystem::path& name, const std::vector<std::filesystem::path>& roots);

// The folders searched, in order: "", "..", "../..", then
// ExecutableSearchRoots().
std::vector<std::filesystem::path> MediaSearchRoots();

// The folders that belong to the executable, in order: its own, its two
// parents, and share/NAME in its parent, where an installed program (bin/NAME)
// finds its files; last, for a program in the build tree it was built in, the
// source tree, when none of these nor the working directory and its two
// parents holds a Data folder. Empty when the executable cannot be found.
std::vector<std::filesystem::path> ExecutableSearchRoots();
