#include "app/Panel.h"

#include "app/FlockRun.h"
#include "app/PanelNote.h"
#include "app/RunSettings.h"
#include "app/TunablePresets.h"
#include "app/Tunables.h"
#include "flock/FlockBuild.h"
#include "flock/FlockState.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"

#include <string>

CDXUTDialog g_HUD;
CDXUTDialogResourceManager g_DialogResourceManager;

bool g_bDrawAgents = true;

namespace {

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
};

// The sliders' rows: the first at y = 204, one every 30 pixels; the buttons
// follow the last in rows of their own.
constexpr int kFirstSliderY = 204;
constexpr int kSliderSpacing = 30;
constexpr int kSliderHeight = 22;
constexpr int kButtonsGap = 10;
constexpr int kButtonRowSpacing = 30;

struct SliderLabel
{
    WCHAR szText[64] = {};
};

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
    if (g_pFlock)
        g_pFlock->SetAgentSpeed(g_fMaxSpeed);
}

// The view distance may not be left below the separation distance by the
// separation slider: it follows it up, slider and label with it.
void RaiseViewDistanceToSeparation()
{
    if (!(g_fSeparationDistance > g_fViewDistance))
        return;
    g_fViewDistanceSq = g_fSeparationDistanceSq;
    g_fViewDistance = g_fSeparationDistance;
    const int nViewDistance = static_cast<int>(g_fViewDistance);
    if (CDXUTSlider* pViewSlider = g_HUD.GetSlider(IDC_VIEW_DISTANCE))
        pViewSlider->SetValue(nViewDistance);
    SetSliderLabel(*FindTunable(IDC_VIEW_DISTANCE), nViewDistance);
}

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
    for (const Tunable& tunable : kTunables)
    {
        const int nValue = SliderValueOf(tunable);
        if (CDXUTSlider* pSlider = g_HUD.GetSlider(tunable.nSliderId))
            pSlider->SetValue(nValue);
        SetSliderLabel(tunable, nValue);
    }
}

void RestoreDefaultWeights()
{
    ResetTunables();
    AdoptMaxSpeed();
    ShowTunables();
    ShowPanelNote("Weights back to their defaults", false);
}

void RestartFlockFromSettings()
{
    const std::string error = RestartFlock();
    if (error.empty())
        ShowPanelNote("A new flock of " + std::to_string(g_nNumAgents) + " agents from " + RunSettingsPath(), false);
    else
        ShowPanelNote("Restart flock kept the running flock: " + error, true);
}

void SaveWeights()
{
    const std::string& path = RunSettingsPath();
    const std::string error = SaveTunablePresets(path);
    if (error.empty())
        ShowPanelNote("Weights saved in " + path, false);
    else
        ShowPanelNote("Weights not saved, " + path + " is as it was: " + error, true);
}

}  // namespace

void LayoutPanel()
{
    g_HUD.Init(&g_DialogResourceManager);
    g_HUD.SetCallback(OnGUIEvent, nullptr);

    g_HUD.AddButton(IDC_TOGGLEFULLSCREEN, L"Toggle full screen", 170, 24, 125, 28);
    g_HUD.AddCheckBox(IDC_DRAW_AGENTS, L"Draw Agents", 170, 54, 225, 20, g_bDrawAgents);
    g_HUD.AddCheckBox(IDC_DRAW_DEBUGGING, L"Draw Debugging", 170, 84, 225, 20, g_bDrawDebugging);
    g_HUD.AddCheckBox(IDC_DRAW_CIRCLES, L"Draw Circles", 170, 114, 225, 20, g_bDrawCircles);
    g_HUD.AddCheckBox(IDC_DRAW_WANDERING, L"Draw Wandering", 170, 144, 225, 20, g_bDrawWandering);
    g_HUD.AddCheckBox(IDC_SEEK_TO_GOAL, L"Seek to Goal", 170, 174, 225, 20, g_bSeekToGoal);

    // Worked only through its hot key, C.
    g_HUD.AddButton(IDC_TOGGLE_CAMERA, L"Toggle (C)amera", 0, 0, 0, 0, 'C');
    if (CDXUTButton* pCameraButton = g_HUD.GetButton(IDC_TOGGLE_CAMERA))
        pCameraButton->SetVisible(false);

    int y = kFirstSliderY;
    for (const Tunable& tunable : kTunables)
    {
        const int nValue = SliderValueOf(tunable);
        g_HUD.AddSlider(tunable.nSliderId, 35, y, 250, kSliderHeight, tunable.nMin, tunable.nMax, nValue);
        g_HUD.AddStatic(tunable.nSliderId + 1, FormatSliderLabel(tunable, nValue).szText, -50, y - 15, 125, 22);
        y += kSliderSpacing;
    }

    const int nButtonsY = y - kSliderSpacing + kSliderHeight + kButtonsGap;
    g_HUD.AddButton(IDC_DEFAULT_WEIGHTS, L"Default weights", 35, nButtonsY, 122, 24);
    g_HUD.AddButton(IDC_SAVE_WEIGHTS, L"Save weights", 163, nButtonsY, 122, 24);
    g_HUD.AddButton(IDC_RESTART_FLOCK, L"Restart flock", 35, nButtonsY + kButtonRowSpacing, 122, 24);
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
        g_bSeekToGoal = !g_bSeekToGoal;
        if (g_bSeekToGoal)
            ChooseRandomGoal();
        break;
    case IDC_TOGGLE_CAMERA:
        g_bAngledCamera = !g_bAngledCamera;
        ApplyCameraMode();
        break;
    case IDC_DEFAULT_WEIGHTS: RestoreDefaultWeights(); break;
    case IDC_RESTART_FLOCK: RestartFlockFromSettings(); break;
    case IDC_SAVE_WEIGHTS: SaveWeights(); break;
    default:
        if (const Tunable* pTunable = FindTunable(nControlID))
            OnSliderMoved(*pTunable);
        break;
    }
}
