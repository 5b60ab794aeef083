// The dialog drawn for real: the program's heads-up panel on a 1024 x 768
// device over an offscreen OpenGL context. Writes the picture to
// /tmp/veloran_dxut_gui_panel.png for a look by eye.
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9_sprite.h"
#include "platform/dxut/dxut_gui.h"
#include "platform/win32/window_messages.h"

#include <array>

namespace {
constexpr UINT BACK_BUFFER_WIDTH = 1024;
constexpr UINT BACK_BUFFER_HEIGHT = 768;
constexpr int PANEL_X = BACK_BUFFER_WIDTH - 300;
// No channel exceeds 150, so IsLight rejects the bare background. Green is the strongest, which
// makes the panel's darkening easy to measure there.
constexpr D3DCOLOR BACKGROUND = D3DCOLOR_XRGB(40, 120, 60);
constexpr const char* PICTURE_PATH = "/tmp/veloran_dxut_gui_panel.png";

// One row serves all four kinds: the text is null for sliders, and bChecked is read for check
// boxes alone. Positions are relative to the panel, so x = -50 lies left of it.
struct PanelControl
{
    int nID;
    UINT nType;
    LPCWSTR pText;
    int x, y, nWidth, nHeight;
    bool bChecked;
};

// The program's panel with its start-up values; the camera button (ID 100)
// is hidden, as the program hides it.
const PanelControl PANEL[] = {
    {1, DXUT_CONTROL_BUTTON, L"Toggle full screen", 170, 24, 125, 28, false},
    {11, DXUT_CONTROL_CHECKBOX, L"Draw Agents", 170, 54, 225, 20, true},
    {12, DXUT_CONTROL_CHECKBOX, L"Draw Debugging", 170, 84, 225, 20, false},
    {13, DXUT_CONTROL_CHECKBOX, L"Draw Circles", 170, 114, 225, 20, false},
    {14, DXUT_CONTROL_CHECKBOX, L"Draw Wandering", 170, 144, 225, 20, false},
    {15, DXUT_CONTROL_CHECKBOX, L"Seek to Goal", 170, 174, 225, 20, false},
    {100, DXUT_CONTROL_BUTTON, L"Toggle (C)amera", 0, 0, 0, 0, false},
    {200, DXUT_CONTROL_SLIDER, nullptr, 35, 204, 250, 22, false},
    {201, DXUT_CONTROL_STATIC, L"View Distance: 50", -50, 189, 125, 22, false},
    {202, DXUT_CONTROL_SLIDER, nullptr, 35, 234, 250, 22, false},
    {203, DXUT_CONTROL_STATIC, L"Separation Distance: 60", -50, 219, 125, 22, false},
    {204, DXUT_CONTROL_SLIDER, nullptr, 35, 264, 250, 22, false},
    {205, DXUT_CONTROL_STATIC, L"Separation weight: 788", -50, 249, 125, 22, false},
    {206, DXUT_CONTROL_SLIDER, nullptr, 35, 294, 250, 22, false},
    {207, DXUT_CONTROL_STATIC, L"Alignment weight: 12", -50, 279, 125, 22, false},
    {208, DXUT_CONTROL_SLIDER, nullptr, 35, 324, 250, 22, false},
    {209, DXUT_CONTROL_STATIC, L"Cohesion weight: 5", -50, 309, 125, 22, false},
    {210, DXUT_CONTROL_SLIDER, nullptr, 35, 354, 250, 22, false},
    {211, DXUT_CONTROL_STATIC, L"Goal weight: 50", -50, 339, 125, 22, false},
    {214, DXUT_CONTROL_SLIDER, nullptr, 35, 384, 250, 22, false},
    {215, DXUT_CONTROL_STATIC, L"Wander weight: 10", -50, 369, 125, 22, false},
    {216, DXUT_CONTROL_SLIDER, nullptr, 35, 414, 250, 22, false},
    {217, DXUT_CONTROL_STATIC, L"Max Speed: 50", -50, 399, 125, 22, false},
};

// Joined to PANEL by nID. Each value repeats the number in its slider's label, such as 788 for
// 204.
struct SliderSetting
{
    int nID, nMin, nMax, nValue;
};
const SliderSetting SLIDERS[] = {
    {200, 0, 1000, 50}, {202, 0, 1000, 60}, {204, 0, 10000, 788}, {206, 0, 100, 12},
    {208, 0, 100, 5},   {210, 0, 100, 50},  {214, 0, 100, 10},    {216, 1, 100, 50},
};

void BuildPanel(CDXUTDialog& dialog)
{
    for (const PanelControl& c : PANEL)
        switch (c.nType)
        {
        case DXUT_CONTROL_BUTTON: dialog.AddButton(c.nID, c.pText, c.x, c.y, c.nWidth, c.nHeight); break;
        case DXUT_CONTROL_CHECKBOX:
            dialog.AddCheckBox(c.nID, c.pText, c.x, c.y, c.nWidth, c.nHeight, c.bChecked);
            break;
        case DXUT_CONTROL_STATIC: dialog.AddStatic(c.nID, c.pText, c.x, c.y, c.nWidth, c.nHeight); break;
        case DXUT_CONTROL_SLIDER:
            // A slider in PANEL without a row in SLIDERS would silently not be added, so the two
            // tables must be extended together.
            for (const SliderSetting& s : SLIDERS)
                if (s.nID == c.nID)
                    dialog.AddSlider(c.nID, c.x, c.y, c.nWidth, c.nHeight, s.nMin, s.nMax, s.nValue);
            break;
        }
    // Comes after the loop because the button must exist first. The result is used unchecked, so
    // ID 100 has to stay in PANEL as a button.
    dialog.GetButton(100)->SetVisible(false);
    dialog.SetLocation(PANEL_X, 0);
    dialog.SetSize(170, 300);
}

// Text, borders and thumbs are light; the background and the panel are not.
bool IsLight(Rgba c)
{
    // One bright channel is enough, so coloured highlights count as well as white.
    return c.r > 150 || c.g > 150 || c.b > 150;
}

class DXUTDialogRenderTest : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running, so nothing below
        // uses a missing device.
        ASSERT_NE(m_pDevice, nullptr);
        ResizeBackBuffer(BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT);
    }

    // Clears first, so that each picture holds this dialog and nothing of an earlier frame, and
    // reads the pixels back after EndScene, when the drawing is complete.
    Picture RenderFrame(CDXUTDialog& dialog)
    {
        ClearTo(BACKGROUND);
        EXPECT_EQ(m_pDevice->BeginScene(), S_OK);
        EXPECT_EQ(dialog.OnRender(0.0f), S_OK);
        EXPECT_EQ(m_pDevice->EndScene(), S_OK);
        return Read();
    }

    static int LightPixelsIn(const Picture& picture, const PanelControl& c)
    {
        // From panel to screen coordinates: slider 200 covers x from 759 to 1009 and y from 204 to
        // 226.
        const Region control = {PANEL_X + c.x, c.y, PANEL_X + c.x + c.nWidth, c.y + c.nHeight};
        return CountPixels(picture, control, IsLight);
    }
};

