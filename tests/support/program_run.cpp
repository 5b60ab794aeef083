/*
 * Builds a scratch folder with the program's data, composes a command line and environment that
 * point into it, and runs the result as a child process. RunProgram passes the built binary to
 * RunProgramAt, which lets ProgramCommand fill in the command and hands it to RunChild. The folder
 * must outlive the run, since the child's working directory and home both lie in it.
 */
#include "program_run.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    // The process id separates concurrent test processes, and the atomic counter separates folders
    // within one process.
    static std::atomic<int> s_nFolders{0};
    m_Path =
        (fs::temp_directory_path() / ("veloran_run_" + std::to_string(getpid()) + "_" + std::to_string(++s_nFolders)))
            .string();
    // Process ids are reused, so a folder left by an earlier run may bear the same name.
    fs::remove_all(m_Path);
    fs::create_directories(m_Path);
    fs::copy(SourcePath("Data"), m_Path + "/Data", fs::copy_options::recursive);
    fs::copy_file(SourcePath("settings.ini"), m_Path + "/settings.ini");
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor ends the process.
    std::error_code error;
    fs::remove_all(m_Path, error);
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    std::ofstream file(File(relative), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("could not write " + File(relative));
}

std::string ScratchFolder::ReadFile(const std::string& relative) const
{
    return ReadWhole(File(relative));
}

std::string SourcePath(const std::string& relative)
{
    return std::string(VELORAN_SOURCE_DIR) + "/" + relative;
}

std::string ProgramPath()
{
    return VELORAN_PROGRAM_PATH;
}

std::string ScratchHome(const ScratchFolder& folder)
{
    return folder.File("home");
}

void UseHome(const std::string& home, ChildCommand* pCommand)
{
    pCommand->set.push_back("HOME=" + home);
    pCommand->unset.push_back("XDG_CONFIG_HOME");
}

ChildCommand ProgramCommand(const std::string& program, const ScratchFolder& folder,
                            const std::vector<std::string>& arguments)
{
    ChildCommand command;
    command.arguments = {program, "-headless", "-noerrormsgboxes"};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.folder = folder.Path();
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    UseHome(ScratchHome(folder), &command);
    return command;
}

ChildRun RunProgramAt(const std::string& program, const ScratchFolder& folder,
                      const std::vector<std::string>& arguments, const RunLimits& limits)
{
    return RunChild(ProgramCommand(program, folder, arguments), limits);
}

ChildRun RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments, const RunLimits& limits)
{
    return RunProgramAt(ProgramPath(), folder, arguments, limits);
}

// The inner test is nested because a preprocessor without __has_feature could not parse its call
// syntax.
bool IsSanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
