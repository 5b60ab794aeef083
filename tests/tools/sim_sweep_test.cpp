// A sweep's file is the same bytes however its runs are scheduled: one at a
// time on one worker, all at once, each run on every worker, or started from
// the last; and each row names its run's values and seed in the runs' order.

#include "sim_scratch.h"

#include <gtest/gtest.h>

namespace {

// Three alignments, two cohesions (1:9:2 is 1 and 9) and two seeds make 12 runs. Each writes a row
// at steps 10, 20 and 30.
const std::vector<std::string> kSweep = {"--sweep",         "AlignmentWeight=0,12,40",
                                         "--sweep",         "cohesionweight=1:9:2",
                                         "--seeds",         "1-2",
                                         "--steps",         "30",
                                         "--metrics",       "out.csv",
                                         "--metrics-every", "10"};

struct Schedule
{
    const char* szCase;
    std::vector<std::string> arguments;
};

// The first entry is the reference that the others are compared with, so the plainest schedule
// stays at the front.
const Schedule kSchedules[] = {
    {"OneAtATimeOnOneWorker", {"--jobs", "1", "--threads", "1"}}, {"AllAtOnce", {"--jobs", "0"}},
    {"EachOnEveryWorker", {"--jobs", "3", "--threads", "0"}},     {"LastFirst", {"--jobs", "0", "--last-first"}},
    {"LastFirstOneAtATime", {"--jobs", "1", "--last-first"}},
};

// Each call has its own scratch folder, so no schedule sees another's out.csv. The checks are
// EXPECT because gtest's ASSERT macros return without a value, which a function returning a string
// cannot do.
std::string RunSweepIn(const Schedule& schedule)
{
    SimScratch scratch;
    std::vector<std::string> arguments = kSweep;
    arguments.insert(arguments.end(), schedule.arguments.begin(), schedule.arguments.end());
    const ChildRun run = scratch.Run(arguments);
    EXPECT_EQ(run.nExitStatus, 0) << schedule.szCase << ": " << run.Describe();
    EXPECT_NE(run.err.find("12 of 12 runs done"), std::string::npos) << run.err;
    return ReadWholeFile(scratch.Path("out.csv"));
}

TEST(SimSweep, FileIsTheSameBytesOnEverySchedule)
{
    const std::string reference = RunSweepIn(kSchedules[0]);
    const std::vector<std::string> lines = SplitText(reference, '\n');
    // A header and 36 rows. It has to stop the test on a mismatch, as extra lines would index past
    // the arrays below.
    ASSERT_EQ(lines.size(), 1u + 12u * 3u) << reference;
    // Run r is combination r / 2 (AlignmentWeight slowest) with seed 1 + r % 2.
    const char* const kAlignment[] = {"0", "12", "40"};
    const char* const kCohesion[] = {"1", "9"};
    for (size_t nLine = 1; nLine < lines.size(); ++nLine)
    {
        const std::vector<std::string> fields = SplitText(lines[nLine], ',');
        const size_t nRun = (nLine - 1) / 3;
        ASSERT_GT(fields.size(), 9u);
        EXPECT_EQ(fields[0], std::to_string(nRun));
        EXPECT_EQ(fields[2], std::to_string(10 * ((nLine - 1) % 3 + 1)));
        EXPECT_EQ(fields[4], std::to_string(1 + nRun % 2));
        EXPECT_EQ(fields[8], kAlignment[nRun / 4]) << "run " << nRun;
        EXPECT_EQ(fields[9], kCohesion[nRun / 2 % 2]) << "run " << nRun;
    }
    for (size_t i = 1; i < std::size(kSchedules); ++i)
        EXPECT_EQ(RunSweepIn(kSchedules[i]), reference) << kSchedules[i].szCase;
}

TEST(SimSweep, SnapshotsGoToAFolderARun)
{
    SimScratch scratch;
    // Two steps with a snapshot every second one leave a single pair of files per run, numbered
    // 000002.
    const ChildRun run =
        scratch.Run({"--sweep", "MaxSpeed=20,40", "--steps", "2", "--snapshot-every", "2", "--snapshots", "snap"});
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    for (const char* szRun : {"run-000000", "run-000001"})
    {
        const std::string folder = scratch.Path("snap/") + szRun;
        // ReadWholeFile gives an empty string for a file it cannot open, so this catches a missing
        // snapshot as well as an empty one.
        EXPECT_FALSE(ReadWholeFile(folder + "/positions-000002.npy").empty()) << folder;
        EXPECT_FALSE(ReadWholeFile(folder + "/headings-000002.npy").empty()) << folder;
    }
    // Different top speeds must give different positions; equal bytes would mean both folders hold
    // the same flock.
    EXPECT_NE(ReadWholeFile(scratch.Path("snap/run-000000/positions-000002.npy")),
              ReadWholeFile(scratch.Path("snap/run-000001/positions-000002.npy")));
}

}  // namespace
