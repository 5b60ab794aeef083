// GlobalMemoryStatusEx for the address space: on Linux a process's virtual
// address space is bounded by RLIMIT_AS (ulimit -v), and what it has mapped is
// the first field of /proc/self/statm. Only the fields of the address space are
// filled; the program asks for nothing else.
#pragma once

#include "platform/win32/win32_types.h"

typedef uint64_t DWORDLONG;

struct MEMORYSTATUSEX
{
    DWORD dwLength;             // sizeof(MEMORYSTATUSEX), set by the caller
    DWORDLONG ullTotalVirtual;  // the address-space limit; the whole 47-bit user space without one
    DWORDLONG ullAvailVirtual;  // the limit less what the process has mapped now
};

// FALSE, the fields left as they were, when dwLength is not the structure's
// size or /proc/self/statm cannot be read.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* pStatus);
