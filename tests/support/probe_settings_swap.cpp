/*
 * Strips the swap option from the argument list, remembers its frame number and source path, and
 * renames that source once the count of presents reaches the number.
 */
#include "probe_settings_swap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kOptionPrefix = "-settingsafterframe:";

// Frame 0: no swap asked for.
int s_nSwapAfterFrame = 0;
std::string s_SwapSource;
int s_nPresented = 0;

void ParseOption(const char* szValue)
{
    const char* szEquals = std::strchr(szValue, '=');
    // The number ends at the equals sign: "3=a.ini" gives frame 3 and source a.ini.
    s_nSwapAfterFrame = szEquals ? std::atoi(szValue) : 0;
    if (szEquals)
        s_SwapSource = szEquals + 1;
    else
        std::fprintf(stderr, "%s%s: expected N=FILE\n", kOptionPrefix, szValue);
}

}  // namespace

void TakeSettingsSwapOption(int* pArgc, char** argv)
{
    const size_t nPrefix = std::strlen(kOptionPrefix);
    int nKept = 0;
    for (int i = 0; i < *pArgc; ++i)
    {
        if (std::strncmp(argv[i], kOptionPrefix, nPrefix) == 0)
            ParseOption(argv[i] + nPrefix);
        else
            argv[nKept++] = argv[i];
    }
    *pArgc = nKept;
    argv[nKept] = nullptr;
}

void SwapSettingsAtPresent()
{
    // Counting starts at 1, so the default 0 matches no present.
    if (++s_nPresented != s_nSwapAfterFrame)
        return;
    if (std::rename(s_SwapSource.c_str(), "settings.ini") != 0)
        std::perror(("probe: " + s_SwapSource + " to settings.ini").c_str());
}