TEST_F(DXUTDialogRenderTest, PanelDrawsEveryVisibleControlAndSurvivesAReset)
{
    // Declared before the dialog, which is given its address, and so destroyed after it. The
    // device calls run in order: create, reset, then lost and reset again around the resize.
    CDXUTDialogResourceManager manager;
    ASSERT_EQ(manager.OnCreateDevice(m_pDevice), S_OK);
    ASSERT_EQ(manager.OnResetDevice(), S_OK);
    CDXUTDialog dialog;
    dialog.Init(&manager);
    BuildPanel(dialog);

    // Nothing of the manager's may stand in the way of a device reset.
    manager.OnLostDevice();
    // The same size as before: the device reset matters here, not new dimensions.
    ResizeBackBuffer(BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT);
    ASSERT_EQ(manager.OnResetDevice(), S_OK);

    // Hover over the full-screen button, so the picture shows that state too.
    dialog.MsgProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(PANEL_X + 200, 36));
    const Picture picture = RenderFrame(dialog);
    // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(SavePicture(picture, PICTURE_PATH));

    for (const PanelControl& c : PANEL)
    {
        // Hidden and with an empty rectangle, so it has no pixels to count.
        if (c.nID == 100)
            continue;
        EXPECT_GT(LightPixelsIn(picture, c), 20) << "control " << c.nID << " drew nothing legible";
    }

    // The tick of a checked box and its absence in an unchecked one.
    const std::array<int, 2> checkedCentre = {PANEL_X + 170 + 10, 54 + 10};
    const std::array<int, 2> uncheckedCentre = {PANEL_X + 170 + 10, 84 + 10};
    EXPECT_TRUE(IsLight(picture.At(checkedCentre[0], checkedCentre[1])));
    EXPECT_FALSE(IsLight(picture.At(uncheckedCentre[0], uncheckedCentre[1])));

    // The panel darkens the background behind the controls and nowhere else.
    EXPECT_LT(picture.At(PANEL_X + 20, 100).g, 100) << "no panel behind the controls";
    // Well left of the panel at x = 724, so the clear colour must come back exactly, not merely
    // close to it.
    const Rgba outside = picture.At(300, 600);
    EXPECT_EQ(outside.r, 40);
    EXPECT_EQ(outside.g, 120);
    EXPECT_EQ(outside.b, 60);

    // Undoes the set-up in reverse, lost before destroyed, while the fixture's device still
    // exists.
    manager.OnLostDevice();
    manager.OnDestroyDevice();
}
}  // namespace
