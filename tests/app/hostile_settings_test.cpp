// The real program started on settings files meant to break it: huge agent
// counts, counts that do not fit the address space, files far too large, files
// of garbage. Each must end quickly with its error message and a non-zero
// status, never with a crash, a hang or a runaway process.
#include "case_name.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kTooMany = "Error: Must specify at most 10000000 agents in the Settings INI file. Must exit";
constexpr const char* kNoMemory = "Error: Not enough memory for the agents in the Settings INI file. Must exit";
constexpr const char* kNoAgents = "Error: Must specify a positive amount of agents in the Settings INI file. Must exit";
constexpr const char* kNotLoaded = "Error: Could not find Settings INI file. Must exit.";
constexpr const char* kTooLarge = "settings.ini: larger than 1048576 bytes, not read";
constexpr const char* kFifo = "settings.ini: a FIFO, not a regular file";
constexpr const char* kFolder = "settings.ini: a directory, not a regular file";
constexpr const char* kDevice = "settings.ini: a character device, not a regular file";
constexpr const char* kLinkLoop = "settings.ini: a loop of symbolic links, not a regular file";

// Far below what 10,000,000 agents need (over a gigabyte), far above what the
// program takes before it builds the flock.
constexpr long kSmallAddressSpaceMiB = 768;
// Nothing that fails at start-up without a limit may come near this.
constexpr long kMaxResidentKiB = 512 * 1024;
constexpr size_t kHugeFileBytes = 100u << 20;

// Bytes from a fixed generator, so that every run sees the same garbage.
std::string Garbage(size_t nBytes)
{
    std::string bytes(nBytes, '\0');
    uint32_t x = 12345;
    for (char& c : bytes)
    {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// Pairs of distinct keys and values: read without a limit, every one of them
// would become an entry of the table.
std::string ManyWords(size_t nBytes)
{
    std::string text;
    text.reserve(nBytes + 32);
    for (uint32_t i = 0; text.size() < nBytes; ++i)
        text += "key" + std::to_string(i) + " " + std::to_string(i) + "\n";
    return text;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(file.good()) << path;
}

struct HostileCase
{
    const char* szName;
    // Puts the hostile settings.ini in place of the good one.
    void (*pMakeSettings)(const std::string& path);
    long nAddressSpaceMiB;                   // 0: no limit
    std::vector<const char*> expectedLines;  // each a whole line of stderr
};

void PrintTo(const HostileCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class HostileSettings : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileSettings, EndWithTheirError)
{
    const HostileCase& c = GetParam();
    if (c.nAddressSpaceMiB > 0 && IsSanitizedBuild())
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit; the plain build runs this";

    ScratchFolder folder;
    std::filesystem::remove(folder.File("settings.ini"));
    c.pMakeSettings(folder.File("settings.ini"));

    RunLimits limits;
    limits.nAddressSpaceMiB = c.nAddressSpaceMiB;
    limits.nTimeoutSeconds = 60;
    const ChildRun run = RunProgram(folder, {"-quitafterframe:5"}, limits);

    EXPECT_EQ(run.nExitStatus, 255) << run.Describe();
    for (const char* szLine : c.expectedLines)
        EXPECT_NE(("\n" + run.err).find("\n" + std::string(szLine) + "\n"), std::string::npos) << szLine << "\n"
                                                                                               << run.Describe();
    EXPECT_EQ(run.err.find("still alive"), std::string::npos) << run.Describe();
    const long nResidentLimitKiB = c.nAddressSpaceMiB > 0 ? c.nAddressSpaceMiB * 1024 : kMaxResidentKiB;
    EXPECT_LT(run.nMaxResidentKiB, nResidentLimitKiB) << run.Describe();
    EXPECT_LT(run.dSeconds, 30.0) << run.Describe();
}

const HostileCase kCases[] = {
    {"largest_32_bit_count", [](const std::string& path) { WriteText(path, "NumAgents 2147483647"); }, 0, {kTooMany}},
    {"count_clamped_by_the_conversion",
     [](const std::string& path) { WriteText(path, "NumAgents 99999999999"); },
     0,
     {kTooMany}},
    {"over_the_limit_in_little_memory",
     [](const std::string& path) { WriteText(path, "NumAgents 50000000"); },
     kSmallAddressSpaceMiB,
     {kTooMany}},
    {"largest_in_little_memory",
     [](const std::string& path) { WriteText(path, "NumAgents 10000000"); },
     kSmallAddressSpaceMiB,
     {kNoMemory}},
    {"largest_in_pairs_in_little_memory",
     [](const std::string& path) { WriteText(path, "NumAgents 10000000 GroupSize 2"); },
     kSmallAddressSpaceMiB,
     {kNoMemory}},
    {"100_MB_of_words",
     [](const std::string& path) { WriteText(path, ManyWords(kHugeFileBytes)); },
     0,
     {kTooLarge, kNotLoaded}},
    {"one_word_of_100_MB",
     [](const std::string& path) { WriteText(path, std::string(kHugeFileBytes, 'w')); },
     0,
     {kTooLarge, kNotLoaded}},
    {"binary_garbage", [](const std::string& path) { WriteText(path, Garbage(64 * 1024)); }, 0, {kNoAgents}},
    {"binary_garbage_over_the_limit",
     [](const std::string& path) { WriteText(path, Garbage(2u << 20)); },
     0,
     {kTooLarge, kNotLoaded}},
    // One mark is passed over; the second is a part of the first key.
    {"two_byte_order_marks_stick_to_a_key",
     [](const std::string& path) { WriteText(path, "\xEF\xBB\xBF\xEF\xBB\xBFNumAgents 2000\nGroupSize 10\n"); },
     0,
     {kNoAgents}},
    {"file_is_a_folder",
     [](const std::string& path) { std::filesystem::create_directory(path); },
     0,
     {kFolder, kNotLoaded}},
    {"file_never_ends",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     0,
     {kDevice, kNotLoaded}},
    {"file_is_dev_null",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
     0,
     {kDevice, kNotLoaded}},
    // The search stops at it: a settings.ini beside the program never stands in.
    {"file_is_a_loop_of_links",
     [](const std::string& path) { std::filesystem::create_symlink("settings.ini", path); },
     0,
     {kLinkLoop, kNotLoaded}},
    // Nothing ever writes to it: opening it to read would wait for ever.
    {"file_is_a_fifo",
     [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     0,
     {kFifo, kNotLoaded}},
};

INSTANTIATE_TEST_SUITE_P(, HostileSettings, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
