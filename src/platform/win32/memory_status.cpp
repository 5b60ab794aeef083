/*
 * Reports address space in bytes, taking the pages mapped now from the smaller of the soft limit
 * and the user half. The mapped size is read before any field is written, so failure leaves the
 * structure unchanged.
 */
#include "platform/win32/memory_status.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The user half of x86-64's address space, 128 TiB: what a process without a
// limit can map at most.
constexpr DWORDLONG kUserAddressSpace = DWORDLONG(1) << 47;

bool MappedBytes(DWORDLONG* pBytes)
{
    std::FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (!pFile)
        return false;
    unsigned long long nPages = 0;
    const bool bRead = std::fscanf(pFile, "%llu", &nPages) == 1;
    std::fclose(pFile);
    // sysconf returns -1 on failure, which the unsigned cast below would turn into a huge size.
    const long nPageBytes = sysconf(_SC_PAGESIZE);
    if (!bRead || nPageBytes <= 0)
        return false;
    *pBytes = DWORDLONG(nPages) * DWORDLONG(nPageBytes);
    return true;
}

}  // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* pStatus)
{
    DWORDLONG nMapped = 0;
    if (!pStatus || pStatus->dwLength != sizeof(MEMORYSTATUSEX) || !MappedBytes(&nMapped))
        return FALSE;
    rlimit limit = {};
    DWORDLONG nTotal = kUserAddressSpace;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < nTotal)
        nTotal = DWORDLONG(limit.rlim_cur);
    pStatus->ullTotalVirtual = nTotal;
    // A limit lowered after mapping can be below the mapped size, where unsigned subtraction would
    // wrap.
    pStatus->ullAvailVirtual = nMapped < nTotal ? nTotal - nMapped : 0;
    return TRUE;
}
