/*
 * Builds the panel of check boxes, sliders and buttons and carries out what the user does with
 * them. LayoutPanel creates the controls from the current settings and must run before PlacePanel,
 * which arranges them for the back buffer's size. Events arrive in OnGUIEvent, which flips a
 * switch, runs a button's action or hands a slider to OnSliderMoved through its entry in
 * kTunables. The globals hold the true values: a moved slider writes to them, while defaults and
 * presets change them first and then bring the sliders back in step. Saving, restarting and
 * loading presets report their outcome through the panel's note.
 */
#include "app/Panel.h"

#include "app/CameraControl.h"
#include "app/FlockRun.h"
#include "app/NamedPresets.h"
#include "app/PanelNote.h"
#include "app/ProgramOptions.h"
#include "app/RunSettings.h"
#include "app/TunablePresets.h"
#include "app/Tunables.h"
#include "app/UserFiles.h"
#include "config/SettingsFile.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

CDXUTDialog g_HUD;
CDXUTDialogResourceManager g_DialogResourceManager;

bool g_bDrawAgents = true;

namespace {

// Slider ids are not listed here, since they come from kTunables. These ids must differ from every
// slider's id and from the one after it, which its label takes, or OnGUIEvent would run the wrong
// action.
enum ControlId
{
    IDC_TOGGLEFULLSCREEN = 1,
    IDC_DRAW_AGENTS = 11,
    IDC_DRAW_DEBUGGING = 12,
    IDC_DRAW_CIRCLES = 13,
    IDC_DRAW_WANDERING = 14,
    IDC_SEEK_TO_GOAL = 15,
    IDC_TOGGLE_CAMERA = 100,
    IDC_DEFAULT_WEIGHTS = 300,
    IDC_RESTART_FLOCK = 301,
    IDC_SAVE_WEIGHTS = 302,
    IDC_NEXT_PRESET = 303,
};

// The preset the last load took, in PresetNames(); none before the first.
std::string s_LastPreset;

// Where the controls go, relative to the dialog, and where the dialog goes. The
// sliders' rows are kSliderSpacing apart, each slider with its label just above
// it; the buttons follow the last slider in rows of their own.
struct PanelPlacement
{
    int nRightOffset;  // the dialog's x is the back buffer's width less this
    int nDialogWidth;
    int nDialogHeight;
    DXUTGuiRect toggleFullScreen;
    int nCheckBoxX;
    int nFirstCheckBoxY;
    int nCheckBoxSpacing;
    int nCheckBoxWidth;
    int nSliderX;
    int nFirstSliderY;
    int nSliderWidth;
    int nLabelX;
    int nLabelWidth;
    // Two buttons and the gap between them span a slider's width: 122 + 6 + 122 = 250 in the wide
    // layout, 108 + 6 + 108 = 222 in the compact one.
    int nButtonWidth;
};

constexpr int kSliderSpacing = 30;
constexpr int kSliderHeight = 22;
constexpr int kLabelRise = 15;
constexpr int kLabelHeight = 22;
constexpr int kCheckBoxHeight = 20;
constexpr int kButtonsGap = 10;
constexpr int kButtonHeight = 24;
constexpr int kButtonColumnGap = 6;
constexpr int kButtonRowSpacing = 30;

// The layout for the window the program opens and any larger one.
constexpr PanelPlacement kWidePlacement = {.nRightOffset = 300,
                                           .nDialogWidth = 170,
                                           .nDialogHeight = 300,
                                           .toggleFullScreen = {170, 24, 125, 28},
                                           .nCheckBoxX = 170,
                                           .nFirstCheckBoxY = 54,
                                           .nCheckBoxSpacing = 30,
                                           .nCheckBoxWidth = 225,
                                           .nSliderX = 35,
                                           .nFirstSliderY = 204,
                                           .nSliderWidth = 250,
                                           .nLabelX = -50,
                                           .nLabelWidth = 125,
                                           .nButtonWidth = 122};
constexpr int kWideLayoutMinWidth = 1024;
constexpr int kWideLayoutMinHeight = 768;

// Smaller windows: one narrow column, closer rows, a few pixels clear of the
// window's right edge, so that it fits in 640 x 480 beside either help page.
constexpr int kCompactColumnWidth = 222;
constexpr int kCompactRightMargin = 10;
// The rows are tightly fitted: five check boxes end at 36 + 4 * 24 + 20 = 152, just above the
// first slider's label at 172 - 15 = 157. A sixth would run into that label unless nFirstSliderY
// moves down.
constexpr PanelPlacement kCompactPlacement = {.nRightOffset = kCompactColumnWidth + kCompactRightMargin,
                                              .nDialogWidth = kCompactColumnWidth,
                                              .nDialogHeight = 0,
                                              .toggleFullScreen = {0, 6, 125, 24},
                                              .nCheckBoxX = 0,
                                              .nFirstCheckBoxY = 36,
                                              .nCheckBoxSpacing = 24,
                                              .nCheckBoxWidth = kCompactColumnWidth,
                                              .nSliderX = 0,
                                              .nFirstSliderY = 172,
                                              .nSliderWidth = kCompactColumnWidth,
                                              .nLabelX = 0,
                                              .nLabelWidth = kCompactColumnWidth,
                                              .nButtonWidth = 108};

// In order from top to bottom. A check box missing from this list would keep the zero size
// LayoutPanel gives it.
constexpr int kCheckBoxIds[] = {IDC_DRAW_AGENTS, IDC_DRAW_DEBUGGING, IDC_DRAW_CIRCLES, IDC_DRAW_WANDERING,
                                IDC_SEEK_TO_GOAL};

// A null control is passed over, so callers can hand in the result of a lookup unchecked.
void PlaceControl(CDXUTControl* pControl, const DXUTGuiRect& rect)
{
    if (!pControl)
        return;
    pControl->SetLocation(rect.nLeft, rect.nTop);
    pControl->SetSize(rect.nWidth, rect.nHeight);
}

// Walks down the panel with y, in coordinates relative to the dialog, so moving the dialog needs
// no new call. The camera and preset buttons are left out because they are hidden and worked by
// key.
void PlaceControls(const PanelPlacement& place)
{
    PlaceControl(g_HUD.GetButton(IDC_TOGGLEFULLSCREEN), place.toggleFullScreen);
    int y = place.nFirstCheckBoxY;
    for (int nId : kCheckBoxIds)
    {
        PlaceControl(g_HUD.GetControl(nId, DXUT_CONTROL_CHECKBOX),
                     {place.nCheckBoxX, y, place.nCheckBoxWidth, kCheckBoxHeight});
        y += place.nCheckBoxSpacing;
    }
    y = place.nFirstSliderY;
    for (const Tunable& tunable : kTunables)
    {
        PlaceControl(g_HUD.GetSlider(tunable.nSliderId), {place.nSliderX, y, place.nSliderWidth, kSliderHeight});
        PlaceControl(g_HUD.GetStatic(tunable.nSliderId + 1),
                     {place.nLabelX, y - kLabelRise, place.nLabelWidth, kLabelHeight});
        y += kSliderSpacing;
    }
    // The loop leaves y one row past the last slider, so one spacing is taken back before the
    // slider's height and the gap are added. With eight sliders in the compact layout y ends at
    // 172 + 8 * 30 = 412, the buttons start at 412 - 30 + 22 + 10 = 414, and the second row, at
    // 444, ends at 468, inside a height of 480.
    const int nButtonsY = y - kSliderSpacing + kSliderHeight + kButtonsGap;
    const int nSecondColumnX = place.nSliderX + place.nButtonWidth + kButtonColumnGap;
    PlaceControl(g_HUD.GetButton(IDC_DEFAULT_WEIGHTS), {place.nSliderX, nButtonsY, place.nButtonWidth, kButtonHeight});
    PlaceControl(g_HUD.GetButton(IDC_SAVE_WEIGHTS), {nSecondColumnX, nButtonsY, place.nButtonWidth, kButtonHeight});
    PlaceControl(g_HUD.GetButton(IDC_RESTART_FLOCK),
                 {place.nSliderX, nButtonsY + kButtonRowSpacing, place.nButtonWidth, kButtonHeight});
}

// Wraps the array so that a label can be returned by value. Where szText is taken from a
// temporary, the pointer holds only until the end of that statement.
struct SliderLabel
{
    WCHAR szText[64] = {};
};

// wsprintfW is not told the buffer's size, so a tunable's format with its number filled in must
// fit in 63 characters and the closing zero.
SliderLabel FormatSliderLabel(const Tunable& tunable, int nValue)
{
    SliderLabel label;
    wsprintfW(label.szText, tunable.szLabelFormat, nValue);
    return label;
}

void SetSliderLabel(const Tunable& tunable, int nValue)
{
    if (CDXUTStatic* pLabel = g_HUD.GetStatic(tunable.nSliderId + 1))
        pLabel->SetText(FormatSliderLabel(tunable, nValue).szText);
}

// Agents take the new cruise speed at once; groups keep theirs until the speed
// limit next cuts them.
void AdoptMaxSpeed()
{
    // Without a flock the speed simply stays in g_fMaxSpeed.
    if (g_pFlock)
        g_pFlock->SetAgentSpeed(g_fMaxSpeed);
}

// The view distance may not be left below the separation distance by the
// separation slider: it follows it up, slider and label with it.
void RaiseViewDistanceToSeparation()
{
    // Equal distances are allowed. With the view at 40, a separation of 60 raises it to 60; with
    // the view already at 60 or more nothing changes.
    if (!(g_fSeparationDistance > g_fViewDistance))
        return;
    // The distance and its square are copied as a pair, so that they keep matching each other.
    g_fViewDistanceSq = g_fSeparationDistanceSq;
    g_fViewDistance = g_fSeparationDistance;
    // The slider and label show whole numbers, so a fraction is cut off for display while the
    // global keeps it.
    const int nViewDistance = static_cast<int>(g_fViewDistance);
    if (CDXUTSlider* pViewSlider = g_HUD.GetSlider(IDC_VIEW_DISTANCE))
        pViewSlider->SetValue(nViewDistance);
    // The lookup's result is used unchecked, so the view distance must keep its entry in
    // kTunables.
    SetSliderLabel(*FindTunable(IDC_VIEW_DISTANCE), nViewDistance);
}

// The value is stored before the follow-up steps, because both RaiseViewDistanceToSeparation and
// AdoptMaxSpeed read the globals and not the slider.
void OnSliderMoved(const Tunable& tunable)
{
    CDXUTSlider* pSlider = g_HUD.GetSlider(tunable.nSliderId);
    if (!pSlider)
        return;
    const int v = pSlider->GetValue();
    StoreSliderValue(tunable, v);
    SetSliderLabel(tunable, v);
    if (tunable.nSliderId == IDC_SEPARATION_DISTANCE)
        RaiseViewDistanceToSeparation();
    else if (tunable.nSliderId == IDC_MAX_SPEED)
        AdoptMaxSpeed();
}

// Every slider and label back in step with its tunable.
void ShowTunables()
{
    // The reverse of OnSliderMoved, from the globals to the controls. Needed after any change that
    // did not come from a slider, or the panel would go on showing the old values.
    for (const Tunable& tunable : kTunables)
    {
        const int nValue = SliderValueOf(tunable);
        if (CDXUTSlider* pSlider = g_HUD.GetSlider(tunable.nSliderId))
            pSlider->SetValue(nValue);
        SetSliderLabel(tunable, nValue);
    }
}

// The reset comes first, since the two calls after it pass on the values it has set, to the agents
// and to the sliders.
void RestoreDefaultWeights()
{
    ResetTunables();
    AdoptMaxSpeed();
    ShowTunables();
    ShowPanelNote("Weights back to their defaults", NoteKind::Done);
}

// What was done, then a line for each warning; yellow when there is one.
void ShowNoteWithWarnings(std::string text, const std::vector<std::string>& warnings)
{
    // The line break goes in only once there is text before it: an empty text with warnings A and
    // B gives A and B on two lines, with no blank line at the top.
    for (const std::string& warning : warnings)
        text += (text.empty() ? "" : "\n") + warning;
    ShowPanelNote(text, warnings.empty() ? NoteKind::Done : NoteKind::Warning);
}

// What was done, then the warnings of the settings read and the more given.
void ShowSettingsNote(const std::string& text, std::vector<std::string> more = {})
{
    std::vector<std::string> warnings = RunSettingsWarnings(SettingsFile::GetSingleton());
    warnings.insert(warnings.end(), more.begin(), more.end());
    ShowNoteWithWarnings(text, warnings);
}

std::string PresetNoteText(const std::string& name, const PresetLoad& load)
{
    const std::string shown = ShownPresetName(name);
    return load.error.empty() ? "Preset " + shown + " loaded" : "Preset " + shown + " not loaded: " + load.error;
}

// The preset after the one last loaded, the first after the last.
void LoadNextPreset()
{
    // The names are gathered anew on each press, so a preset file added or removed meanwhile
    // counts. The shipped presets keep the list from being empty, which front() relies on. If the
    // last preset's file is gone, or none was loaded yet, the round starts at the first name;
    // after the last name it returns there too.
    const std::vector<std::string> names = PresetNames();
    const auto last = std::find(names.begin(), names.end(), s_LastPreset);
    const std::string name = (last == names.end() || last + 1 == names.end()) ? names.front() : *(last + 1);
    const PresetLoad load = LoadPreset(name);
    // Noted even when the load failed, so that the next press moves on to the following preset
    // instead of trying the same one again.
    s_LastPreset = name;
    if (!load.error.empty())
    {
        ShowPanelNote(PresetNoteText(name, load), NoteKind::Failed);
        return;
    }
    AdoptMaxSpeed();
    ShowTunables();
    ShowNoteWithWarnings(PresetNoteText(name, load), load.warnings);
}

// An error means the running flock was kept, and the note says so. On success g_nNumAgents is read
// after the restart, so the note gives the new flock's size.
void RestartFlockFromSettings()
{
    const std::string error = RestartFlock();
    if (!error.empty())
    {
        ShowPanelNote("Restart flock kept the running flock: " + error, NoteKind::Failed);
        return;
    }
    const std::string& userPath = RunUserSettingsPath();
    ShowSettingsNote("A new flock of " + std::to_string(g_nNumAgents) + " agents from " + RunSettingsPath() +
                     (userPath.empty() ? "" : " and " + userPath));
}

// Into the user's file, made on the first save, unless the run's file is its own.
void SaveWeights()
{
    // Whether the file exists must be found out before saving, since the save itself would create
    // it; the answer only chooses the wording of a failure. symlink_status looks at a link itself,
    // so a link whose target is missing still counts as an existing file.
    const std::string& path = RunSettingsSavePath();
    std::error_code missing;
    const bool bFirstSave = !std::filesystem::exists(std::filesystem::symlink_status(path, missing));
    // Folders are made only for a path other than the run's own settings file. If that fails, the
    // save is not tried and the folder's error goes into the note.
    std::string error = path == RunSettingsPath() ? std::string() : CreateFoldersOfFile(path);
    if (error.empty())
        error = SaveTunablePresets(path);
    if (error.empty())
        ShowPanelNote("Weights saved in " + path, NoteKind::Done);
    else if (bFirstSave)
        ShowPanelNote("Weights not saved, nothing was written to " + path + ": " + error, NoteKind::Failed);
    else
        ShowPanelNote("Weights not saved, " + path + " is as it was: " + error, NoteKind::Failed);
}

}  // namespace

