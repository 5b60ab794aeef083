// The X server that the real-window runs start for themselves: two at once
// have displays and screens of their own, and a server offers no core font
// that SDL's message box could draw with, whatever fonts the machine has,
// unless it is given a folder that holds one.
#include "probe_runner.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The patterns SDL's box asks the X server for; with no font matching either
// it cannot draw its own box.
const char* const kSdlBoxFontPatterns[] = {"-*-*-medium-r-normal--*-120-*-*-*-*-*-*",
                                           "-*-*-medium-r-normal--0-120-*-*-p-0-iso8859-1"};

// What a client of the server sees: its screen and the core fonts that match
// SDL's patterns.
struct ServerView
{
    bool bOpened = false;
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::string> boxFonts;
};

ServerView Look(const XServer& server)
{
    ServerView view;
    Display* pDisplay = XOpenDisplay(server.Display().c_str());
    if (!pDisplay)
        return view;
    view.bOpened = true;
    view.nWidth = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
    view.nHeight = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
    for (const char* szPattern : kSdlBoxFontPatterns)
    {
        int nCount = 0;
        char** ppNames = XListFonts(pDisplay, szPattern, 16, &nCount);
        for (int i = 0; i < nCount; ++i)
            view.boxFonts.push_back(ppNames[i]);
        if (ppNames)
            XFreeFontNames(ppNames);
    }
    XCloseDisplay(pDisplay);
    return view;
}

// A folder of X core fonts holding one bitmap font of twelve points, which
// SDL's patterns match.
std::string FolderWithABoxFont()
{
    const std::string folder = TemporaryPath("fonts");
    std::filesystem::create_directories(folder);
    const char* szName = "-veloran-test-medium-r-normal--12-120-75-75-p-60-iso8859-1";
    std::ofstream font(folder + "/test.bdf");
    font << "STARTFONT 2.1\nFONT " << szName
         << "\nSIZE 12 75 75\nFONTBOUNDINGBOX 6 12 0 -2\n"
            "STARTPROPERTIES 2\nFONT_ASCENT 10\nFONT_DESCENT 2\nENDPROPERTIES\n"
            "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n";
    for (int nRow = 0; nRow < 12; ++nRow)
        font << "FC\n";
    font << "ENDCHAR\nENDFONT\n";
    std::ofstream(folder + "/fonts.dir") << "1\ntest.bdf " << szName << "\n";
    return folder;
}

TEST(XServer, TwoAtOnceHaveTheirOwnDisplaysAndScreens)
{
    if (!IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const XServer small({.screen = "640x480x24"});
    const XServer large({.screen = "800x600x24"});
    ASSERT_TRUE(small.IsRunning()) << small.Failure();
    ASSERT_TRUE(large.IsRunning()) << large.Failure();
    EXPECT_NE(small.Display(), large.Display());
    const ServerView smallView = Look(small);
    const ServerView largeView = Look(large);
    ASSERT_TRUE(smallView.bOpened) << small.Display();
    ASSERT_TRUE(largeView.bOpened) << large.Display();
    EXPECT_EQ(smallView.nWidth, 640);
    EXPECT_EQ(smallView.nHeight, 480);
    EXPECT_EQ(largeView.nWidth, 800);
    EXPECT_EQ(largeView.nHeight, 600);
}

TEST(XServer, OffersSdlsBoxAFontOnlyFromTheFoldersItIsGiven)
{
    if (!IsXvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const XServer plain;
    const XServer withFont({.fontPath = FolderWithABoxFont()});
    ASSERT_TRUE(plain.IsRunning()) << plain.Failure();
    ASSERT_TRUE(withFont.IsRunning()) << withFont.Failure();
    const ServerView plainView = Look(plain);
    const ServerView withFontView = Look(withFont);
    ASSERT_TRUE(plainView.bOpened && withFontView.bOpened);
    EXPECT_TRUE(plainView.boxFonts.empty()) << "SDL's box could draw with " << plainView.boxFonts.front();
    EXPECT_FALSE(withFontView.boxFonts.empty()) << "the folder's font is not on the server's font path";
}

}  // namespace
