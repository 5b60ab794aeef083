#include "app/Panel.h"

#include "flock/FlockAgent.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"

#include <cstddef>

CDXUTDialog g_HUD;
CDXUTDialogResourceManager g_DialogResourceManager;

bool g_bDrawAgents = true;
bool g_bDrawDebugging = false;
bool g_bDrawCircles = false;
bool g_bDrawWandering = false;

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
    IDC_VIEW_DISTANCE = 200,
    IDC_SEPARATION_DISTANCE = 202,
    IDC_SEPARATION_WEIGHT = 204,
    IDC_ALIGNMENT_WEIGHT = 206,
    IDC_COHESION_WEIGHT = 208,
    IDC_GOAL_WEIGHT = 210,
    IDC_WANDER_WEIGHT = 214,
    IDC_MAX_SPEED = 216,
};

// A slider and its label, the static one ID above it.
struct SliderSpec
{
    int nId;
    int nMin;
    int nMax;
    const WCHAR* szLabelFormat;
};

constexpr SliderSpec kSliders[] = {
    {IDC_VIEW_DISTANCE, 0, 1000, L"View Distance: %i"},
    {IDC_SEPARATION_DISTANCE, 0, 1000, L"Separation Distance: %i"},
    {IDC_SEPARATION_WEIGHT, 0, 10000, L"Separation weight: %i"},
    {IDC_ALIGNMENT_WEIGHT, 0, 100, L"Alignment weight: %i"},
    {IDC_COHESION_WEIGHT, 0, 100, L"Cohesion weight: %i"},
    {IDC_GOAL_WEIGHT, 0, 100, L"Goal weight: %i"},
    {IDC_WANDER_WEIGHT, 0, 100, L"Wander weight: %i"},
    {IDC_MAX_SPEED, 1, 100, L"Max Speed: %i"},
};

const SliderSpec* FindSlider(int nId)
{
    for (const SliderSpec& slider : kSliders)
    {
        if (slider.nId == nId)
            return &slider;
    }
    return nullptr;
}

// The slider's value as the panel shows it: whole units, the goal weight in tenths.
int SliderValueOfTunable(int nId)
{
    switch (nId)
    {
    case IDC_VIEW_DISTANCE: return static_cast<int>(g_fViewDistance);
    case IDC_SEPARATION_DISTANCE: return static_cast<int>(g_fSeparationDistance);
    case IDC_SEPARATION_WEIGHT: return static_cast<int>(g_fSeparationWeight);
    case IDC_ALIGNMENT_WEIGHT: return static_cast<int>(g_fAlignmentWeight);
    case IDC_COHESION_WEIGHT: return static_cast<int>(g_fCohesionWeight);
    case IDC_GOAL_WEIGHT: return static_cast<int>(g_fGoalWeight * 10.0f);
    case IDC_WANDER_WEIGHT: return static_cast<int>(g_fWanderWeight);
    case IDC_MAX_SPEED: return static_cast<int>(g_fMaxSpeed);
    default: return 0;
    }
}

void SetSliderLabel(const SliderSpec& slider, int nValue)
{
    WCHAR szText[256] = {};
    wsprintfW(szText, slider.szLabelFormat, nValue);
    if (CDXUTStatic* pLabel = g_HUD.GetStatic(slider.nId + 1))
        pLabel->SetText(szText);
}

void StoreSliderValue(int nId, int v)
{
    const float f = static_cast<float>(v);
    switch (nId)
    {
    case IDC_VIEW_DISTANCE:
        g_fViewDistance = f;
        g_fViewDistanceSq = f * f;
        break;
    case IDC_SEPARATION_DISTANCE:
        g_fSeparationDistance = f;
        g_fSeparationDistanceSq = f * f;
        break;
    case IDC_SEPARATION_WEIGHT: g_fSeparationWeight = f; break;
    case IDC_ALIGNMENT_WEIGHT: g_fAlignmentWeight = f; break;
    case IDC_COHESION_WEIGHT: g_fCohesionWeight = f; break;
    case IDC_GOAL_WEIGHT: g_fGoalWeight = f * 0.1f; break;
    case IDC_WANDER_WEIGHT: g_fWanderWeight = f; break;
    case IDC_MAX_SPEED:
        g_fMaxSpeed = f;
        g_fMaxSpeedSq = f * f;
        // Agents take the new cruise speed at once; groups keep theirs until
        // the speed limit next cuts them.
        for (FlockAgent* pAgent : g_Agents)
            pAgent->m_fSpeed = g_fMaxSpeed;
        break;
    default: break;
    }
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
    SetSliderLabel(*FindSlider(IDC_VIEW_DISTANCE), nViewDistance);
}

void OnSliderMoved(const SliderSpec& slider)
{
    CDXUTSlider* pSlider = g_HUD.GetSlider(slider.nId);
    if (!pSlider)
        return;
    const int v = pSlider->GetValue();
    StoreSliderValue(slider.nId, v);
    SetSliderLabel(slider, v);
    if (slider.nId == IDC_SEPARATION_DISTANCE)
        RaiseViewDistanceToSeparation();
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

    int y = 204;
    for (const SliderSpec& slider : kSliders)
    {
        const int nValue = SliderValueOfTunable(slider.nId);
        g_HUD.AddSlider(slider.nId, 35, y, 250, 22, slider.nMin, slider.nMax, nValue);
        WCHAR szText[256] = {};
        wsprintfW(szText, slider.szLabelFormat, nValue);
        g_HUD.AddStatic(slider.nId + 1, szText, -50, y - 15, 125, 22);
        y += 30;
    }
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
    default:
        if (const SliderSpec* pSlider = FindSlider(nControlID))
            OnSliderMoved(*pSlider);
        break;
    }
}
