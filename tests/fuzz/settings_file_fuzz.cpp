// Feeds arbitrary bytes to the settings reader as a settings file. Whatever the
// bytes, the load must end, and a value read back must be one a 32-bit
// conversion can give; a file over the size limit must not load.
#include "config/SettingsFile.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The reader takes a path: the bytes go into one file in this process's
// memory, read through its /proc/self/fd path. No run, not even one a finding
// cuts short, leaves a file or a folder behind, and the working folder stays
// the fuzzer's.
struct MemoryFile
{
    int nFile;
    std::string path;
};

const MemoryFile& TheMemoryFile()
{
    static const MemoryFile s_File = [] {
        const int nFile = memfd_create("settings.ini", MFD_CLOEXEC);
        Require(nFile >= 0);
        return MemoryFile{nFile, "/proc/self/fd/" + std::to_string(nFile)};
    }();
    return s_File;
}

void FillMemoryFile(const uint8_t* data, size_t size)
{
    const int nFile = TheMemoryFile().nFile;
    Require(ftruncate(nFile, 0) == 0);
    for (size_t nDone = 0; nDone < size;)
    {
        const ssize_t nWritten = pwrite(nFile, data + nDone, size - nDone, static_cast<off_t>(nDone));
        Require(nWritten > 0);
        nDone += static_cast<size_t>(nWritten);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FillMemoryFile(data, size);
    SettingsFile settings;
    std::string problem;
    const bool bLoaded = settings.Load(TheMemoryFile().path, &problem);
    // The file is there, so a refusal always says why.
    Require(bLoaded || !problem.empty());
    if (size > SettingsFile::kMaxFileBytes)
        Require(!bLoaded);
    // Reading any key is safe, loaded or not.
    const int32_t nAgents = settings.GetInt("NumAgents");
    const int32_t nGroup = settings.GetInt("GroupSize");
    if (!bLoaded && size > SettingsFile::kMaxFileBytes)
        Require(nAgents == 0 && nGroup == 0);
    return 0;
}
