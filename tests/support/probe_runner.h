// Runs the probe program as a subprocess and gathers what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProbeRun
{
    int nExitStatus = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines;  // stdout, one entry per line
};

// Runs a shell command, gathering its exit status, stdout and stderr.
ProbeRun RunCommand(const std::string& command);

// Runs `env environment probe arguments` in a fresh temporary directory; the prefix
// holds environment settings (e.g. "PROBE_LEAK=1"). Headless runs add
// -headless themselves.
ProbeRun RunProbe(const std::string& environment, const std::string& arguments);

// Index of the first line at or after nFrom that starts with the text; -1 if none.
int FindLine(const ProbeRun& run, const std::string& start, int nFrom = 0);
int CountLines(const ProbeRun& run, const std::string& start);

std::string TemporaryPath(const std::string& name);
