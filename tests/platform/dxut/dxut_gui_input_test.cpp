// The dialog's input handling, without a device: messages in, events, values
// and "taken" results out.
#include "platform/dxut/dxut_gui.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Where the dialog sits in the client area; the cases give points relative to it.
constexpr int DIALOG_X = 300;
// Neither offset is zero, so a hit test that forgot to subtract the dialog's location would miss
// the controls.
constexpr int DIALOG_Y = 40;

// Events carry these IDs, so a case names the control it expects by them. 99 stays free for the
// lookup that must fail.
enum ControlId
{
    ID_BUTTON = 1,
    ID_CHECKBOX = 2,
    ID_SLIDER = 3,
    ID_LABEL = 4,
    ID_HIDDEN_BUTTON = 5,
    ID_LEFT_BUTTON = 6,
    ID_WIDE_SLIDER = 7,
};

// Virtual-key codes of letters equal their upper-case characters. 'A' is bound to nothing, and the
// cases use it as a key that must pass through.
constexpr UINT HOTKEY_HIDDEN_BUTTON = 'C';
constexpr UINT HOTKEY_CHECKBOX = 'D';

// The slider is 112 pixels wide with a 12-pixel thumb: its track starts 6
// pixels in and one pixel of thumb travel is one value of its 0 to 100 range,
// so the thumb's centre for value v is at x = 16 + v.
constexpr int SliderX(int nValue)
{
    // 10 for the slider's left edge plus 6 for half the thumb, so value 80 lies at x = 96. This
    // does not fit the wide slider, where one pixel of travel covers 100 values.
    return 16 + nValue;
}
// Half-way down the slider, which spans 70 to 90, and below the label, which ends at 75. The
// overlap case uses y = 72 instead.
constexpr int SLIDER_Y = 80;

typedef std::pair<UINT, int> Event;  // event code, control ID
// Global because the callback is a plain function with no fixture to write to. Whoever starts a
// new case must clear it, or the events of the last one would be counted again.
std::vector<Event> s_Events;

// Appends in order of arrival, so a case checks the sequence as well as the number of events.
void CALLBACK RecordEvent(UINT nEvent, int nControlID, CDXUTControl* pControl, void*)
{
    EXPECT_EQ(pControl->GetID(), nControlID);
    s_Events.emplace_back(nEvent, nControlID);
}

struct Message
{
    UINT uMsg;
    WPARAM wParam;
    int x, y;  // relative to the dialog
    // What MsgProc must return. Taken does not mean that an event fired: a wheel step at the end
    // of the range is taken and fires nothing, and so are moves while a pressed button holds the
    // mouse.
    bool bTaken;
};

Message Down(int x, int y, bool bTaken)
{
    return {WM_LBUTTONDOWN, MK_LBUTTON, x, y, bTaken};
}
Message Up(int x, int y, bool bTaken)
{
    return {WM_LBUTTONUP, 0, x, y, bTaken};
}
// The wParam is 0 even in the middle of a drag, so the dialog has to remember the press and cannot
// look for MK_LBUTTON here.
Message Move(int x, int y, bool bTaken)
{
    return {WM_MOUSEMOVE, 0, x, y, bTaken};
}
Message RightDown(int x, int y)
{
    return {WM_RBUTTONDOWN, MK_RBUTTON, x, y, false};
}
Message RightUp(int x, int y)
{
    return {WM_RBUTTONUP, 0, x, y, false};
}
// The high word of wParam is a signed 16-bit distance: -3 notches make -360, stored as 0xFE98. The
// -200 notches of one case make -24000, which still fits. The control that gets the step has to
// come from the last Move.
Message Wheel(int nNotches, bool bTaken)
{
    // Screen coordinates, which the dialog must not read.
    return {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint32_t>(nNotches * WHEEL_DELTA)), -5000, -5000, bTaken};
}
Message Key(UINT nVirtualKey, bool bTaken)
{
    return {WM_KEYDOWN, nVirtualKey, 0, 0, bTaken};
}

class DXUTDialogInputTest : public ::testing::Test
{
protected:
    void SetUp() override { Build(); }

