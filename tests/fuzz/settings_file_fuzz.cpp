// Feeds arbitrary bytes to the settings reader as settings.ini. Whatever the
// bytes, the load must end, and a value read back must be one a 32-bit
// conversion can give; a file over the size limit must not load.
#include "config/SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The reader opens settings.ini in the working directory: each fuzzing
// process works in a folder of its own.
void EnterScratchFolder()
{
    static bool s_bEntered = false;
    if (s_bEntered)
        return;
    char szTemplate[] = "/tmp/veloran-settings-fuzz-XXXXXX";
    Require(mkdtemp(szTemplate) != nullptr);
    Require(chdir(szTemplate) == 0);
    s_bEntered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();
    FILE* pFile = std::fopen("settings.ini", "wb");
    Require(pFile != nullptr);
    Require(std::fwrite(data, 1, size, pFile) == size);
    Require(std::fclose(pFile) == 0);

    SettingsFile settings;
    const bool bLoaded = settings.Load();
    if (size > SettingsFile::kMaxFileBytes)
        Require(!bLoaded);
    // Reading any key is safe, loaded or not.
    const int32_t nAgents = settings.GetInt("NumAgents");
    const int32_t nGroup = settings.GetInt("GroupSize");
    if (!bLoaded && size > SettingsFile::kMaxFileBytes)
        Require(nAgents == 0 && nGroup == 0);
    return 0;
}
