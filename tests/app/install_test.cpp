// The installed program: `cmake --install` into a fresh prefix, then the
// installed veloran run headless from a folder of its own, which holds no
// settings.ini and no Data/, must draw exactly the picture the program in the
// build tree draws beside copies of them. And `cpack -G DEB` packs the same
// files under /usr with the libraries they need.
#include "app_runner.h"
#include "probe_runner.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the install and the package hold, relative to the prefix.
const char* const kInstalledFiles[] = {
    "bin/veloran",
    "share/veloran/settings.ini",
    "share/veloran/Data/Models/agent.x",
    "share/veloran/Data/Models/missile1-color.dds",
    "share/veloran/Data/Models/missile1-normal.dds",
    "share/veloran/Data/Textures/biggerStars.dds",
    "share/veloran/Data/Shaders/Instancing.fx",
    "share/applications/veloran.desktop",
    "share/icons/hicolor/scalable/apps/veloran.svg",
    "share/man/man1/veloran.1.gz",
    "share/doc/veloran/copyright",
};

const std::vector<std::string> kShortRun = {"-headless", "-noerrormsgboxes", "-constantframetime:0.0166667",
                                            "-quitafterframe:20", "-screenshot:frame.png"};

ChildRun RunIn(const std::vector<std::string>& arguments, const std::string& folder)
{
    ChildCommand command;
    command.arguments = arguments;
    command.folder = folder;
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    UseHome(TemporaryPath("home"), &command);
    return RunChild(command, {.nTimeoutSeconds = 120});
}

TEST(Install, TheInstalledProgramRunsFromAnyFolderAsTheBuiltOneDoes)
{
    const fs::path prefix = TemporaryPath("prefix");
    const ChildRun install = RunIn({CMAKE_COMMAND, "--install", VELORAN_BINARY_DIR, "--prefix", prefix.string()}, "");
    ASSERT_EQ(install.nExitStatus, 0) << install.Describe() << install.out;
    for (const char* szFile : kInstalledFiles)
        EXPECT_TRUE(fs::is_regular_file(prefix / szFile)) << szFile;

    const fs::path elsewhere = TemporaryPath("elsewhere");
    fs::create_directories(elsewhere);
    std::vector<std::string> installed = {(prefix / "bin/veloran").string()};
    installed.insert(installed.end(), kShortRun.begin(), kShortRun.end());
    const ChildRun run = RunIn(installed, elsewhere.string());
    ASSERT_EQ(run.nExitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err, "");

    ScratchFolder built;
    std::vector<std::string> inTree = {ProgramPath()};
    inTree.insert(inTree.end(), kShortRun.begin(), kShortRun.end());
    const ChildRun builtRun = RunIn(inTree, built.Path());
    ASSERT_EQ(builtRun.nExitStatus, 0) << builtRun.Describe();

    const Picture picture = LoadPicture((elsewhere / "frame.png").string());
    ASSERT_EQ(picture.nWidth, 1024);
    EXPECT_TRUE(picture == LoadPicture(built.File("frame.png"))) << "the installed program drew another picture";

    // The page and the licence as they are in the source.
    const ChildRun manPage = RunCommand("gzip -dc " + (prefix / "share/man/man1/veloran.1.gz").string() + " | cmp - " +
                                        SourcePath("packaging/veloran.1"));
    EXPECT_EQ(manPage.nExitStatus, 0) << manPage.Describe() << manPage.out;
    EXPECT_EQ(ReadWholeFile(prefix / "share/doc/veloran/copyright"), ReadWholeFile(SourcePath("LICENSE")));

    const ChildRun version = RunIn({(prefix / "bin/veloran").string(), "--version"}, elsewhere.string());
    EXPECT_EQ(version.out, std::string("veloran ") + VELORAN_VERSION + "\n");
}

// The sources the build tree was made from are no place of an installed
// program's: with its own files gone it says so, and names no path in them.
TEST(Install, TheInstalledProgramNeverLooksInTheSourceTree)
{
    const fs::path prefix = TemporaryPath("prefix");
    const ChildRun install = RunIn({CMAKE_COMMAND, "--install", VELORAN_BINARY_DIR, "--prefix", prefix.string()}, "");
    ASSERT_EQ(install.nExitStatus, 0) << install.Describe() << install.out;
    fs::remove(prefix / "share/veloran/settings.ini");
    fs::remove_all(prefix / "share/veloran/Data");

    const fs::path elsewhere = TemporaryPath("elsewhere");
    fs::create_directories(elsewhere);
    std::vector<std::string> installed = {(prefix / "bin/veloran").string()};
    installed.insert(installed.end(), kShortRun.begin(), kShortRun.end());
    const ChildRun run = RunIn(installed, elsewhere.string());
    EXPECT_EQ(run.nExitStatus, 255) << run.Describe();
    EXPECT_NE(run.err.find("Could not find Settings INI file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find((prefix / "share/veloran/settings.ini").string()), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(SourcePath("settings.ini")), std::string::npos) << run.err;
}

TEST(Install, TheDebianPackageHoldsTheFilesUnderUsr)
{
    if (std::string(DPKG_DEB_COMMAND).empty())
        GTEST_SKIP() << "no dpkg-deb here to read the package back";
    const fs::path packages = TemporaryPath("packages");
    const ChildRun pack = RunIn({CPACK_COMMAND, "-G", "DEB", "--config",
                                 std::string(VELORAN_BINARY_DIR) + "/CPackConfig.cmake", "-B", packages.string()},
                                "");
    ASSERT_EQ(pack.nExitStatus, 0) << pack.Describe() << pack.out;
    const fs::path deb = packages / ("veloran_" + std::string(VELORAN_VERSION) + "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << pack.out;

    const ChildRun contents = RunIn({DPKG_DEB_COMMAND, "--contents", deb.string()}, "");
    ASSERT_EQ(contents.nExitStatus, 0) << contents.Describe();
    for (const char* szFile : kInstalledFiles)
        EXPECT_NE(contents.out.find(" ./usr/" + std::string(szFile) + "\n"), std::string::npos) << szFile << "\n"
                                                                                                << contents.out;

    // The libraries the program links, found by dpkg-shlibdeps, and the
    // drivers and the font it opens at run time (FreeType, fontconfig and the font
    // also draw the message box's own window).
    const ChildRun depends = RunIn({DPKG_DEB_COMMAND, "--field", deb.string(), "Depends"}, "");
    for (const char* szPackage :
         {"libsdl2-2.0-0", "libepoxy0", "libfreetype6", "libfontconfig1", "libgl1-mesa-dri", "fonts-liberation"})
        EXPECT_NE(depends.out.find(szPackage), std::string::npos) << szPackage << " in " << depends.out;
}

}  // namespace
