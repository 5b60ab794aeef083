// Runs the framework's probe program, or a shell command around it, as a child
// process and looks through the lines it wrote.
#pragma once

#include "child_process.h"

#include <string>

// Runs a shell command, gathering its exit status, stdout and stderr.
ChildRun RunCommand(const std::string& command);

// Runs `env environment probe arguments`; the prefix holds environment
// settings (e.g. "PROBE_LEAK=1"). Headless runs add -headless themselves.
ChildRun RunProbe(const std::string& environment, const std::string& arguments);

// Index of the first line of stdout at or after nFrom that starts with the
// text; -1 if none.
int FindLine(const ChildRun& run, const std::string& start, int nFrom = 0);
int CountLines(const ChildRun& run, const std::string& start);

// A path in a folder of this test process's own, removed when it ends.
std::string TemporaryPath(const std::string& name);