    // A fresh dialog, as each case needs.
    void Build()
    {
        // Events of the previous case would otherwise be compared with the next one's
        // expectations.
        s_Events.clear();
        m_pDialog = std::make_unique<CDXUTDialog>();
        CDXUTDialog& dialog = *m_pDialog;
        dialog.Init(&m_Manager);
        dialog.SetCallback(RecordEvent);
        dialog.SetLocation(DIALOG_X, DIALOG_Y);
        // The size does not bound the controls: the left button and the wide slider lie outside
        // these 150 by 150 pixels and must still react.
        dialog.SetSize(150, 150);
        dialog.AddButton(ID_BUTTON, L"Button", 10, 10, 100, 20);
        dialog.AddCheckBox(ID_CHECKBOX, L"Check", 10, 40, 100, 20, false, HOTKEY_CHECKBOX, false, &m_pCheckBox);
        dialog.AddSlider(ID_SLIDER, 10, 70, 112, 20, 0, 100, 50, false, &m_pSlider);
        // Overlaps the slider's top, as the panel's labels do.
        dialog.AddStatic(ID_LABEL, L"Label", 10, 60, 100, 15);
        // Hidden but with a hot key, so that one control shows both rules: clicks pass it by while
        // its key still fires it.
        CDXUTButton* pHidden = nullptr;
        dialog.AddButton(ID_HIDDEN_BUTTON, L"Hidden", 10, 130, 100, 20, HOTKEY_HIDDEN_BUTTON, false, &pHidden);
        pHidden->SetVisible(false);
        dialog.AddButton(ID_LEFT_BUTTON, L"Outside", -60, 200, 50, 20);
        // A range of 10000 tells a step in proportion to the range from a fixed step of one, which
        // the other slider's 0 to 100 cannot do.
        dialog.AddSlider(ID_WIDE_SLIDER, 10, 230, 112, 20, 0, 10000, 5000, false, &m_pWideSlider);
    }

    // Coordinates may go negative: x = -400 becomes -100 in the client area and is packed into 16
    // bits, so the dialog has to read it back as signed.
    bool Send(const Message& message)
    {
        LPARAM lParam =
            MAKELPARAM(static_cast<uint32_t>(message.x + DIALOG_X), static_cast<uint32_t>(message.y + DIALOG_Y));
        return m_pDialog->MsgProc(nullptr, message.uMsg, message.wParam, lParam);
    }

    // Declared before the dialog, which holds its address, and so destroyed after it.
    CDXUTDialogResourceManager m_Manager;
    std::unique_ptr<CDXUTDialog> m_pDialog;
    // These point to controls of the current dialog; Build sets them anew each time it replaces
    // that dialog.
    CDXUTCheckBox* m_pCheckBox = nullptr;
    CDXUTSlider* m_pSlider = nullptr;
    CDXUTSlider* m_pWideSlider = nullptr;
};

struct InputCase
{
    const char* pName;
    std::vector<Message> messages;
    // One event for each message that changes a value, not for each step: from 50, a wheel of 1
    // and then -3 gives 51 and 48 with two events.
    std::vector<Event> expectedEvents;
    // The double click ends unchecked: its second press arrives as WM_LBUTTONDBLCLK, must count as
    // a press, and flips the box back.
    bool bCheckedAfter;
    // 50, the starting value, where a case leaves the slider alone. In the key case it goes 51,
    // 52, 62, 72, 62, 61: six changes and six events.
    int nSliderValueAfter;
};

const Event BUTTON_CLICK = {EVENT_BUTTON_CLICKED, ID_BUTTON};
const Event CHECKBOX_CHANGE = {EVENT_CHECKBOX_CHANGED, ID_CHECKBOX};
const Event SLIDER_CHANGE = {EVENT_SLIDER_VALUE_CHANGED, ID_SLIDER};

