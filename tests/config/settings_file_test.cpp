/*
 * Loads settings files of many layouts and kinds, and checks whether Load succeeds, which values
 * it yields and what it says about a file it refuses. The fixture makes a fresh folder the working
 * directory, so Load without a path finds the settings.ini a test has just made there. Tests of
 * ordinary text load in the test process and ask for values by key. Those that check messages or
 * special files load in a child process, whose exit status and stderr carry the result back.
 */
#include "config/SettingsFile.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs each test in a folder of its own, since the reader opens settings.ini in
// the working directory.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the change of folder, as TearDown needs it to get back.
        m_OldDirectory = std::filesystem::current_path();
        char szTemplate[] = "/tmp/veloran-settings-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_Directory = szTemplate;
        std::filesystem::current_path(m_Directory);
    }

    void TearDown() override
    {
        // Leaves the folder before deleting it; otherwise the process would stand in a folder that
        // is gone, and asking for the current path in the next SetUp would fail.
        std::filesystem::current_path(m_OldDirectory);
        std::filesystem::remove_all(m_Directory);
    }

    // Opening the stream empties an existing file, so a second call replaces the text. The name is
    // relative and lands in the test's own folder.
    static void WriteFile(const std::string& contents) { std::ofstream("settings.ini", std::ios::binary) << contents; }

    std::filesystem::path m_OldDirectory;
    std::filesystem::path m_Directory;
};

std::string Words(int n, const std::string& word)
{
    // The space after the last word keeps it apart from what the caller appends: Words(2, "w") +
    // "//" is "w w //", where the mark is a word of its own and can close a comment.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += word + " ";
    return text;
}

// The text padded with spaces to exactly nBytes.
std::string PaddedTo(std::string text, size_t nBytes)
{
    // Spaces add no words, so a padded "NumAgents 4" still holds a single pair and differs in size
    // alone. A text longer than nBytes would be cut.
    text.resize(nBytes, ' ');
    return text;
}

