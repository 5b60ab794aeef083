// The program's --metrics log: a header and a row a sample naming the run's
// seed and weights, read back; every complete row kept by a run that a stop
// signal ends; a file that cannot be made refused at once with its name and
// the reason; and a picture that the measures leave as it was.
#include "app_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLogName = "measures.csv";

std::vector<std::string> Split(const std::string& text, char cSeparator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, cSeparator);)
        parts.push_back(part);
    return parts;
}

// The log's rows as columns by name, the header first.
struct MetricsTable
{
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    const std::string& Cell(size_t nRow, const std::string& column) const
    {
        for (size_t n = 0; n < header.size(); ++n)
        {
            if (header[n] == column)
                return rows.at(nRow).at(n);
        }
        ADD_FAILURE() << "no column " << column;
        static const std::string none;
        return none;
    }
};

MetricsTable ReadTable(const std::string& text)
{
    MetricsTable table;
    const std::vector<std::string> lines = Split(text, '\n');
    if (lines.empty())
        return table;
    table.header = Split(lines[0], ',');
    for (size_t n = 1; n < lines.size(); ++n)
        table.rows.push_back(Split(lines[n], ','));
    return table;
}

// A flock of a known seed and weights unlike the defaults, so that a row that
// names the defaults or another seed shows.
const std::string kSettings = SettingsFor(300) + "AlignmentWeight 23\nGoalWeight 3\nSeed 41\n";

TEST(MetricsLog, HoldsAHeaderAndARowASampleNamingTheRun)
{
    struct Case
    {
        const char* szName;
        std::string everyOption;
        std::vector<uint64_t> frames;
    };
    const Case cases[] = {
        {"EveryFrame", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"EveryFourth", "--metrics-every 4", {4, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        const ScratchFolder folder;
        const AppRun run = RunVeloranIn(
            folder, {.settings = kSettings,
                     .arguments = FixedFrames(10) + " --metrics " + folder.File(kLogName) + " " + c.everyOption});
        ASSERT_EQ(run.nExitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string text = folder.ReadFile(kLogName);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const MetricsTable table = ReadTable(text);
        ASSERT_GE(table.header.size(), 14u);
        EXPECT_EQ(table.header[0], "run");
        EXPECT_EQ(table.header[4], "seed");
        ASSERT_EQ(table.rows.size(), c.frames.size()) << text;
        for (size_t n = 0; n < table.rows.size(); ++n)
        {
            ASSERT_EQ(table.rows[n].size(), table.header.size()) << "row " << n;
            EXPECT_EQ(table.Cell(n, "frame"), std::to_string(c.frames[n]));
            EXPECT_EQ(table.Cell(n, "agents"), "300");
            EXPECT_EQ(table.Cell(n, "seed"), "41");
            EXPECT_EQ(std::strtof(table.Cell(n, "AlignmentWeight").c_str(), nullptr), 23.0f);
            // In the file's own units, as settings.ini has it.
            EXPECT_EQ(std::strtof(table.Cell(n, "GoalWeight").c_str(), nullptr), 3.0f);
            EXPECT_NEAR(std::strtod(table.Cell(n, "time").c_str(), nullptr),
                        static_cast<double>(c.frames[n]) * std::strtod(kSixtiethOfASecond, nullptr), 1e-6)
                << "the flock's seconds at the row's frame";
            EXPECT_EQ(table.Cell(n, "agents_not_finite"), "0");
            const float fPolarisation = std::strtof(table.Cell(n, "agents_polarisation").c_str(), nullptr);
            EXPECT_GT(fPolarisation, 0.0f);
            EXPECT_LE(fPolarisation, 1.0f);
        }
    }
}

// A run paused from the start measures nothing, and still names the columns.
TEST(MetricsLog, ARunWithoutARowHoldsTheHeader)
{
    const ScratchFolder folder;
    const AppRun run =
        RunVeloranIn(folder, {.settings = kSettings,
                              .arguments = FixedFrames(5) + " -input:1=PAUSE --metrics " + folder.File(kLogName)});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    const MetricsTable table = ReadTable(folder.ReadFile(kLogName));
    ASSERT_GE(table.header.size(), 14u);
    EXPECT_EQ(table.header[2], "frame");
    EXPECT_TRUE(table.rows.empty());
}

// A stop signal's shutdown puts the log in place with every row written before
// it: the signal is sent once rows stand in the new file beside the log's name.
TEST(MetricsLog, ARunEndedByAStopSignalKeepsItsCompleteRows)
{
    const ScratchFolder folder;
    folder.WriteFile("settings.ini", SettingsFor(300));
    ChildProcess program(
        ProgramCommand(ProgramPath(), folder,
                       {"-constantframetime:0.0166667", "-quitafterframe:1000000", "--metrics", folder.File(kLogName)}),
        {.nTimeoutSeconds = 120});
    ASSERT_NE(program.Pid(), 0);
    const auto RowsBeside = [&folder]() {
        size_t nLines = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kLogName, 0) == 0 && name != kLogName)
            {
                const std::string text = folder.ReadFile(name);
                nLines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            }
        }
        return nLines;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (RowsBeside() < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(program.Pid(), SIGTERM);
    const ChildRun run = program.Wait();
    EXPECT_EQ(run.nExitStatus, 128 + SIGTERM) << run.Describe();

    const std::string text = folder.ReadFile(kLogName);
    ASSERT_FALSE(text.empty()) << run.Describe();
    EXPECT_EQ(text.back(), '\n') << "a row cut short";
    const MetricsTable table = ReadTable(text);
    EXPECT_GE(table.rows.size(), 19u);
    for (size_t n = 0; n < table.rows.size(); ++n)
    {
        ASSERT_EQ(table.rows[n].size(), table.header.size()) << "row " << n;
        EXPECT_EQ(table.Cell(n, "frame"), std::to_string(n + 1));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_FALSE(entry.path().filename().string().rfind(std::string(kLogName) + ".", 0) == 0)
            << "left beside the log: " << entry.path();
}

// As a bad option does, before the flock is built: one line naming the file and
// why, so that a study's run never goes on unrecorded.
TEST(MetricsLog, AFileThatCannotBeMadeEndsTheRunNamingItAndWhy)
{
    const ScratchFolder folder;
    const std::string path = folder.File("no-such-folder/") + kLogName;
    const AppRun run =
        RunVeloranIn(folder, {.settings = SettingsFor(20), .arguments = FixedFrames(3) + " --metrics " + path});
    EXPECT_EQ(run.nExitStatus, 1) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("veloran: --metrics: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

// The measures are taken off the flock: with the log on, the picture is the
// one without it, byte for byte.
TEST(MetricsLog, LeavesThePictureAsItWas)
{
    const std::string arguments = FixedFrames(30);
    const AppRun plain = RunVeloran({.settings = SettingsFor(2000), .arguments = arguments, .bScreenshot = true});
    const ScratchFolder folder;
    const AppRun measured = RunVeloranIn(folder, {.settings = SettingsFor(2000),
                                                  .arguments = arguments + " --metrics " + folder.File(kLogName),
                                                  .bScreenshot = true});
    ASSERT_EQ(plain.nExitStatus, 0) << plain.err;
    ASSERT_EQ(measured.nExitStatus, 0) << measured.err;
    ASSERT_GT(plain.picture.nWidth, 0);
    EXPECT_TRUE(plain.picture == measured.picture) << "the log changed the picture";
    EXPECT_FALSE(folder.ReadFile(kLogName).empty());
}

}  // namespace