// The drag case grabs the thumb 3 pixels right of its centre, and that offset must hold
// throughout. The first move gives 54 although it is 40 pixels below; the second differs in y
// alone and changes nothing. Far right clamps to 100, and further right fires no more. Then come 3
// and, at x = -400, 0: four events in all. The page-key case likewise reaches 100 in five steps,
// and the two keys after that are taken without an event.
const InputCase INPUT_CASES[] = {
    {"button click fires on the release inside", {Down(20, 15, true), Up(60, 25, true)}, {BUTTON_CLICK}, false, 50},
    {"button released outside fires nothing",
     {Down(20, 15, true), Move(300, 300, true), Up(300, 300, true)},
     {},
     false,
     50},
    {"button dragged off and back fires",
     {Down(20, 15, true), Move(20, 90, true), Move(20, 15, true), Up(20, 15, true)},
     {BUTTON_CLICK},
     false,
     50},
    {"press outside then release on the button fires nothing",
     {Down(140, 15, false), Up(20, 15, false)},
     {},
     false,
     50},
    {"check box click flips it", {Down(15, 45, true), Up(15, 45, true)}, {CHECKBOX_CHANGE}, true, 50},
    {"check box double click flips it twice",
     {Down(15, 45, true), Up(15, 45, true), {WM_LBUTTONDBLCLK, MK_LBUTTON, 15, 45, true}, Up(15, 45, true)},
     {CHECKBOX_CHANGE, CHECKBOX_CHANGE},
     false,
     50},
    {"check box hot key flips it", {Key(HOTKEY_CHECKBOX, true)}, {CHECKBOX_CHANGE}, true, 50},
    {"slider track click moves the thumb there",
     {Down(SliderX(80), SLIDER_Y, true), Up(SliderX(80), SLIDER_Y, true)},
     {SLIDER_CHANGE},
     false,
     80},
    {"slider press on the thumb alone changes nothing",
     {Down(SliderX(50) + 4, SLIDER_Y, true), Up(SliderX(50) + 4, SLIDER_Y, true)},
     {},
     false,
     50},
    {"slider drag fires once per change and clamps",
     {Down(SliderX(50) + 3, SLIDER_Y, true), Move(SliderX(54) + 3, SLIDER_Y + 40, true),
      Move(SliderX(54) + 3, SLIDER_Y, true), Move(SliderX(50) + 1000, SLIDER_Y, true),
      Move(SliderX(50) + 2000, SLIDER_Y, true), Move(SliderX(3) + 3, SLIDER_Y, true), Move(-400, SLIDER_Y, true),
      Up(-400, SLIDER_Y, true)},
     {SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE},
     false,
     0},
    {"slider label overlap: the press goes to the slider",
     {Down(SliderX(20), 72, true), Up(SliderX(20), 72, true)},
     {SLIDER_CHANGE},
     false,
     20},
    {"wheel over the slider steps it",
     {Move(SliderX(50), SLIDER_Y, false), Wheel(1, true), Wheel(-3, true)},
     {SLIDER_CHANGE, SLIDER_CHANGE},
     false,
     48},
    {"wheel at the end of the range fires nothing",
     {Move(SliderX(0), SLIDER_Y, false), Wheel(-200, true), Wheel(-1, true)},
     {SLIDER_CHANGE},
     false,
     0},
    {"wheel over a button is not taken", {Move(20, 15, false), Wheel(1, false)}, {}, false, 50},
    {"wheel over nothing is not taken", {Move(140, 300, false), Wheel(1, false)}, {}, false, 50},
    {"hot key fires an invisible button",
     {Key(HOTKEY_HIDDEN_BUTTON, true)},
     {{EVENT_BUTTON_CLICKED, ID_HIDDEN_BUTTON}},
     false,
     50},
    {"click on an invisible button is not taken", {Down(20, 135, false), Up(20, 135, false)}, {}, false, 50},
    {"click on a label is not taken", {Down(20, 62, false), Up(20, 62, false)}, {}, false, 50},
    {"click on empty dialog space is not taken", {Down(140, 115, false), Up(140, 115, false)}, {}, false, 50},
    {"a control left of the dialog works",
     {Down(-55, 205, true), Up(-55, 205, true)},
     {{EVENT_BUTTON_CLICKED, ID_LEFT_BUTTON}},
     false,
     50},
    {"plain mouse movement over controls is not taken",
     {Move(20, 15, false), Move(SliderX(50), SLIDER_Y, false)},
     {},
     false,
     50},
    {"right button over a control is not taken", {RightDown(20, 15), RightUp(20, 15)}, {}, false, 50},
    {"arrow and page keys over the slider step it by one and ten",
     {Move(SliderX(50), SLIDER_Y, false), Key(VK_RIGHT, true), Key(VK_RIGHT, true), Key(VK_PRIOR, true),
      Key(VK_PRIOR, true), Key(VK_NEXT, true), Key(VK_LEFT, true), Key(VK_UP, false), Key('A', false)},
     {SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE},
     false,
     61},
    {"page keys stop at the end of the range",
     {Move(SliderX(50), SLIDER_Y, false), Key(VK_PRIOR, true), Key(VK_PRIOR, true), Key(VK_PRIOR, true),
      Key(VK_PRIOR, true), Key(VK_PRIOR, true), Key(VK_PRIOR, true), Key(VK_RIGHT, true)},
     {SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE, SLIDER_CHANGE},
     false,
     100},
    {"arrow keys over a button pass through", {Move(20, 15, false), Key(VK_LEFT, false)}, {}, false, 50},
    {"arrow keys once the mouse has left the slider pass through",
     {Move(SliderX(50), SLIDER_Y, false), Move(140, 300, false), Key(VK_RIGHT, false), Key(VK_NEXT, false)},
     {},
     false,
     50},
    {"navigation keys pass through",
     {Key(VK_LEFT, false), Key(VK_RIGHT, false), Key(VK_UP, false), Key(VK_DOWN, false), Key(VK_PRIOR, false),
      Key(VK_NEXT, false), Key(VK_HOME, false), Key(VK_RETURN, false), Key(VK_SPACE, false), Key('A', false)},
     {},
     false,
     50},
};

