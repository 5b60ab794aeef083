// Runs the real program (or a probe build of it) headless as a child process
// in a scratch folder of its own, under limits.
#pragma once

#include "child_process.h"

#include <string>
#include <vector>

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

// The user's own files of a run in the folder: its HOME is the folder's home/
// and XDG_CONFIG_HOME is unset, so the program keeps them in
// FOLDER/home/.config/veloran and never meets the real user's.
std::string ScratchHome(const ScratchFolder& folder);
// That folder relative to the scratch folder, for its File, WriteFile and ReadFile.
constexpr const char* kScratchUserFolder = "home/.config/veloran";
// Gives the command the home folder: HOME set to it, XDG_CONFIG_HOME unset.
void UseHome(const std::string& home, ChildCommand* pCommand);

// `PROGRAM -headless -noerrormsgboxes ARGS`, run in the folder with no display
// in its environment, whatever the test's own, and with the folder's scratch
// home. RunProgram runs veloran itself.
ChildCommand ProgramCommand(const std::string& program, const ScratchFolder& folder,
                            const std::vector<std::string>& arguments);
ChildRun RunProgramAt(const std::string& program, const ScratchFolder& folder,
                      const std::vector<std::string>& arguments, const RunLimits& limits = {});
ChildRun RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                    const RunLimits& limits = {});

// True when this build carries AddressSanitizer, which needs far more address
// space than any ulimit -v a test would set.
bool IsSanitizedBuild();
