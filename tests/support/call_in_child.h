// Runs a call that a fault could make block forever (a read of a FIFO, a
// device) in a child process of its own, so that such a hang fails the test
// instead of stopping the whole suite.
#pragma once

#include <functional>
#include <string>

struct ChildCall
{
    bool bHung = false;    // killed after the time limit
    int nExitStatus = -1;  // what the call returned, when it finished
    std::string err;       // what it wrote to stderr
};

// Calls call() in a forked child with stderr gathered, and kills the child when
// it has not finished after nTimeoutSeconds.
ChildCall CallInChild(const std::function<int()>& call, int nTimeoutSeconds = 10);
