// Reading the files that the D3DX loaders take, named by wide paths in which a
// backslash separates folders.
#pragma once

#include "platform/win32/win32_types.h"

#include <string>

// The UTF-8 path with every backslash turned into a slash.
std::string PathFromWide(LPCWSTR pPath);

// Reads the whole regular file (ReadRegularFile). Fails, with the reason in
// *pReason, when it cannot be opened or read, is not a regular file (at once,
// never waiting on a FIFO or a device) or holds more than nMaxBytes (so that no
// size is ever taken on trust from a damaged file system entry).
HRESULT ReadWholeFile(const std::string& path, size_t nMaxBytes, std::string* pContents, std::string* pReason);