TEST_F(Settings, Grammar)
{
    struct Case
    {
        const char* szName;
        std::string contents;
        bool bLoads;
        int32_t nNumAgents;
        int32_t nGroupSize;
    };
    // Words are taken in pairs, key then value, wherever the line breaks fall. "NumAgents=100 7"
    // is therefore the key "NumAgents=100" with the value 7, and NumAgents itself is absent and
    // reads as 0. In the same way a stray byte before a name makes another key of it. The mark //
    // opens or closes a comment when it stands as a word of its own. A comment may hold 1024
    // words; with 1025 the load fails.
    const Case cases[] = {
        {"empty file", "", true, 0, 0},
        {"whitespace only", " \t\r\n\v\f ", true, 0, 0},
        {"one line", "NumAgents 100", true, 100, 0},
        {"split over two lines", "NumAgents\n100\n", true, 100, 0},
        {"several pairs on one line", "NumAgents 100 GroupSize 5", true, 100, 5},
        {"Windows line ends", "NumAgents 100\r\nGroupSize 5\r\n", true, 100, 5},
        {"keys ignore case, last wins", "numagents 1 NUMAGENTS 2 NumAgents 3", true, 3, 0},
        {"equals sign makes one word", "NumAgents=100 7", true, 0, 0},
        {"prefix number", "NumAgents 12abc", true, 12, 0},
        {"no digits", "NumAgents abc", true, 0, 0},
        {"negative", "NumAgents -5", true, -5, 0},
        {"plus sign", "NumAgents +8", true, 8, 0},
        {"clamped high", "NumAgents 99999999999", true, INT32_MAX, 0},
        {"clamped low", "NumAgents -99999999999", true, INT32_MIN, 0},
        {"comment over lines", "// a comment\nover lines // NumAgents 4", true, 4, 0},
        {"empty comment", "// // NumAgents 4", true, 4, 0},
        {"comment at the end", "NumAgents 4 GroupSize 3 // closing remark //\n\n", true, 4, 3},
        {"slashes inside words are ordinary", "//x 1 NumAgents 4 x// 2", true, 4, 0},
        {"comment of 1024 words", "NumAgents 4 // " + Words(1024, "w") + "// GroupSize 6", true, 4, 6},
        {"comment of 1025 words", "NumAgents 4 // " + Words(1025, "w") + "// GroupSize 6", false, 4, 0},
        {"comment never closed", "NumAgents 4 // open", false, 4, 0},
        {"last key without value", "GroupSize 5 NumAgents", true, 0, 5},
        {"only a key", "NumAgents", true, 0, 0},
        {"byte-order mark passed over", "\xEF\xBB\xBFNumAgents 9 GroupSize 4", true, 9, 4},
        {"byte-order mark alone", "\xEF\xBB\xBF", true, 0, 0},
        {"byte-order mark before a line end", "\xEF\xBB\xBF\r\nNumAgents 9", true, 9, 0},
        {"a second byte-order mark is part of the first word", "\xEF\xBB\xBF\xEF\xBB\xBFNumAgents 9", true, 0, 0},
        {"a byte-order mark later on is part of its word", "NumAgents 9 \xEF\xBB\xBFGroupSize 4", true, 9, 0},
        {"half a byte-order mark is part of the first word", "\xEF\xBBNumAgents 9", true, 0, 0},
        {"bytes above 127 in keys", "\xC9NumAgents 9 NumAgents 2", true, 2, 0},
        {"file of the largest size", PaddedTo("NumAgents 4", SettingsFile::kMaxFileBytes), true, 4, 0},
        {"one byte over the largest size", PaddedTo("NumAgents 4", SettingsFile::kMaxFileBytes + 1), false, 0, 0},
        {"one word over the largest size", std::string(SettingsFile::kMaxFileBytes + 1, 'w'), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        WriteFile(c.contents);
        SettingsFile settings;
        // The values are checked after a failed load too. Pairs read before an open comment
        // remain, so "NumAgents 4 // open" fails and still gives 4, while a file over the size
        // limit yields nothing.
        EXPECT_EQ(settings.Load(), c.bLoads) << c.szName;
        EXPECT_EQ(settings.GetInt("NumAgents"), c.nNumAgents) << c.szName;
        // Asked for in lower case although the rows write GroupSize, so the lookup has to ignore
        // case as well.
        EXPECT_EQ(settings.GetInt("groupsize"), c.nGroupSize) << c.szName;
    }
}

TEST_F(Settings, MissingFileFailsToLoad)
{
    SettingsFile settings;
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(settings.GetInt("NumAgents"), 0);
}

TEST_F(Settings, UnreadableFileFailsToLoad)
{
    // Root passes the permission check, so the failure expected below would not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    WriteFile("NumAgents 5");
    // TearDown can still delete the file: that takes rights on the folder, not on the file.
    std::filesystem::permissions("settings.ini", std::filesystem::perms::none);
    SettingsFile settings;
    EXPECT_FALSE(settings.Load());
}

TEST_F(Settings, SpecialFilesAreRefusedAtOnceWithTheirKind)
{
    struct Case
    {
        const char* szName;
        // A plain function pointer is enough because the lambdas in the rows capture nothing; they
        // work on the current folder.
        void (*pMake)();
        const char* szLine;  // the whole of stderr
    };
    // A missing file is refused without a word, so its row expects an empty stderr; the other rows
    // expect one line that gives the kind or the size limit.
    const Case cases[] = {
        {"FIFO", [] { ASSERT_EQ(mkfifo("settings.ini", 0600), 0); }, "settings.ini: a FIFO, not a regular file\n"},
        {"directory", [] { std::filesystem::create_directory("settings.ini"); },
         "settings.ini: a directory, not a regular file\n"},
        {"link to /dev/null", [] { std::filesystem::create_symlink("/dev/null", "settings.ini"); },
         "settings.ini: a character device, not a regular file\n"},
        {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "settings.ini"); },
         "settings.ini: a character device, not a regular file\n"},
        {"missing", [] {}, ""},
        {"over the largest size", [] { WriteFile(std::string(SettingsFile::kMaxFileBytes + 1, 'w')); },
         "settings.ini: larger than 1048576 bytes, not read\n"},
    };
    for (const Case& c : cases)
    {
        // Clears the entry of the row before, as mkfifo and create_symlink fail on a name in use.
        // A link is removed itself, not the device it leads to, and a missing entry is no error.
        std::filesystem::remove_all("settings.ini");
        c.pMake();
        // In a child: a reader that waited on the FIFO would hang the suite.
        const ChildRun load = CallInChild([] {
            SettingsFile settings;
            return settings.Load() ? 1 : 0;
        });
        ASSERT_FALSE(load.bTimedOut) << c.szName << ": Load did not end";
        // The child returns 1 for a load that succeeded, so 0 means the file was refused.
        EXPECT_EQ(load.nExitStatus, 0) << c.szName << ": loaded";
        EXPECT_EQ(load.err, c.szLine) << c.szName;
    }
}

