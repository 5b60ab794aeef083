// Setting values in a settings text: the values land where the reader takes
// them, and every byte that is not a value set stays as it was.
#include "config/SettingsRewrite.h"

#include "config/SettingsFile.h"
#include "config/SettingsWords.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The pairs as the reader takes them, keys in lower case, the last one winning.
std::map<std::string, std::string> PairsOf(const std::string& text)
{
    // Assigning through the folded key lets a later pair replace an earlier one: "MaxSpeed 1
    // NumAgents 5 maxspeed 2" leaves maxspeed at 2.
    std::map<std::string, std::string> pairs;
    ForEachSettingsPair(text,
                        [&](const SettingsPair& pair) { pairs[SettingsKey(pair.key)] = std::string(pair.value); });
    return pairs;
}

std::string Words(int n)
{
    // Each word brings its own space, so the closing // that callers append stands as a word of
    // its own.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "w ";
    return text;
}

TEST(SettingsRewrite, SetsValuesAndKeepsEverythingElse)
{
    struct Case
    {
        const char* szName;
        std::string text;
        SettingsValues values;
        std::string expected;
    };
    // New pairs go at the end under the file's own kind of line break, except when the last word
    // is a key without a value. Appended to "NumAgents 5 Threads", "MaxSpeed 35" would make
    // MaxSpeed the value of Threads and leave 35 as a key, so the new lines go in before Threads.
    // Position decides what a word is: in "Label MaxSpeed NumAgents 5" MaxSpeed is a value, so it
    // stays and a new pair is added.
    const Case cases[] = {
        {"value replaced in place", "NumAgents 50\nMaxSpeed 20\n", {{"MaxSpeed", "35"}}, "NumAgents 50\nMaxSpeed 35\n"},
        {"key in any case keeps its spelling",
         "maxSPEED\t20  // note //\n",
         {{"MaxSpeed", "35"}},
         "maxSPEED\t35  // note //\n"},
        {"comments and blank lines kept",
         "// MaxSpeed 1 in a comment //\n\nNumAgents 50\n\n// end //\n",
         {{"MaxSpeed", "35"}},
         "// MaxSpeed 1 in a comment //\n\nNumAgents 50\n\n// end //\nMaxSpeed 35\n"},
        {"absent keys added in order",
         "NumAgents 50\n",
         {{"ViewDistance", "70"}, {"GoalWeight", "0.7"}},
         "NumAgents 50\nViewDistance 70\nGoalWeight 0.7\n"},
        {"no final line break", "NumAgents 50", {{"MaxSpeed", "35"}}, "NumAgents 50\nMaxSpeed 35\n"},
        {"Windows line ends",
         "NumAgents 50\r\nMaxSpeed 2\r\n",
         {{"MaxSpeed", "35"}, {"GoalWeight", "1"}},
         "NumAgents 50\r\nMaxSpeed 35\r\nGoalWeight 1\r\n"},
        {"every repeat of a key",
         "MaxSpeed 1 NumAgents 5 maxspeed 2",
         {{"MaxSpeed", "35"}},
         "MaxSpeed 35 NumAgents 5 maxspeed 35"},
        {"key without value at the end", "NumAgents 5 MaxSpeed", {{"MaxSpeed", "35"}}, "NumAgents 5 MaxSpeed 35"},
        {"a value of // is a value", "MaxSpeed // NumAgents 5", {{"MaxSpeed", "35"}}, "MaxSpeed 35 NumAgents 5"},
        {"a key's name as a value stays",
         "Label MaxSpeed NumAgents 5",
         {{"MaxSpeed", "35"}},
         "Label MaxSpeed NumAgents 5\nMaxSpeed 35\n"},
        {"empty file", "", {{"MaxSpeed", "35"}}, "MaxSpeed 35\n"},
        // A key without a value stays the last word, and reads as it did.
        {"a key without value on the last line",
         "NumAgents 5\nThreads\n",
         {{"MaxSpeed", "35"}, {"GoalWeight", "1"}},
         "NumAgents 5\nMaxSpeed 35\nGoalWeight 1\nThreads\n"},
        {"a key without value after a pair on its line",
         "NumAgents 5 Threads",
         {{"MaxSpeed", "35"}},
         "NumAgents 5 \nMaxSpeed 35\nThreads"},
        {"a key without value after Windows line ends",
         "NumAgents 5\r\nThreads",
         {{"MaxSpeed", "35"}},
         "NumAgents 5\r\nMaxSpeed 35\r\nThreads"},
        {"a key without value after an edit",
         "MaxSpeed 2 NumAgents 5\nThreads\n",
         {{"MaxSpeed", "350"}, {"GoalWeight", "1"}},
         "MaxSpeed 350 NumAgents 5\nGoalWeight 1\nThreads\n"},
        {"byte-order mark and odd bytes kept",
         "\xEF\xBB\xBFNumAgents 5 \xC9x 1\n",
         {{"MaxSpeed", "35"}},
         "\xEF\xBB\xBFNumAgents 5 \xC9x 1\nMaxSpeed 35\n"},
        {"comment of 1024 words",
         "// " + Words(1024) + "//\n",
         {{"MaxSpeed", "35"}},
         "// " + Words(1024) + "//\nMaxSpeed 35\n"},
    };
    for (const Case& c : cases)
    {
        // An empty optional means the text was refused, so it is tested before the result is used.
        const std::optional<std::string> result = SetSettingsValues(c.text, c.values);
        ASSERT_TRUE(result.has_value()) << c.szName;
        EXPECT_EQ(*result, c.expected) << c.szName;
        // What the reader makes of it: the values set, every other pair as before.
        std::map<std::string, std::string> expectedPairs = PairsOf(c.text);
        // Lays the new values over the old pairs. A key that had no pair is added, and one that
        // had is replaced, whatever its spelling in the text.
        for (const auto& [name, value] : c.values)
            expectedPairs[SettingsKey(name)] = value;
        // A second check that does not lean on the expected text: an insertion that shifted keys
        // and values against each other would change the pairs.
        EXPECT_EQ(PairsOf(*result), expectedPairs) << c.szName;
    }
}

