// The real program under an address-space limit (ulimit -v) of 2 GB, which the
// flock of the settings shipped fits with room to spare and the largest flock
// does not: the first runs to its end, the second ends with the device-reset
// callback's failure and the buffer that could not be made, never a crash.
#include "case_name.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr long kAddressSpaceMiB = 2000000 / 1024;

struct AddressSpaceCase
{
    const char* szName;
    std::vector<std::string> arguments;
    int nExitStatus;
    std::vector<std::string> expectedText;  // each somewhere in stderr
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
    const ChildRun run = RunProgram(folder, arguments, {.nAddressSpaceMiB = kAddressSpaceMiB, .nTimeoutSeconds = 120});

    EXPECT_EQ(run.nSignal, 0) << run.Describe();
    EXPECT_EQ(run.nExitStatus, c.nExitStatus) << run.Describe();
    for (const std::string& text : c.expectedText)
        EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.Describe();
    EXPECT_EQ(run.err.find("still alive"), std::string::npos) << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(, AddressSpaceLimit,
                         ::testing::Values(AddressSpaceCase{"ShippedSettings", {}, 0, {}},
                                           // The flock fits; its per-instance vertex buffer, a copy
                                           // on the heap and a store in the driver, does not.
                                           AddressSpaceCase{"LargestFlock",
                                                            {"--agents", "10000000"},
                                                            1,
                                                            {"d3d9: vertex buffer: ",
                                                             "DXUT: the device-reset callback failed with "}}),
                         CaseName());

}  // namespace