// The settings and switches must hold their starting values by now, since the check boxes, sliders
// and labels are created from them.
void LayoutPanel()
{
    g_HUD.Init(&g_DialogResourceManager);
    g_HUD.SetCallback(OnGUIEvent, nullptr);

    // Every control is placed by PlacePanel; until then in the wide layout.
    g_HUD.AddButton(IDC_TOGGLEFULLSCREEN, L"Toggle full screen", 0, 0, 0, 0);
    // The boxes start from the globals, and OnGUIEvent then flips the global without reading the
    // box. The two agree only while they start equal and nothing else changes these switches.
    g_HUD.AddCheckBox(IDC_DRAW_AGENTS, L"Draw Agents", 0, 0, 0, 0, g_bDrawAgents);
    g_HUD.AddCheckBox(IDC_DRAW_DEBUGGING, L"Draw Debugging", 0, 0, 0, 0, g_bDrawDebugging);
    g_HUD.AddCheckBox(IDC_DRAW_CIRCLES, L"Draw Circles", 0, 0, 0, 0, g_bDrawCircles);
    g_HUD.AddCheckBox(IDC_DRAW_WANDERING, L"Draw Wandering", 0, 0, 0, 0, g_bDrawWandering);
    g_HUD.AddCheckBox(IDC_SEEK_TO_GOAL, L"Seek to Goal", 0, 0, 0, 0, g_bSeekToGoal);

    // Worked only through its hot key, C.
    g_HUD.AddButton(IDC_TOGGLE_CAMERA, L"Toggle (C)amera", 0, 0, 0, 0, 'C');
    if (CDXUTButton* pCameraButton = g_HUD.GetButton(IDC_TOGGLE_CAMERA))
        pCameraButton->SetVisible(false);

    // A label's id is its slider's plus one, which PlaceControls and SetSliderLabel rely on to
    // find it. The slider ids of two tunables must therefore lie at least two apart.
    for (const Tunable& tunable : kTunables)
    {
        const int nValue = SliderValueOf(tunable);
        g_HUD.AddSlider(tunable.nSliderId, 0, 0, 0, 0, tunable.nMin, tunable.nMax, nValue);
        g_HUD.AddStatic(tunable.nSliderId + 1, FormatSliderLabel(tunable, nValue).szText, 0, 0, 0, 0);
    }

    g_HUD.AddButton(IDC_DEFAULT_WEIGHTS, L"Default weights", 0, 0, 0, 0);
    g_HUD.AddButton(IDC_SAVE_WEIGHTS, L"Save weights", 0, 0, 0, 0);
    g_HUD.AddButton(IDC_RESTART_FLOCK, L"Restart flock", 0, 0, 0, 0);
    // Worked through its hot key, P, and kept out of sight, so that the panel's
    // picture stays as it was.
    g_HUD.AddButton(IDC_NEXT_PRESET, L"Next preset (P)", 0, 0, 0, 0, 'P');
    if (CDXUTButton* pPresetButton = g_HUD.GetButton(IDC_NEXT_PRESET))
        pPresetButton->SetVisible(false);
    PlaceControls(kWidePlacement);
}

