// Runs the real program headless as a child process in a scratch folder of its
// own, under limits, and gathers what it did: exit status or killing signal,
// output, peak resident memory and wall time.
#pragma once

#include <string>
#include <vector>

struct RunLimits
{
    long nAddressSpaceMiB = 0;  // RLIMIT_AS of the child (ulimit -v); 0 leaves it alone
    int nTimeoutSeconds = 120;  // the child is killed after this and the run counts as hung
};

struct ProgramRun
{
    int nExitStatus = -1;  // -1 when the child did not exit by itself
    int nSignal = 0;       // the signal that ended the child, 0 when it exited
    bool bTimedOut = false;
    long nMaxResidentKiB = 0;
    double dSeconds = 0.0;
    std::string out;
    std::string err;

    // A one-line account of how the run ended, for failure messages.
    std::string Describe() const;
};

// A fresh folder holding a copy of the program's Data folder and settings.ini,
// removed with everything in it when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& relative) const { return m_Path + "/" + relative; }
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::string m_Path;
};

// The program's own source folder (Data/, settings.ini) and binary.
std::string SourcePath(const std::string& relative);
std::string ProgramPath();

// Runs `PROGRAM -headless -noerrormsgboxes ARGS` in the folder with DISPLAY
// unset; stdout and stderr go to files there. RunProgram runs veloran itself.
ProgramRun RunProgramAt(const std::string& program, const ScratchFolder& folder,
                        const std::vector<std::string>& arguments, const RunLimits& limits = {});
ProgramRun RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                      const RunLimits& limits = {});

// True when this build carries AddressSanitizer, which needs far more address
// space than any ulimit -v a test would set.
bool IsSanitizedBuild();
