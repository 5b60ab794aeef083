// The FarAgents word: each mode by its word in any case, auto when absent, the
// refusal of a word that names none with every word listed, and how each mode
// draws a flock on either side of the auto line on either kind of device.
#include "config/SettingsFile.h"
#include "config/StartupSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct ModeWordCase
{
    const char* szLine;  // the FarAgents line, or none
    FarAgentsMode mode;
};

const ModeWordCase kModeWordCases[] = {
    {"", FarAgentsMode::Auto},
    {"FarAgents meshes\n", FarAgentsMode::Meshes},
    {"FarAgents Points\n", FarAgentsMode::Points},
    {"FarAgents splat\n", FarAgentsMode::Splat},
    {"FarAgents SPLAT\n", FarAgentsMode::Splat},
    {"faragents sPlAt\n", FarAgentsMode::Splat},
    {"FarAgents AUTO\n", FarAgentsMode::Auto},
};

// The settings read from a file of NumAgents 100 and the given line.
std::string ReadWithLine(const std::string& line, StartupSettings* pSettings)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("veloran-far-agents-" + std::to_string(getpid()) + ".ini");
    std::ofstream(path) << "NumAgents 100\n" << line;
    SettingsFile file;
    EXPECT_TRUE(file.Load(path.string()));
    std::filesystem::remove(path);
    return ReadStartupSettings(file, StartupOverrides(), pSettings).StartupText();
}

TEST(FarAgentsWord, EachWordInAnyCaseGivesItsMode)
{
    for (const ModeWordCase& wordCase : kModeWordCases)
    {
        StartupSettings settings;
        settings.farAgents = FarAgentsMode::Meshes;
        EXPECT_EQ(ReadWithLine(wordCase.szLine, &settings), "") << wordCase.szLine;
        EXPECT_EQ(settings.farAgents, wordCase.mode) << wordCase.szLine;
    }
}

TEST(FarAgentsWord, AWordOfNoModeListsEveryWord)
{
    StartupSettings settings;
    for (const char* szWord : {"dots", "splats", "point"})
        EXPECT_EQ(
            ReadWithLine(std::string("FarAgents ") + szWord + "\n", &settings),
            std::string("Must specify FarAgents as meshes, points, splat or auto in the Settings INI file, not \"") +
                szWord + "\". Must exit");
}

struct DrawingCase
{
    FarAgentsMode mode;
    int32_t nAgents;
    bool bSoftware;
    FarAgentsDrawing drawing;
};

const DrawingCase kDrawingCases[] = {
    {FarAgentsMode::Meshes, 1000000, true, FarAgentsDrawing::Meshes},
    {FarAgentsMode::Points, 100, true, FarAgentsDrawing::Points},
    {FarAgentsMode::Points, 1000000, false, FarAgentsDrawing::Points},
    {FarAgentsMode::Splat, 100, false, FarAgentsDrawing::Splat},
    {FarAgentsMode::Splat, 1000000, true, FarAgentsDrawing::Splat},
    {FarAgentsMode::Auto, kAutoPointsAbove, true, FarAgentsDrawing::Meshes},
    {FarAgentsMode::Auto, kAutoPointsAbove, false, FarAgentsDrawing::Meshes},
    {FarAgentsMode::Auto, kAutoPointsAbove + 1, true, FarAgentsDrawing::Splat},
    {FarAgentsMode::Auto, kAutoPointsAbove + 1, false, FarAgentsDrawing::Points},
};

TEST(FarAgentsDrawingOf, EachModeFlockAndDevice)
{
    for (const DrawingCase& drawingCase : kDrawingCases)
        EXPECT_EQ(DrawingOfFarAgents(drawingCase.mode, drawingCase.nAgents, drawingCase.bSoftware), drawingCase.drawing)
            << "mode " << static_cast<int>(drawingCase.mode) << ", " << drawingCase.nAgents << " agents, "
            << (drawingCase.bSoftware ? "software" : "graphics card");
}

}  // namespace
