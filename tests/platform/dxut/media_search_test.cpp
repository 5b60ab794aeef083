/*
 * Checks how a media file is found from a relative name, by trying a list of root folders in
 * order. The fixture builds a small tree on disk and the tests move the working directory about in
 * it, since the first roots are relative to that directory. The last test looks at the list of
 * roots itself, which also holds folders around the executable.
 */
#include "platform/dxut/dxut_errors.h"
#include "platform/dxut/dxut_media_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A temporary tree: root/Data/Models/agent.x and root/a/b/c as a working
// directory three levels below it.
class MediaSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's tree.
        m_Root = fs::temp_directory_path() / ("dxut_media_" + std::to_string(getpid()));
        fs::create_directories(m_Root / "Data" / "Models");
        fs::create_directories(m_Root / "a" / "b" / "c");
        std::ofstream(m_Root / "Data" / "Models" / "agent.x") << "xof";
        m_OldDirectory = fs::current_path();
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process, so it must be put back for later
        // tests, and before the tree it may lie in is removed.
        fs::current_path(m_OldDirectory);
        fs::remove_all(m_Root);
    }

    HRESULT FindFrom(const fs::path& workingDirectory, std::wstring* pFound, int cch = 260)
    {
        fs::current_path(workingDirectory);
        std::vector<WCHAR> buffer(cch, L'?');
        // The name has Windows separators, which are ordinary characters in a POSIX path. The
        // tests expect forward slashes in the result.
        const HRESULT hr = DXUTFindDXSDKMediaFileCch(buffer.data(), cch, L"Data\\Models\\agent.x");
        *pFound = buffer.data();
        return hr;
    }

    fs::path m_Root;
    fs::path m_OldDirectory;
};

TEST_F(MediaSearchTest, FindsABackslashPathInTheWorkingDirectoryAndTwoParents)
{
    const struct
    {
        fs::path workingDirectory;
        const wchar_t* pExpected;
    } cases[] = {
        {m_Root, L"Data/Models/agent.x"},
        {m_Root / "a", L"../Data/Models/agent.x"},
        {m_Root / "a" / "b", L"../../Data/Models/agent.x"},
    };
    for (const auto& c : cases)
    {
        std::wstring found;
        EXPECT_EQ(FindFrom(c.workingDirectory, &found), S_OK) << c.workingDirectory;
        EXPECT_EQ(found, c.pExpected) << c.workingDirectory;
    }
}

TEST_F(MediaSearchTest, ThreeLevelsUpIsTooFarAndGivesTheNotFoundCode)
{
    // From root/a/b/c the farthest root, "../..", is root/a, one level short of the folder that
    // holds Data.
    std::wstring found;
    EXPECT_EQ(FindFrom(m_Root / "a" / "b" / "c", &found), DXUTERR_MEDIANOTFOUND);
    // On failure the buffer still gets the requested name, with its slashes converted.
    EXPECT_EQ(found, L"Data/Models/agent.x");
    EXPECT_NE(DXUTDescribeHResult(DXUTERR_MEDIANOTFOUND).find("DXUTERR_MEDIANOTFOUND"), std::string::npos);
}

TEST_F(MediaSearchTest, SearchesTheRootsInOrderAndSkipsFolders)
{
    fs::create_directories(m_Root / "a" / "Data" / "Models" / "agent.x");  // a folder, not a file
    // The first root has only a folder of that name and the second does not exist. Neither may end
    // the search or count as a hit, so the third one wins.
    const auto found = FindMediaFileUnder("Data/Models/agent.x", {m_Root / "a", m_Root / "nowhere", m_Root});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, m_Root / "Data/Models/agent.x");
}

TEST_F(MediaSearchTest, RefusesNullArgumentsAndShortBuffers)
{
    WCHAR buffer[8];
    EXPECT_EQ(DXUTFindDXSDKMediaFileCch(nullptr, 260, L"x"), E_INVALIDARG);
    EXPECT_EQ(DXUTFindDXSDKMediaFileCch(buffer, 8, nullptr), E_INVALIDARG);
    std::wstring found;
    // The file exists, but its name takes 19 characters and a terminator, so a buffer of 8 is
    // refused.
    EXPECT_EQ(FindFrom(m_Root, &found, 8), E_INVALIDARG);
}

TEST(MediaSearchRootsTest, ExecutableFolderFollowsTheWorkingDirectory)
{
    const std::vector<fs::path> roots = MediaSearchRoots();
    ASSERT_EQ(roots.size(), 7u);
    EXPECT_EQ(roots[0], fs::path());
    EXPECT_EQ(roots[1], fs::path(".."));
    EXPECT_EQ(roots[2], fs::path("../.."));
    // Roots 3 to 5 are the executable's folder and its two parents. For a program in /opt/x/bin,
    // roots[4] is /opt/x and roots[6] is /opt/x/share/dxut_unit_tests. The test relies on its own
    // executable having that name.
    EXPECT_EQ(roots[4], roots[3].parent_path());
    EXPECT_EQ(roots[5], roots[4].parent_path());
    EXPECT_TRUE(fs::exists(roots[3] / "dxut_unit_tests"));
    // Where an installed program (PREFIX/bin/NAME) finds its files.
    EXPECT_EQ(roots[6], roots[4] / "share" / "dxut_unit_tests");
}

}  // namespace
