// What a run of veloran-sim writes: the .npy snapshots as numpy reads them,
// the metrics file read back to the values the core computes, and the rows a
// run stopped by SIGTERM leaves.

#include "SimRun.h"
#include "SimWeights.h"
#include "flock/SteeringParams.h"
#include "sim_scratch.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int kAgents = 60;

struct NpyArray
{
    std::string error;  // empty when the file is a version 1.0 .npy file
    std::string dict;
    size_t nDataStart = 0;
};

// Reads the preamble as any program reading the documented format does.
NpyArray ReadNpy(const std::string& bytes)
{
    NpyArray array;
    if (bytes.size() < 10 || bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)) != 0)
        return {"no magic and version 1.0", {}, 0};
    const size_t nHeader = size_t(uint8_t(bytes[8])) | size_t(uint8_t(bytes[9])) << 8;
    array.nDataStart = 10 + nHeader;
    if (array.nDataStart > bytes.size() || array.nDataStart % 64 != 0 || bytes[array.nDataStart - 1] != '\n')
        return {"the header is not padded to 64 bytes ending in a newline", {}, 0};
    array.dict = bytes.substr(10, nHeader);
    array.dict.erase(array.dict.find_last_not_of(" \n") + 1);
    return array;
}

std::vector<float> NpyFloats(const std::string& bytes, size_t nStart)
{
    std::vector<float> values((bytes.size() - nStart) / sizeof(float));
    std::memcpy(values.data(), bytes.data() + nStart, values.size() * sizeof(float));
    return values;
}

TEST(SimSnapshots, AreNpyFilesOfTheAgentsEveryKthStep)
{
    SimScratch scratch(kAgents);
    const ChildRun run = scratch.Run({"--steps", "5", "--seed", "7", "--snapshot-every", "2", "--snapshots", "snap"});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("snap")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"headings-000002.npy", "headings-000004.npy", "positions-000002.npy",
                                               "positions-000004.npy"}));
    std::vector<float> previous;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string bytes = ReadWholeFile(scratch.Path("snap/" + name));
        const NpyArray array = ReadNpy(bytes);
        ASSERT_EQ(array.error, "");
        EXPECT_EQ(array.dict, "{'descr': '<f4', 'fortran_order': False, 'shape': (60, 3), }");
        ASSERT_EQ(bytes.size(), array.nDataStart + kAgents * 3 * sizeof(float));
        const std::vector<float> values = NpyFloats(bytes, array.nDataStart);
        for (size_t i = 0; i < values.size(); i += 3)
        {
            ASSERT_TRUE(std::isfinite(values[i]) && std::isfinite(values[i + 1]) && std::isfinite(values[i + 2]));
            if (name.rfind("headings", 0) == 0)
            {
                EXPECT_NEAR(std::hypot(values[i], values[i + 1], values[i + 2]), 1.0, 1e-3) << "agent " << i / 3;
            }
        }
        if (name.rfind("positions", 0) == 0)
        {
            EXPECT_NE(values, previous) << "the flock did not move between the snapshots";
            previous = values;
        }
    }
}

// The header's columns and a row's fields, split at the commas.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : SplitText(text, '\n'))
        rows.push_back(SplitText(line, ','));
    return rows;
}

SimRunConfig ScratchRunConfig()
{
    SimRunConfig config;
    config.nAgents = kAgents;
    config.nGroupSize = 5;
    config.nThreads = 2;
    config.nSteps = 6;
    config.bSeedGiven = true;
    config.bMetrics = true;
    config.nMetricsEvery = 2;
    return config;
}

TEST(SimMetrics, ReadBackToTheCoresValues)
{
    SimScratch scratch(kAgents);
    const ChildRun run = scratch.Run({"--steps", "6", "--seed", "4", "--metrics", "out.csv", "--metrics-every", "2"});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    const std::string text = ReadWholeFile(scratch.Path("out.csv"));
    const auto rows = ReadCsv(text);
    ASSERT_EQ(rows.size(), 4u) << text;
    const std::vector<std::string> first(rows[0].begin(), rows[0].begin() + 13);
    EXPECT_EQ(first, (std::vector<std::string>{"run", "time", "frame", "agents", "seed", "ViewDistance",
                                               "SeparationDistance", "SeparationWeight", "AlignmentWeight",
                                               "CohesionWeight", "GoalWeight", "WanderWeight", "MaxSpeed"}));
    for (size_t nRow = 1; nRow < rows.size(); ++nRow)
    {
        const std::vector<std::string>& row = rows[nRow];
        ASSERT_EQ(row.size(), rows[0].size()) << "row " << nRow;
        EXPECT_EQ(row[0], "0");
        EXPECT_EQ(std::strtod(row[1].c_str(), nullptr), double(2 * nRow) * (1.0 / 60.0));
        EXPECT_EQ(row[2], std::to_string(2 * nRow));
        EXPECT_EQ(row[3], std::to_string(kAgents));
        EXPECT_EQ(row[4], "4");
        EXPECT_EQ(std::strtof(row[8].c_str(), nullptr), kDefaultAlignmentWeight);
        for (size_t nField = 13; nField < row.size(); ++nField)
        {
            char szAgain[32];
            std::snprintf(szAgain, sizeof szAgain, "%.9g", std::strtof(row[nField].c_str(), nullptr));
            EXPECT_EQ(row[nField], szAgain) << rows[0][nField] << " does not read back exactly";
        }
    }
    // The same run called in this process gives the core's measures, which the
    // file must hold to the bit.
    std::string expected;
    const SweepRunSpec plannedRun{0, 4, CurrentSimWeights()};
    ASSERT_EQ(RunFlock(ScratchRunConfig(), plannedRun,
                       [&expected](const std::string& part) {
                           expected += part;
                           return std::string();
                       },
                       {}),
              "");
    EXPECT_EQ(text, expected);
}