// Whatever came after an open comment would be read as part of it.
TEST(SettingsRewrite, RefusesATextWithACommentNotClosed)
{
    // The second text does close its comment, but after 1025 words, one more than the reader
    // allows, so it counts as open too.
    const std::string texts[] = {"NumAgents 5 // open", "// " + Words(1025) + "// MaxSpeed 2"};
    // The message shows the first 40 bytes, as the second text runs to more than 2000.
    for (const std::string& text : texts)
        EXPECT_FALSE(SetSettingsValues(text, {{"MaxSpeed", "35"}}).has_value()) << text.substr(0, 40);
}

// The eight weights as "Save weights" writes them.
const SettingsValues kWeights = {
    {"ViewDistance", "50"},    {"SeparationDistance", "60"}, {"SeparationWeight", "788"}, {"AlignmentWeight", "12"},
    {"CohesionWeight", "5.5"}, {"GoalWeight", "0.7"},        {"WanderWeight", "10"},      {"MaxSpeed", "35"},
};

bool IsAWeight(const std::string& key)
{
    // Both sides are folded, so "maxspeed" from a file matches "MaxSpeed" in the list. The test
    // below uses this to leave the weights out when it compares the keys that must not change.
    return std::any_of(kWeights.begin(), kWeights.end(),
                       [&](const auto& weight) { return SettingsKey(weight.first) == SettingsKey(key); });
}

// Each test gets a folder that holds nothing but settings.ini, so counting its entries reveals a
// file left behind by a save.
class SaveSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/veloran-save-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_Folder = szTemplate;
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string Path() const { return (m_Folder / "settings.ini").string(); }
    void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
    std::string Read() const
    {
        std::ostringstream bytes;
        // Copies the file byte for byte, line ends included. For an empty file the insertion marks
        // the stream as failed, and str() still gives the empty text.
        bytes << std::ifstream(Path(), std::ios::binary).rdbuf();
        return bytes.str();
    }
    size_t Entries() const
    {
        // The empty braces stand for the end iterator. The listing leaves out "." and "..", so a
        // folder with settings.ini alone counts 1.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_Folder), {}));
    }

    std::filesystem::path m_Folder;
};

