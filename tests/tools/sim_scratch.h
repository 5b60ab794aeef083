// A scratch folder of a test's own with a small settings.ini, the runs of
// veloran-sim in it, and the reading of what the runs write.
#pragma once

#include "child_process.h"

#include <string>
#include <vector>

class SimScratch
{
public:
    // A settings file of nAgents agents in groups of five, then the lines given.
    explicit SimScratch(int nAgents = 60, const std::string& moreSettings = "");
    ~SimScratch();
    SimScratch(const SimScratch&) = delete;
    SimScratch& operator=(const SimScratch&) = delete;

    const std::string& Folder() const { return m_Folder; }
    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    ChildCommand Command(const std::vector<std::string>& arguments) const;
    ChildRun Run(const std::vector<std::string>& arguments) const;

private:
    std::string m_Folder;
};

std::string ReadWholeFile(const std::string& path);
std::vector<std::string> SplitText(const std::string& text, char cSeparator);
