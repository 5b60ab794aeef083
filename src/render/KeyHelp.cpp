/*
 * Holds the key help as a fixed table of text pairs and draws it as two columns under a heading,
 * stacked up from the bottom of the back buffer; Begin and End on the text helper are left to the
 * caller.
 */
#include "render/KeyHelp.h"

#include "platform/dxut/dxut_text_helper.h"

namespace {
constexpr int kLineHeight = 15;
}

// The bound comes from kKeyHelpLines, so a new row needs that count raised too: a surplus row does
// not compile, while a missing one leaves null strings for the drawing loop.
const KeyAction kKeyActions[kKeyHelpLines - 1] = {
    {L"Arrow keys", L"fly forward, back and to the sides"},
    {L"Page Up, Page Down", L"fly up and down"},
    {L"Shift, held", L"fly at a tenth of the speed"},
    {L"Mouse wheel", L"over the view: fly faster or slower"},
    {L"Right button, drag", L"turn the view (oblique camera)"},
    {L"Home", L"the camera back to its start"},
    {L"C", L"oblique camera or the view from above"},
    {L"F", L"follow and frame the flock, or stop"},
    {L"PAUSE", L"pause time, or go on"},
    {L". (period)", L"one frame on while paused"},
    {L"F1", L"the first help page, or none"},
    {L"H", L"this page, or back to the first"},
    {L"F4", L"statistics and help, or none"},
    {L"U", L"hide the panel, or show it"},
    {L"B", L"dark backing behind the text, or none"},
    {L"M", L"plots of the flock's measures, or none"},
    {L"F12", L"screenshot into the working folder"},
    {L"F3", L"the software device, or back"},
    {L"Alt+Enter", L"full screen, or a window"},
    {L"ESC", L"quit"},
    {L"Left button", L"the panel's boxes, sliders and buttons"},
    {L"Over a slider", L"Left, Right: one; Page Up, Down: ten"},
};

void DrawKeyHelp(CDXUTTextHelper& txtHelper, int nBackBufferHeight)
{
    // The extra line keeps a blank row at the bottom: at a height of 600 the heading starts at 240
    // and the last action at 570, ending at 585.
    int y = nBackBufferHeight - kLineHeight * (kKeyHelpLines + 1);
    txtHelper.SetForegroundColor(D3DXCOLOR(1.0f, 0.75f, 0.0f, 1.0f));
    txtHelper.SetInsertionPos(kKeyHelpKeyX, y);
    txtHelper.DrawTextLine(kKeyHelpHeading);
    for (const KeyAction& keyAction : kKeyActions)
    {
        y += kLineHeight;
        txtHelper.SetInsertionPos(kKeyHelpKeyX, y);
        txtHelper.DrawTextLine(keyAction.szKey);
        // Set again with the same y, so that the action shares its key's row wherever drawing the
        // key left the insertion point.
        txtHelper.SetInsertionPos(kKeyHelpActionX, y);
        txtHelper.DrawTextLine(keyAction.szAction);
    }
}