TEST_F(DXUTDialogInputTest, MessagesGiveEventsValuesAndTakenResults)
{
    for (const InputCase& inputCase : INPUT_CASES)
    {
        SCOPED_TRACE(inputCase.pName);
        // Replaces the dialog from SetUp or from the previous case, so a checked box, a moved
        // slider or a remembered mouse position cannot leak into this one.
        Build();
        for (size_t i = 0; i < inputCase.messages.size(); ++i)
            EXPECT_EQ(Send(inputCase.messages[i]), inputCase.messages[i].bTaken) << "message " << i;
        EXPECT_EQ(s_Events, inputCase.expectedEvents);
        EXPECT_EQ(m_pCheckBox->GetChecked(), inputCase.bCheckedAfter);
        EXPECT_EQ(m_pSlider->GetValue(), inputCase.nSliderValueAfter);
    }
}

TEST_F(DXUTDialogInputTest, WheelStepIsAHundredthOfTheRange)
{
    // The wheel goes to the control under the last mouse position, so the move must come first; y
    // = 240 is the middle of the wide slider. A hundredth of 10000 is 100, so two notches take
    // 5000 to 5200 in a single event.
    EXPECT_FALSE(Send(Move(SliderX(50), 240, false)));
    EXPECT_TRUE(Send(Wheel(2, true)));
    EXPECT_EQ(m_pWideSlider->GetValue(), 5200);
    EXPECT_EQ(s_Events, (std::vector<Event>{{EVENT_SLIDER_VALUE_CHANGED, ID_WIDE_SLIDER}}));
}

TEST_F(DXUTDialogInputTest, HiddenWhileHeldLetsGoOfTheMouse)
{
    EXPECT_TRUE(Send(Down(20, 15, true)));
    // Hidden between press and release. While the button still held the mouse, the next move would
    // be taken; a false result shows that the hold is gone, and the release then fires no click.
    m_pDialog->GetButton(ID_BUTTON)->SetVisible(false);
    EXPECT_FALSE(Send(Move(25, 15, false)));
    EXPECT_FALSE(Send(Up(25, 15, false)));
    EXPECT_TRUE(s_Events.empty());
}