// The wide layout needs both its width and its height: a back buffer of 1280 x 720 gets the
// compact one, since 720 is less than 768. To be called again whenever the back buffer's size
// changes, as the dialog's place is reckoned from the right edge.
void PlacePanel(int nBackBufferWidth, int nBackBufferHeight)
{
    const bool bWide = nBackBufferWidth >= kWideLayoutMinWidth && nBackBufferHeight >= kWideLayoutMinHeight;
    const PanelPlacement& place = bWide ? kWidePlacement : kCompactPlacement;
    PlaceControls(place);
    // At 640 wide the compact dialog starts at 640 - 232 = 408 and its column ends at 630, 10
    // pixels short of the edge.
    g_HUD.SetLocation(nBackBufferWidth - place.nRightOffset, 0);
    g_HUD.SetSize(place.nDialogWidth, place.nDialogHeight);
}

// The dialog's own x would not do as the edge: at 1024 wide it is 724, but the wide layout's
// labels begin 50 pixels further left, at 674. While the panel is hidden the whole width is free,
// so the width itself is returned.
int PanelLeftEdge(int nBackBufferWidth)
{
    return g_HUD.GetVisible() ? g_HUD.GetPanelRect().nLeft : nBackBufferWidth;
}

// Remembering the preset chosen at the start lets P go on to the one after it. Without one the
// name is empty, matches no preset, and P begins with the first.
void ShowStartNote(const PresetLoad& preset)
{
    const std::string& name = g_ProgramOptions.presetName;
    s_LastPreset = name;
    ShowSettingsNote(name.empty() ? std::string() : PresetNoteText(name, preset), preset.warnings);
}