// The weights of settings.ini are the program's: each at its slider's nearest
// step within the slider's range, a value out of it named on stderr.
TEST(SimMetrics, RowsHoldTheSettingsWeights)
{
    SimScratch scratch(kAgents, "AlignmentWeight 20\nGoalWeight 0.74\nMaxSpeed 500\nwanderweight 2.4\n");
    const ChildRun run = scratch.Run({"--steps", "1", "--metrics", "out.csv"});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err, "veloran-sim: MaxSpeed 500: above 100, set to it\n");
    const auto rows = ReadCsv(ReadWholeFile(scratch.Path("out.csv")));
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string> weights(rows[1].begin() + 5, rows[1].begin() + 13);
    char szGoal[32];
    std::snprintf(szGoal, sizeof szGoal, "%.9g", 7.0f * (1.0f / 10.0f));
    EXPECT_EQ(weights, (std::vector<std::string>{"50", "60", "788", "20", "5", szGoal, "2", "100"}));
}

// The new file the metrics log writes beside out.csv while the run goes on.
std::string GrowingMetricsFile(const SimScratch& scratch)
{
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Folder()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("out.csv", 0) == 0 && name != "out.csv")
            return entry.path().string();
    }
    return {};
}

// Waits until the run has got as far as the case needs: as long as that takes
// on a busy machine, up to a bound that only a run that writes nothing reaches
// (the test then fails on the rows it finds).
void AwaitProgress(const std::function<bool()>& fnFarEnough)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (std::chrono::steady_clock::now() < giveUp && !fnFarEnough())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

size_t LineCount(const std::string& path)
{
    const std::string text = path.empty() ? std::string() : ReadWholeFile(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

size_t EntryCount(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    return error ? 0 : static_cast<size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

struct StopCase
{
    const char* szCase;
    std::vector<std::string> arguments;
    // How far the run is: a single run's rows reach the file as they come; a
    // sweep holds its runs' rows until it writes them in order, so its runs'
    // snapshots tell how many steps each has made.
    bool (*pFarEnough)(const SimScratch& scratch);
};

bool TwoRowsWritten(const SimScratch& scratch)
{
    return LineCount(GrowingMetricsFile(scratch)) >= 3;
}

// Two steps of each of the sweep's first two runs: their positions and
// headings of both, so at least four rows between them.
bool TwoStepsOfTwoRuns(const SimScratch& scratch)
{
    return EntryCount(scratch.Path("snapshots/run-000000")) >= 4 &&
           EntryCount(scratch.Path("snapshots/run-000001")) >= 4;
}

class SimStopped : public testing::TestWithParam<StopCase>
{
};

TEST_P(SimStopped, BySigtermKeepsEveryCompleteRow)
{
    SimScratch scratch(kAgents);
    std::vector<std::string> arguments = {"--steps", "100000000", "--metrics", "out.csv"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ChildProcess child(scratch.Command(arguments), {});
    AwaitProgress([&] { return GetParam().pFarEnough(scratch); });
    kill(child.Pid(), SIGTERM);
    const ChildRun run = child.Wait();
    EXPECT_EQ(run.nSignal, 0) << run.Describe();
    EXPECT_NE(run.err.find("stopped by a signal"), std::string::npos) << run.err;
    const std::string text = ReadWholeFile(scratch.Path("out.csv"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const auto rows = ReadCsv(text);
    ASSERT_GE(rows.size(), 3u);
    long nLastRun = 0;
    for (size_t nRow = 1; nRow < rows.size(); ++nRow)
    {
        ASSERT_EQ(rows[nRow].size(), rows[0].size()) << "row " << nRow << " is cut short";
        const long nRun = std::strtol(rows[nRow][0].c_str(), nullptr, 10);
        EXPECT_GE(nRun, nLastRun) << "the runs' rows are out of order";
        nLastRun = nRun;
    }
    EXPECT_EQ(GrowingMetricsFile(scratch), "") << "the new file stayed beside out.csv";
}

const StopCase kStopCases[] = {
    {"OneRun", {}, TwoRowsWritten},
    {"Sweep",
     {"--sweep", "AlignmentWeight=1,2,3,4", "--jobs", "2", "--snapshot-every", "1", "--snapshots", "snapshots"},
     TwoStepsOfTwoRuns},
};

INSTANTIATE_TEST_SUITE_P(Runs, SimStopped, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.szCase; });

}  // namespace