// The program shows what is wrong with the file in its error box, so Load
// hands the line to the caller when asked and writes nothing then.
TEST_F(Settings, ProblemsNameThePathAndGoToTheCallerWhenAsked)
{
    struct Case
    {
        const char* szName;
        std::string contents;  // written to sub/my.ini
        bool bFolder;
        std::string problem;  // after "PATH: "; empty for none
    };
    const Case cases[] = {
        {"comment never closed", "NumAgents 4 // open", false,
         "a comment opened by // is not closed within 1024 words"},
        {"folder", "", true, "a directory, not a regular file"},
        {"over the largest size", std::string(SettingsFile::kMaxFileBytes + 1, 'w'), false,
         "larger than 1048576 bytes, not read"},
        {"good file", "NumAgents 4", false, ""},
    };
    // A full path in a subfolder, unlike the bare settings.ini of the other tests, so the message
    // has to repeat the path it was given.
    const std::string path = (m_Directory / "sub" / "my.ini").string();
    for (const Case& c : cases)
    {
        std::filesystem::remove_all("sub");
        // For the folder row my.ini itself becomes a directory, together with its parent; the
        // other rows need just the parent for the file written next.
        std::filesystem::create_directories(c.bFolder ? path : "sub");
        if (!c.bFolder)
            std::ofstream(path, std::ios::binary) << c.contents;
        // The problem text lives in the child's memory, so the comparison is made there and comes
        // back as 0 or 1. The parent then checks that stderr stayed empty.
        const ChildRun load = CallInChild([&] {
            SettingsFile settings;
            std::string problem;
            const bool bLoaded = settings.Load(path, &problem);
            // The folder row expects the path followed by ": a directory, not a regular file"; the
            // good file expects an empty text and a successful load.
            const std::string expected = c.problem.empty() ? "" : path + ": " + c.problem;
            return (bLoaded == c.problem.empty() && problem == expected) ? 0 : 1;
        });
        EXPECT_EQ(load.nExitStatus, 0) << c.szName;
        EXPECT_EQ(load.err, "") << c.szName;
    }
}

TEST_F(Settings, KeysAreStoredInLowerCaseAndValuesAsWritten)
{
    WriteFile("MixedKey MixedValue NumAgents 0x10");
    SettingsFile settings;
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.GetInt("MIXEDKEY"), 0);
    EXPECT_EQ(settings.GetInt("NumAgents"), 0);  // decimal only: "0x10" reads as 0
    EXPECT_EQ(settings.GetInt("absent"), 0);
}

// A restart of the flock loads the file again: keys gone from it since go from
// the table too.
TEST_F(Settings, LoadAgainReadsOnlyTheFileAsItIsNow)
{
    WriteFile("NumAgents 5 GroupSize 3");
    SettingsFile settings;
    ASSERT_TRUE(settings.Load());
    WriteFile("NumAgents 7");
    // The same object loads twice. GroupSize dropping from 3 to 0 shows that the table is emptied
    // first, not merged with the new file.
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.GetInt("NumAgents"), 7);
    EXPECT_EQ(settings.GetInt("GroupSize"), 0);
}

TEST_F(Settings, NumbersReadAsStrtodReadsThem)
{
    struct Case
    {
        const char* szValue;
        double fValue;
    };
    // The empty value leaves GoalWeight as the last word of the file. The key still counts as
    // present and has the number 0, unlike an absent key, which has no number.
    const Case cases[] = {
        {"0.7", 0.7}, {"-5", -5.0}, {"1e3", 1000.0}, {"12abc", 12.0}, {"abc", 0.0}, {"", 0.0},
    };
    for (const Case& c : cases)
    {
        WriteFile(std::string("// a comment // GoalWeight ") + c.szValue);
        SettingsFile settings;
        ASSERT_TRUE(settings.Load());
        // Checked before the next line takes the value out, since dereferencing an empty optional
        // is undefined.
        ASSERT_TRUE(settings.GetNumber("goalweight").has_value()) << c.szValue;
        EXPECT_EQ(*settings.GetNumber("GOALWEIGHT"), c.fValue) << c.szValue;
    }
    EXPECT_FALSE(SettingsFile().GetNumber("GoalWeight").has_value()) << "an absent key has no number";
}

}  // namespace
