// /dev/full, the device whose every write fails with ENOSPC: a full disk for
// a test to write to. It is written to as it is, through a symbolic link at
// most, and never removed or replaced.
#pragma once

#include <string>
#include <sys/stat.h>

constexpr const char* kFullDevice = "/dev/full";

// Whether the path names a character device; a test that finds /dev/full is
// not one skips rather than write to whatever file has taken its name.
inline bool IsCharacterDevice(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}
