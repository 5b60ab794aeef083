// The real program under an address-space limit (ulimit -v), which the flock
// of the settings shipped fits with room to spare and the largest flock does
// not: the first runs to its end; the second, whose flock fits and whose
// drawing and device do not, ends before the device is made with a message
// that says memory ran out, how much the run needs and how many agents fit,
// never a crash nor the driver's word that it found no device.
#include "case_name.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr long kTwoGigabytesMiB = 2000000 / 1024;
constexpr long kOneGibibyteMiB = 1024;

struct AddressSpaceCase
{
    const char* szName;
    long nAddressSpaceMiB;
    std::vector<std::string> arguments;
    int nExitStatus;
    std::vector<std::string> expectedText;  // each somewhere in stderr
    std::vector<std::string> unexpectedText = {"still alive", "EGL", "MESA"};
};

void PrintTo(const AddressSpaceCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class AddressSpaceLimit : public ::testing::TestWithParam<AddressSpaceCase>
{
};

TEST_P(AddressSpaceLimit, EndsCleanly)
{
    const AddressSpaceCase& c = GetParam();
    if (IsSanitizedBuild())
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit; the plain build runs this";
    ScratchFolder folder;
    std::vector<std::string> arguments = {"-quitafterframe:2"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ChildRun run =
        RunProgram(folder, arguments, {.nAddressSpaceMiB = c.nAddressSpaceMiB, .nTimeoutSeconds = 120});

    EXPECT_EQ(run.nSignal, 0) << run.Describe();
    EXPECT_EQ(run.nExitStatus, c.nExitStatus) << run.Describe();
    for (const std::string& text : c.expectedText)
        EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.Describe();
    for (const std::string& text : c.unexpectedText)
        EXPECT_EQ(run.err.find(text), std::string::npos) << text << "\n" << run.Describe();
}

// What a start that ran out of address space says.
const std::vector<std::string> kLargestFlockOutOfMemory = {"Out of memory: 10000000 agents need about ",
                                                           " MB of address space; the address-space limit of ",
                                                           " agents. Must exit"};

INSTANTIATE_TEST_SUITE_P(
    , AddressSpaceLimit,
    ::testing::Values(AddressSpaceCase{"ShippedSettings", kTwoGigabytesMiB, {}, 0, {}},
                      // Far from the limit: the check refuses no run that fits.
                      AddressSpaceCase{"AMillionAgents", kTwoGigabytesMiB, {"--agents", "1000000"}, 0, {}},
                      // The flock fits; its per-instance vertex buffer, a copy on
                      // the heap and a store in the driver, does not.
                      AddressSpaceCase{"LargestFlock",
                                       kTwoGigabytesMiB,
                                       {"--agents", "10000000"},
                                       255,
                                       {kLargestFlockOutOfMemory[0], kLargestFlockOutOfMemory[1],
                                        "limit of 1953 MB fits at most about ", kLargestFlockOutOfMemory[2]}},
                      // The flock fits; the OpenGL driver cannot even load.
                      AddressSpaceCase{"LargestFlockInOneGibibyte",
                                       kOneGibibyteMiB,
                                       {"--agents", "10000000"},
                                       255,
                                       {kLargestFlockOutOfMemory[0], kLargestFlockOutOfMemory[1],
                                        "limit of 1024 MB fits at most about ", kLargestFlockOutOfMemory[2]}},
                      // Room for a small flock and not for the device at all.
                      AddressSpaceCase{
                          "SmallFlockInFarTooLittle",
                          244,
                          {"--agents", "50"},
                          255,
                          {"Out of memory: 50 agents need about ",
                           "; the address-space limit of 244 MB leaves no room for the device. Must exit"}}),
    CaseName());

}  // namespace
