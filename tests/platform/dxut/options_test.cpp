/*
 * Checks the command-line parser, which reads a list of arguments into one options struct or fails
 * with an error text. Accepted arguments are checked through a small predicate for each case, as
 * each option fills a different field. Rejected ones must be named in the error and leave the
 * caller's struct as it was. The help text is compared with a list of option names kept by hand,
 * so a new option needs an entry there as well as in the tables.
 */
#include "platform/dxut/dxut_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AcceptedCase
{
    std::vector<std::string> arguments;
    std::function<bool(const DXUTOptions&)> holds;
    const char* pWhat;
};

TEST(DXUTOptionsTest, AcceptsEveryOptionWithItsValue)
{
    // A width of 0 stands for no width given. Arguments are read from left to right, so -windowed
    // after -fullscreen wins, while -input adds up: one event and then two make 3. Only the first
    // colon ends the option name, which lets "C:/a.png" keep its own. The floats are compared
    // exactly, so "25e-3" must give the same value as 0.025f.
    const AcceptedCase cases[] = {
        {{},
         [](const DXUTOptions& o) {
             return o.nWidth == 0 && o.startMode == DXUTStartMode::AsProgramAsks && !o.bHeadless;
         },
         "defaults"},
        {{"-width:800", "-height:600"},
         [](const DXUTOptions& o) { return o.nWidth == 800 && o.nHeight == 600; },
         "size"},
        {{"-fullscreen", "-windowed"},
         [](const DXUTOptions& o) { return o.startMode == DXUTStartMode::Windowed; },
         "last mode wins"},
        {{"-fullscreen"}, [](const DXUTOptions& o) { return o.startMode == DXUTStartMode::FullScreen; }, "full screen"},
        {{"-headless", "-noerrormsgboxes", "-help"},
         [](const DXUTOptions& o) { return o.bHeadless && o.bNoErrorMsgBoxes && o.bHelp; },
         "switches"},
        {{"-quitafterframe:7"}, [](const DXUTOptions& o) { return o.nQuitAfterFrame == 7; }, "quit frame"},
        {{"-constantframetime:0.025"},
         [](const DXUTOptions& o) { return o.fConstantFrameTime == 0.025f; },
         "frame time"},
        {{"-constantframetime:.5"}, [](const DXUTOptions& o) { return o.fConstantFrameTime == 0.5f; }, "no units"},
        {{"-constantframetime:25e-3"}, [](const DXUTOptions& o) { return o.fConstantFrameTime == 0.025f; }, "exponent"},
        {{"-screenshot:out/shot.png"},
         [](const DXUTOptions& o) { return o.screenshotPath == "out/shot.png"; },
         "screenshot"},
        {{"-screenshot:C:/a.png"},
         [](const DXUTOptions& o) { return o.screenshotPath == "C:/a.png"; },
         "colon in path"},
        {{"-record:frames"}, [](const DXUTOptions& o) { return o.recordPath == "frames"; }, "record"},
        {{"-forcevsversion:2"}, [](const DXUTOptions& o) { return o.nForcedVertexShaderMajor == 2; }, "vs version"},
        {{"-input:1=F1", "-input:2=ESC,3=click:4:5"},
         [](const DXUTOptions& o) { return o.inputScript.size() == 3; },
         "scripts add up"},
    };
    for (const AcceptedCase& c : cases)
    {
        DXUTOptions options;
        std::string error;
        ASSERT_TRUE(DXUTParseOptions(c.arguments, &options, &error)) << c.pWhat << ": " << error;
        EXPECT_TRUE(c.holds(options)) << c.pWhat;
    }
}

TEST(DXUTOptionsTest, RejectsBadValuesAndNamesTheArgument)
{
    // Each entry breaks one rule: a value out of range, text left over after the number, an empty
    // value, a missing colon, a value given to a switch, or no dash at all. The C library's float
    // parser would take "inf", "nan" and the hexadecimal "0x1p-4", so these need a refusal of
    // their own. The digits-only rule holds inside -input scripts too.
    const char* const bad[] = {
        "-width:0",
        "-width:-5",
        "-width:abc",
        "-width:800x",
        // Only digits: strtol alone would take a sign, white space in front or
        // a number cut off by one.
        "-width:+800",
        "-width: 800",
        "-width:800 ",
        "-width:-",
        "-width:99999999999999999999",
        "-quitafterframe:0x10",
        "-input:+1=F1",
        "-input:1=move:+5:5",
        "-input:1=wheel:5:5: 2",
        "-width:",
        "-height:99999",
        "-quitafterframe:0",
        "-quitafterframe:2.5",
        "-constantframetime:0",
        "-constantframetime:-1",
        "-constantframetime:fast",
        "-constantframetime:inf",
        "-constantframetime:nan",
        "-constantframetime:+0.5",
        "-constantframetime: 0.5",
        "-constantframetime:0x1p-4",
        "-constantframetime:.",
        "-constantframetime:1e",
        "-constantframetime:0.5s",
        "-forcevsversion:4",
        "-forcevsversion:0",
        "-screenshot:",
        "-record:",
        "-input:",
        "-input:F1",
        "-input:0=F1",
        "-input:1=NOSUCHKEY",
        "-width",
        "-headless:1",
        "-bogus",
        "windowed",
    };
    for (const char* pArgument : bad)
    {
        DXUTOptions options;
        // A value that none of the arguments contains, so a parser that wrote defaults or a
        // half-read width into the caller's struct would be noticed.
        options.nWidth = 123;
        std::string error;
        // A valid switch goes first, so the error has to name the argument that failed and not
        // simply the first one.
        EXPECT_FALSE(DXUTParseOptions({"-headless", pArgument}, &options, &error)) << pArgument;
        EXPECT_NE(error.find(pArgument), std::string::npos) << "message \"" << error << "\" names " << pArgument;
        EXPECT_EQ(options.nWidth, 123) << "a failed parse leaves the options untouched: " << pArgument;
    }
}

TEST(DXUTOptionsTest, HelpTextListsEveryOption)
{
    const std::string help = DXUTOptionsHelpText();
    // Names ending in a colon take a value, and the help text has to show the colon as well.
    for (const char* pName :
         {"-width:", "-height:", "-windowed", "-fullscreen", "-headless", "-quitafterframe:", "-constantframetime:",
          "-screenshot:", "-record:", "-forcevsversion:", "-input:", "-noerrormsgboxes", "-help"})
        EXPECT_NE(help.find(pName), std::string::npos) << pName;
}

}  // namespace
