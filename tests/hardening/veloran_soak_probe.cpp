// The program itself, through the platform's entry, followed by the memory the
// process holds when the loop has ended: the flock, the device and every
// resource of the last frame are still alive then, since the framework
// releases them only at process exit. Two runs that differ only in their
// number of frames differ in these figures by what the extra frames kept.
#include "platform/win32/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

long StatusKiB(const char* szField)
{
    std::ifstream status("/proc/self/status");
    const std::string field = std::string(szField) + ":";
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nExitCode = RunWinMain(argc, argv);
    const struct mallinfo2 heap = mallinfo2();
    std::printf("resident_kib=%ld\n", StatusKiB("VmRSS"));
    std::printf("heap_in_use_kib=%zu\n", (heap.uordblks + heap.hblkhd) / 1024);
    std::fflush(stdout);
    return nExitCode;
}
