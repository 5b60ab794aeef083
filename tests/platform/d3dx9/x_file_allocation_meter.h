// Measures the heap a piece of code takes at its peak. The test program's
// operator new counts every block, so a test can bound what a loader allocates
// for a file by the file's size.
#pragma once

#include <cstddef>

class AllocationMeter
{
public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // The most bytes allocated at once since the meter started, above what was
    // allocated when it started.
    size_t PeakBytes() const;

private:
    size_t m_startBytes;
};