TEST(DXUTSliderTest, InitialValueAndSetValueClampToTheRangeAndFireNothing)
{
    // Initial and set values are clamped separately: 500 in 1..100 starts at 100, and setting 0
    // there gives 1. With 5..5 there is a single legal value, so both 0 and 9 become 5.
    struct
    {
        int nMin, nMax, nInitial, nSet, nExpectedInitial, nExpected;
    } const cases[] = {
        {1, 100, 500, 50, 100, 50}, {1, 100, 50, 0, 50, 1},       {1, 100, -3, -7, 1, 1},
        {1, 100, 50, 101, 50, 100}, {0, 10000, 50, 788, 50, 788}, {5, 5, 0, 9, 5, 5},
    };
    for (const auto& c : cases)
    {
        // No fixture clears the list here, and the check below needs it empty. The callback is
        // set, so an event fired by AddSlider or SetValue would be recorded.
        s_Events.clear();
        CDXUTDialog dialog;
        dialog.SetCallback(RecordEvent);
        CDXUTSlider* pSlider = nullptr;
        dialog.AddSlider(ID_SLIDER, 0, 0, 100, 20, c.nMin, c.nMax, c.nInitial, false, &pSlider);
        EXPECT_EQ(pSlider->GetValue(), c.nExpectedInitial) << c.nMin << ".." << c.nMax << " made " << c.nInitial;
        pSlider->SetValue(c.nSet);
        EXPECT_EQ(pSlider->GetValue(), c.nExpected) << c.nMin << ".." << c.nMax << " set " << c.nSet;
        EXPECT_TRUE(s_Events.empty());
    }
}

TEST(DXUTStaticTest, TextIsCutAt260Characters)
{
    CDXUTDialog dialog;
    const std::wstring longText(300, L'x');
    CDXUTStatic* pLabel = nullptr;
    dialog.AddStatic(ID_LABEL, longText.c_str(), 0, 0, 100, 20, false, &pLabel);
    EXPECT_EQ(std::wstring(pLabel->GetText()), longText.substr(0, 260));

    // Exactly at the limit nothing may be lost, so the terminator must not take one of the 260
    // places. The short text after it must leave no trailing y behind.
    const std::wstring exact(260, L'y');
    pLabel->SetText(exact.c_str());
    EXPECT_EQ(std::wstring(pLabel->GetText()), exact);
    pLabel->SetText(L"Max Speed: 50");
    EXPECT_STREQ(pLabel->GetText(), L"Max Speed: 50");
    // A null text counts as empty.
    pLabel->SetText(nullptr);
    EXPECT_STREQ(pLabel->GetText(), L"");
}

TEST_F(DXUTDialogInputTest, LookupsMatchIdAndKind)
{
    struct
    {
        int nID;
        UINT nType;
        bool bFound;
    } const cases[] = {
        {ID_BUTTON, DXUT_CONTROL_BUTTON, true},     {ID_BUTTON, DXUT_CONTROL_CHECKBOX, false},
        {ID_CHECKBOX, DXUT_CONTROL_CHECKBOX, true}, {ID_CHECKBOX, DXUT_CONTROL_BUTTON, false},
        {ID_SLIDER, DXUT_CONTROL_SLIDER, true},     {ID_SLIDER, DXUT_CONTROL_STATIC, false},
        {ID_LABEL, DXUT_CONTROL_STATIC, true},      {ID_LABEL, DXUT_CONTROL_BUTTON, false},
        {99, DXUT_CONTROL_BUTTON, false},
    };
    for (const auto& c : cases)
    {
        CDXUTControl* pControl = m_pDialog->GetControl(c.nID, c.nType);
        EXPECT_EQ(pControl != nullptr, c.bFound) << "ID " << c.nID << " kind " << c.nType;
        // EXPECT lets the loop go on after a failure, so a control that was not found must not be
        // read.
        if (pControl)
        {
            EXPECT_EQ(pControl->GetID(), c.nID);
            EXPECT_EQ(pControl->GetType(), c.nType);
        }
    }
    // The typed lookups must refuse a control of another kind, even when its ID exists.
    EXPECT_EQ(m_pDialog->GetButton(ID_CHECKBOX), nullptr);
    EXPECT_EQ(m_pDialog->GetSlider(ID_WIDE_SLIDER), m_pWideSlider);
    EXPECT_EQ(m_pDialog->GetStatic(ID_SLIDER), nullptr);
}

}  // namespace
