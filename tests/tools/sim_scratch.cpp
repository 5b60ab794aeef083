/*
 * Makes a temporary folder with a settings.ini, runs the simulator with that folder as its working
 * folder, and deletes it all when the object goes, so files must be read back before then.
 */
#include "sim_scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

SimScratch::SimScratch(int nAgents, const std::string& moreSettings)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veloran-sim-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, hence the writable string.
    m_Folder = mkdtemp(pattern.data());
    // The unnamed stream closes at the end of this statement, so the settings are on disk before a
    // run starts.
    std::ofstream(Path("settings.ini")) << "NumAgents " << nAgents << "\nGroupSize 5\nThreads 2\n" << moreSettings;
}

SimScratch::~SimScratch()
{
    std::error_code error;
    // The error_code overload reports failure without throwing out of the destructor.
    std::filesystem::remove_all(m_Folder, error);
}

ChildCommand SimScratch::Command(const std::vector<std::string>& arguments) const
{
    ChildCommand command;
    command.arguments = {VELORAN_SIM_PATH};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.folder = m_Folder;
    return command;
}

ChildRun SimScratch::Run(const std::vector<std::string>& arguments) const
{
    return RunChild(Command(arguments));
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitText(const std::string& text, char cSeparator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    // A separator at the very end adds no empty part, but one in the middle does: "a,,b," gives
    // "a", "" and "b".
    while (std::getline(stream, part, cSeparator))
        parts.push_back(part);
    return parts;
}
