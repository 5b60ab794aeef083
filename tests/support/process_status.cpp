/*
 * Scans the kernel's status text line by line for one field and returns its number.
 */
#include "process_status.h"

#include <cstdlib>
#include <fstream>
#include <string>

long ProcessStatusKiB(const char* szField)
{
    std::ifstream status("/proc/self/status");
    // The colon keeps a name from matching a longer one.
    const std::string field = std::string(szField) + ":";
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
}