// Whatever the layout, the file saved loads every weight as saved and every
// other key as before; a second save finds them all in place and changes
// nothing, where a shifted file grew by eight lines a save.
TEST_F(SaveSettings, WhatIsSavedReadsBack)
{
    struct Case
    {
        const char* szName;
        std::string text;
    };
    // The layouts are those where a new pair could go astray: a key alone at the end, comments,
    // repeated keys, a missing last line break, a byte-order mark.
    const Case cases[] = {
        {"odd word count: a key alone on the last line", "NumAgents 50\nGroupSize 5\nThreads\n"},
        {"a key alone at the end of a line of pairs", "NumAgents 50 GroupSize 5 FarAgents"},
        {"a weight alone at the end", "NumAgents 50 MaxSpeed"},
        {"comments", "// my flock // NumAgents 50\n// MaxSpeed 1 // GroupSize 5 // Threads //\n"},
        {"comment before a key alone", "NumAgents 50 // note // Threads\n"},
        {"Windows line ends", "NumAgents 50\r\nmaxspeed 20\r\nThreads\r\n"},
        {"no final line break", "NumAgents 50\nGoalWeight 2"},
        {"repeated keys", "MaxSpeed 1 NumAgents 50 MAXSPEED 2 GroupSize 4 maxspeed 3\n"},
        {"byte-order mark", "\xEF\xBB\xBFNumAgents 50\r\nViewDistance 70\r\n"},
        {"byte-order mark and a key alone", "\xEF\xBB\xBFThreads"},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        Write(c.text);
        // Filled from the text in memory, so it holds the state before the save whatever happens
        // to the file.
        SettingsTable before;
        ASSERT_TRUE(before.Read(c.text)) << c.szName;

        // An empty text means success; otherwise it is the reason, which the failed check prints.
        ASSERT_EQ(SaveSettingsValues(Path(), kWeights), "") << c.szName;
        const std::string saved = Read();
        // A new table for the saved file, so no value kept from before can make the checks pass.
        SettingsTable after;
        ASSERT_TRUE(after.Load(Path())) << c.szName;
        for (const auto& [name, value] : kWeights)
            EXPECT_EQ(after.GetText(name), value) << c.szName << ": " << name << " in\n" << saved;
        for (const std::string& key : before.WrittenKeys())
        {
            // The weights were compared with the saved values above; their old values may differ,
            // as with the row that had MaxSpeed at 3.
            if (IsAWeight(key))
                continue;
            EXPECT_EQ(after.GetText(key), before.GetText(key)) << c.szName << ": " << key << " in\n" << saved;
        }

        ASSERT_EQ(SaveSettingsValues(Path(), kWeights), "") << c.szName;
        // In the first row the eight weights went in before the lone Threads, so they still read
        // as keys. The second save finds them there with the same values and must give the same
        // bytes.
        EXPECT_EQ(Read(), saved) << c.szName;
        EXPECT_EQ(Entries(), 1u) << c.szName << ": no new file left";
    }
}

// A value that is not one word would read back as another: the save is
// refused, naming the key, and the file stays as it was.
TEST_F(SaveSettings, AValueThatWouldNotReadBackIsNotSaved)
{
    struct Case
    {
        const char* szName;
        SettingsValues values;
        std::string reason;
    };
    // The reason tells what the reader would find. "3 5" ends at the space and reads as 3. An
    // empty value lets the next word slide into its place, here NumAgents. In "GoalWeight // 2"
    // the mark stands where a value is due, so it is taken as the value and opens no comment.
    const Case cases[] = {
        {"two words", {{"MaxSpeed", "3 5"}}, "reads MaxSpeed as \"3\", not as the \"3 5\" saved"},
        {"no word", {{"MaxSpeed", ""}}, "reads MaxSpeed as \"NumAgents\", not as the \"\" saved"},
        {"a comment's mark", {{"GoalWeight", "// 2"}}, "reads GoalWeight as \"//\", not as the \"// 2\" saved"},
    };
    // NumAgents has to follow MaxSpeed here, since the row without a word expects that name in its
    // reason.
    const std::string text = "MaxSpeed 20\nNumAgents 50\n";
    for (const Case& c : cases)
    {
        Write(text);
        const std::string error = SaveSettingsValues(Path(), c.values);
        // The error begins with the name of the new file, whose ending after ".saving-" is not
        // known beforehand. The start and the reason are therefore checked apart.
        EXPECT_EQ(error.rfind(Path() + ".saving-", 0), 0u) << c.szName << ": " << error;
        EXPECT_NE(error.find(": " + c.reason), std::string::npos) << c.szName << ": " << error;
        EXPECT_EQ(Read(), text) << c.szName;
        EXPECT_EQ(Entries(), 1u) << c.szName << ": the new file is removed";
    }
}

// The first save makes the file, holding the values alone, as a new file of
// the user's; a first save that fails leaves no file, not even an empty one.
TEST_F(SaveSettings, AFirstSaveMakesTheFileOrNothing)
{
    ASSERT_EQ(SaveSettingsValues(Path(), {{"MaxSpeed", "30"}}), "");
    EXPECT_EQ(Read(), "MaxSpeed 30\n");
    const mode_t umaskNow = umask(0);
    umask(umaskNow);
    EXPECT_EQ(std::filesystem::status(Path()).permissions(), static_cast<std::filesystem::perms>(0666 & ~umaskNow));
    std::filesystem::remove(Path());

    const ChildRun run = CallInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Its stderr is under the limit too: the exit status tells.
        const std::string error = SaveSettingsValues(Path(), {{"MaxSpeed", "30"}});
        return error.find("cannot write: File too large") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(run.nExitStatus, 0) << "the save did not fail in the write: " << run.Describe();
    EXPECT_EQ(Entries(), 0u) << "a first save that failed left a file";
}

}  // namespace