void CALLBACK OnGUIEvent(UINT, int nControlID, CDXUTControl*, void*)
{
    switch (nControlID)
    {
    case IDC_TOGGLEFULLSCREEN: DXUTToggleFullScreen(); break;
    case IDC_DRAW_AGENTS: g_bDrawAgents = !g_bDrawAgents; break;
    case IDC_DRAW_DEBUGGING: g_bDrawDebugging = !g_bDrawDebugging; break;
    case IDC_DRAW_CIRCLES: g_bDrawCircles = !g_bDrawCircles; break;
    case IDC_DRAW_WANDERING: g_bDrawWandering = !g_bDrawWandering; break;
    case IDC_SEEK_TO_GOAL:
        // The switch is flipped before the test, so a new goal is drawn only on turning seeking
        // on; turning it off leaves the goal where it was.
        g_bSeekToGoal = !g_bSeekToGoal;
        if (g_bSeekToGoal)
            ChooseRandomGoal();
        break;
    case IDC_TOGGLE_CAMERA:
        // The mode changes before the reset, so that the view is set up for the new mode and not
        // the one just left.
        g_bAngledCamera = !g_bAngledCamera;
        ResetCameraView();
        break;
    case IDC_DEFAULT_WEIGHTS: RestoreDefaultWeights(); break;
    case IDC_RESTART_FLOCK: RestartFlockFromSettings(); break;
    case IDC_SAVE_WEIGHTS: SaveWeights(); break;
    case IDC_NEXT_PRESET: LoadNextPreset(); break;
    default:
        // Sliders have no case of their own: their ids are looked up in kTunables. An id that is
        // found in neither place is ignored.
        if (const Tunable* pTunable = FindTunable(nControlID))
            OnSliderMoved(*pTunable);
        break;
    }
}
