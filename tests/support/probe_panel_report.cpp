// The panel as the user left it: each control is looked up by ID in the range
// the program's IDs take, so the probe carries no list of them and a control
// missing or of the wrong kind shows as a missing or different key.
#include "probe_report.h"

#include "app/Panel.h"
#include "app/PanelNote.h"
#include "app/Screenshot.h"
#include "flock/SteeringParams.h"
#include "platform/dxut/dxut_state.h"
#include "platform/win32/wide_text.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kLastControlId = 999;

std::string KeyOf(const char* szKind, int nId)
{
    return std::string(szKind) + "." + std::to_string(nId);
}

// A report takes one line a value: line breaks are written as \n.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

void ReportControl(int nId)
{
    if (const CDXUTSlider* pSlider = g_HUD.GetSlider(nId))
        Report(KeyOf("slider", nId).c_str(), pSlider->GetValue());
    if (const CDXUTStatic* pStatic = g_HUD.GetStatic(nId))
        Report(KeyOf("static", nId).c_str(), Utf8FromWide(pStatic->GetText()).c_str());
    // The dialog's kind tells the control's class.
    if (const CDXUTControl* pControl = g_HUD.GetControl(nId, DXUT_CONTROL_CHECKBOX))
        Report(KeyOf("checkbox", nId).c_str(), static_cast<const CDXUTCheckBox*>(pControl)->GetChecked());
}

}  // namespace

void ReportPanel()
{
    for (int nId = 0; nId <= kLastControlId; ++nId)
        ReportControl(nId);
    Report("g_fSeparationWeight", g_fSeparationWeight);
    Report("g_fAlignmentWeight", g_fAlignmentWeight);
    Report("g_fCohesionWeight", g_fCohesionWeight);
    Report("g_fGoalWeight", g_fGoalWeight);
    Report("g_fWanderWeight", g_fWanderWeight);
    Report("g_fMaxSpeed", g_fMaxSpeed);
    Report("g_fMaxSpeedSq", g_fMaxSpeedSq);
    Report("panel.visible", g_HUD.GetVisible());
    // What the dialog covers in client pixels, as left,top,right,bottom.
    const DXUTGuiRect rect = g_HUD.GetPanelRect();
    Report("panel.rect", (std::to_string(rect.nLeft) + "," + std::to_string(rect.nTop) + "," +
                          std::to_string(rect.Right()) + "," + std::to_string(rect.Bottom()))
                             .c_str());
    // The note as the last frame showed it, at that frame's time.
    const PanelNote note = PanelNoteAt(GetDXUTState().clock.fTime);
    Report("panel.note", OneLine(Utf8FromWide(note.szText)).c_str());
    Report("panel.noteFailed", note.kind == NoteKind::Failed);
    Report("panel.noteWarning", note.kind == NoteKind::Warning);
    Report("screenshot.message", OneLine(Utf8FromWide(ScreenshotMessage())).c_str());
}
