// Every bad value on veloran-sim's command line ends the run before anything
// is built, with exit status 2 and one line that names what is wrong.

#include "sim_scratch.h"

#include <gtest/gtest.h>

namespace {

// One bad command line and the text its refusal must contain; each entry of the table below
// becomes a test of its own.
struct Refusal
{
    // Becomes the last part of the test's name, so gtest needs it unique and made of letters and
    // digits.
    const char* szCase;
    std::vector<std::string> arguments;
    const char* szNamed;  // what the one line must say
};

// szNamed is matched as a substring, so an entry may give just the start of the message. Numbers
// sit right past their limit: 257 threads where 256 is the most, seed 4294967296 where 4294967295
// is. A key typed in lower case must come back in the table's spelling, as alignmentweight does.
const Refusal kRefusals[] = {
    {"UnknownOption", {"--spin"}, "unknown option --spin"},
    {"MissingValue", {"--steps"}, "--steps needs a value"},
    {"ThreadsAbove", {"--threads", "257"}, "--threads 257: not a whole number from 0 to 256"},
    {"ThreadsWord", {"--threads", "four"}, "--threads four"},
    {"SeedNegative", {"--seed", "-1"}, "--seed -1: not a whole number from 0 to 4294967295"},
    {"SeedTooLarge", {"--seed", "4294967296"}, "--seed 4294967296"},
    {"StepsNegative", {"--steps", "-5"}, "--steps -5: not a whole number from 0 to 100000000"},
    {"FramesWord", {"--frames=ten"}, "--frames ten"},
    {"MetricsEveryZero", {"--metrics-every", "0"}, "--metrics-every 0"},
    {"SnapshotsWithoutEvery", {"--snapshots", "dir"}, "--snapshot-every and --snapshots go together"},
    {"UnknownKey", {"--sweep", "Wobble=1,2"}, "no weight Wobble"},
    {"NoEquals", {"--sweep", "AlignmentWeight"}, "--sweep AlignmentWeight: not KEY="},
    {"ValueNotNumber", {"--sweep", "AlignmentWeight=1,x"}, "'x' is not a number"},
    {"EmptyValue", {"--sweep", "AlignmentWeight=1,,2"}, "'' is not a number"},
    {"AboveSlider",
     {"--sweep", "alignmentweight=50,101"},
     "AlignmentWeight: 101 is outside the slider's range (0 to 100)"},
    {"BelowSlider", {"--sweep", "MaxSpeed=0:10:3"}, "MaxSpeed: 0 is outside the slider's range (1 to 100)"},
    {"GoalInItsUnits", {"--sweep", "GoalWeight=0.5,12"}, "GoalWeight: 12 is outside the slider's range (0 to 10)"},
    {"RangeTwoParts", {"--sweep", "CohesionWeight=1:5"}, "--sweep CohesionWeight=1:5: not FROM:TO:COUNT"},
    {"RangeCountOne", {"--sweep", "CohesionWeight=1:5:1"}, "not FROM:TO:COUNT"},
    {"RangeCountWord", {"--sweep", "CohesionWeight=1:5:many"}, "not FROM:TO:COUNT"},
    {"RangeNotNumber", {"--sweep", "CohesionWeight=a:5:3"}, "not FROM:TO:COUNT"},
    {"SweptTwice", {"--sweep", "WanderWeight=1,2", "--sweep", "wanderweight=3"}, "WanderWeight is swept twice"},
    {"SeedsBackwards", {"--seeds", "8-1"}, "--seeds 8-1: not N or A-B"},
    {"SeedsOpen", {"--seeds", "1-"}, "--seeds 1-: not N or A-B"},
    {"SeedsWord", {"--seeds", "some"}, "--seeds some"},
    {"SeedAndSeeds", {"--seed", "3", "--seeds", "1-2"}, "--seed and --seeds"},
};

class SimRefusal : public testing::TestWithParam<Refusal>
{
};

TEST_P(SimRefusal, EndsWithOneLineNamingIt)
{
    // The settings file is the default one, which leaves the arguments as the thing to refuse.
    SimScratch scratch;
    const ChildRun run = scratch.Run(GetParam().arguments);
    EXPECT_EQ(run.nExitStatus, 2) << run.Describe();
    EXPECT_NE(run.err.find(GetParam().szNamed), std::string::npos) << run.err;
    // The first newline must also be the last character, which allows exactly one line. Empty
    // stderr would pass here, since npos equals 0 - 1 in size_t, but the search for szNamed above
    // has already failed then.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.szCase; });

}  // namespace
