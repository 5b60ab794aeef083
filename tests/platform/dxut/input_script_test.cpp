/*
 * Checks the parser that turns a script such as "5=ESC,2=F4" into a list of events, each tied to a
 * frame number. Two small builders make the expected events, one for keys and one for pointer and
 * resize events, and a table compares them field by field with what the parser returns. The other
 * tests cover what happens to the caller's list: good entries are added behind what it already
 * holds, and a script with any bad entry adds nothing and gives an error text.
 */
#include "platform/dxut/dxut_input_script.h"
#include "platform/win32/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

using Kind = DXUTScriptedEventKind;

struct ScriptCase
{
    const char* pScript;
    DXUTScriptedEvent expected;
};

// Leaves the coordinates and the wheel count at the defaults of the struct. The table compares
// these too, so a key event must come out of the parser with them unchanged.
DXUTScriptedEvent Key(UINT nFrame, Kind kind, UINT nKey, bool bAlt = false)
{
    DXUTScriptedEvent event;
    event.nFrame = nFrame;
    event.kind = kind;
    event.nVirtualKey = nKey;
    event.bAlt = bAlt;
    return event;
}

// Also builds resize events, where nX and nY carry the width and height.
DXUTScriptedEvent Pointer(UINT nFrame, Kind kind, int nX, int nY, int nNotches = 0)
{
    DXUTScriptedEvent event;
    event.nFrame = nFrame;
    event.kind = kind;
    event.nX = nX;
    event.nY = nY;
    event.nWheelNotches = nNotches;
    return event;
}

TEST(DXUTInputScriptTest, ParsesEveryEventKind)
{
    // Names are read without regard to case ("f12", "period"), and a letter gives its upper-case
    // code, so "a" becomes 'A'. DOWN alone is the arrow key, while "down:" with a colon is the
    // action of holding a key.
    const ScriptCase cases[] = {
        {"1=F1", Key(1, Kind::KeyPress, VK_F1)},
        {"12=f12", Key(12, Kind::KeyPress, VK_F12)},
        {"2=a", Key(2, Kind::KeyPress, 'A')},
        {"2=7", Key(2, Kind::KeyPress, '7')},
        {"3=ESC", Key(3, Kind::KeyPress, VK_ESCAPE)},
        {"3=PAUSE", Key(3, Kind::KeyPress, VK_PAUSE)},
        {"3=SPACE", Key(3, Kind::KeyPress, VK_SPACE)},
        {"3=PRIOR", Key(3, Kind::KeyPress, VK_PRIOR)},
        {"3=NEXT", Key(3, Kind::KeyPress, VK_NEXT)},
        {"3=HOME", Key(3, Kind::KeyPress, VK_HOME)},
        {"3=period", Key(3, Kind::KeyPress, VK_OEM_PERIOD)},
        {"3=down:SHIFT", Key(3, Kind::KeyDown, VK_SHIFT)},
        {"3=LEFT", Key(3, Kind::KeyPress, VK_LEFT)},
        {"3=DOWN", Key(3, Kind::KeyPress, VK_DOWN)},
        {"4=ALT+RETURN", Key(4, Kind::KeyPress, VK_RETURN, true)},
        {"5=down:UP", Key(5, Kind::KeyDown, VK_UP)},
        {"6=up:RIGHT", Key(6, Kind::KeyUp, VK_RIGHT)},
        {"7=click:10:20", Pointer(7, Kind::Click, 10, 20)},
        {"7=rclick:1:2", Pointer(7, Kind::RightClick, 1, 2)},
        {"8=ldown:3:4", Pointer(8, Kind::LeftDown, 3, 4)},
        {"8=lup:-3:4", Pointer(8, Kind::LeftUp, -3, 4)},
        {"8=rdown:5:6", Pointer(8, Kind::RightDown, 5, 6)},
        {"8=rup:5:6", Pointer(8, Kind::RightUp, 5, 6)},
        {"9=move:100:200", Pointer(9, Kind::Move, 100, 200)},
        {"9=wheel:1:2:-3", Pointer(9, Kind::Wheel, 1, 2, -3)},
        {"10=resize:640:480", Pointer(10, Kind::Resize, 640, 480)},
    };
    for (const ScriptCase& c : cases)
    {
        // A new list for each case, because the parser appends and the size check below expects
        // exactly one event.
        std::vector<DXUTScriptedEvent> events;
        std::string error;
        ASSERT_TRUE(DXUTParseInputScript(c.pScript, &events, &error)) << c.pScript << ": " << error;
        ASSERT_EQ(events.size(), 1u) << c.pScript;
        const DXUTScriptedEvent& e = events[0];
        EXPECT_EQ(e.nFrame, c.expected.nFrame) << c.pScript;
        EXPECT_EQ(e.kind, c.expected.kind) << c.pScript;
        EXPECT_EQ(e.nVirtualKey, c.expected.nVirtualKey) << c.pScript;
        EXPECT_EQ(e.bAlt, c.expected.bAlt) << c.pScript;
        EXPECT_EQ(e.nX, c.expected.nX) << c.pScript;
        EXPECT_EQ(e.nY, c.expected.nY) << c.pScript;
        EXPECT_EQ(e.nWheelNotches, c.expected.nWheelNotches) << c.pScript;
    }
}

TEST(DXUTInputScriptTest, KeepsTheWrittenOrderAndAppends)
{
    std::vector<DXUTScriptedEvent> events = {Key(1, Kind::KeyPress, VK_F1)};
    std::string error;
    // The frames 5, 2, 5 are out of order on purpose: the parser must not sort them. The F1 event
    // already in the list stays at index 0, so the new ones start at 1.
    ASSERT_TRUE(DXUTParseInputScript("5=ESC,2=F4,5=click:1:1", &events, &error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].nVirtualKey, VK_ESCAPE);
    EXPECT_EQ(events[2].nVirtualKey, VK_F4);
    EXPECT_EQ(events[3].kind, Kind::Click);
}

TEST(DXUTInputScriptTest, RejectsMalformedEntriesWithoutAppending)
{
    // Some entries fail only in part: "1=F1,,2=F2" and "1=F1," begin with a valid event, which
    // must not reach the list either. Others miss by one field, such as a click with one or three
    // numbers, or break a range, such as frame 0 or a resize to width 0.
    const char* const bad[] = {
        "F1",
        "=F1",
        "0=F1",
        "-1=F1",
        "x=F1",
        "1=",
        "1=F13",
        "1=ESCAPE",
        "1=ALT+",
        "1=down:",
        "1=down:F1:F2",
        "1=click:10",
        "1=click:10:20:30",
        "1=click:a:b",
        "1=wheel:1:2",
        "1=resize:0:480",
        "1=resize:-5:5",
        "1=move:99999:0",
        "1=F1,,2=F2",
        "1=F1,",
        "1=hover:1:2",
    };
    for (const char* pScript : bad)
    {
        std::vector<DXUTScriptedEvent> events;
        std::string error;
        EXPECT_FALSE(DXUTParseInputScript(pScript, &events, &error)) << pScript;
        EXPECT_TRUE(events.empty()) << pScript;
        EXPECT_FALSE(error.empty()) << pScript;
    }
}

}  // namespace
