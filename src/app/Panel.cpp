#include "app/Panel.h"

#include "flock/FlockAgent.h"
#include "flock/SteeringParams.h"
#include "render/CameraSetup.h"
#include "render/DebugOverlay.h"

#include <cstddef>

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
    IDC_VIEW_DISTANCE = 200,
    IDC_SEPARATION_DISTANCE = 202,
    IDC_SEPARATION_WEIGHT = 204,
    IDC_ALIGNMENT_WEIGHT = 206,
    IDC_COHESION_WEIGHT = 208,
    IDC_GOAL_WEIGHT = 210,
    IDC_WANDER_WEIGHT = 214,
    IDC_MAX_SPEED = 216,
};

void AdoptMaxSpeed();
void RaiseViewDistanceToSeparation();

// A slider, its label (the static one ID above it) and the tunable it sets:
// the slider shows the tunable times nScale in whole units, a move stores the
// value divided by nScale, its square where the step keeps one, then runs the
// row's follow-up.
struct SliderSpec
{
    int nId;
    int nMin;
    int nMax;
    const WCHAR* szLabelFormat;
    float* pfTunable;
    float* pfTunableSq;
    int nScale;
    void (*pfnAfterMove)();
};

const SliderSpec kSliders[] = {
    {IDC_VIEW_DISTANCE, 0, 1000, L"View Distance: %i", &g_fViewDistance, &g_fViewDistanceSq, 1, nullptr},
    {IDC_SEPARATION_DISTANCE, 0, 1000, L"Separation Distance: %i", &g_fSeparationDistance, &g_fSeparationDistanceSq, 1,
     RaiseViewDistanceToSeparation},
    {IDC_SEPARATION_WEIGHT, 0, 10000, L"Separation weight: %i", &g_fSeparationWeight, nullptr, 1, nullptr},
    {IDC_ALIGNMENT_WEIGHT, 0, 100, L"Alignment weight: %i", &g_fAlignmentWeight, nullptr, 1, nullptr},
    {IDC_COHESION_WEIGHT, 0, 100, L"Cohesion weight: %i", &g_fCohesionWeight, nullptr, 1, nullptr},
    {IDC_GOAL_WEIGHT, 0, 100, L"Goal weight: %i", &g_fGoalWeight, nullptr, 10, nullptr},
    {IDC_WANDER_WEIGHT, 0, 100, L"Wander weight: %i", &g_fWanderWeight, nullptr, 1, nullptr},
    {IDC_MAX_SPEED, 1, 100, L"Max Speed: %i", &g_fMaxSpeed, &g_fMaxSpeedSq, 1, AdoptMaxSpeed},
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
int SliderValueOfTunable(const SliderSpec& slider)
{
    return static_cast<int>(*slider.pfTunable * static_cast<float>(slider.nScale));
}

struct SliderLabel
{
    WCHAR szText[64] = {};
};

SliderLabel FormatSliderLabel(const SliderSpec& slider, int nValue)
{
    SliderLabel label;
    wsprintfW(label.szText, slider.szLabelFormat, nValue);
    return label;
}

void SetSliderLabel(const SliderSpec& slider, int nValue)
{
    if (CDXUTStatic* pLabel = g_HUD.GetStatic(slider.nId + 1))
        pLabel->SetText(FormatSliderLabel(slider, nValue).szText);
}

void StoreSliderValue(const SliderSpec& slider, int v)
{
    const float f = static_cast<float>(v) * (1.0f / static_cast<float>(slider.nScale));
    *slider.pfTunable = f;
    if (slider.pfTunableSq)
        *slider.pfTunableSq = f * f;
}

// Agents take the new cruise speed at once; groups keep theirs until the speed
// limit next cuts them.
void AdoptMaxSpeed()
{
    for (FlockAgent* pAgent : g_Agents)
        pAgent->m_fSpeed = g_fMaxSpeed;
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
    StoreSliderValue(slider, v);
    SetSliderLabel(slider, v);
    if (slider.pfnAfterMove)
        slider.pfnAfterMove();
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
        const int nValue = SliderValueOfTunable(slider);
        g_HUD.AddSlider(slider.nId, 35, y, 250, 22, slider.nMin, slider.nMax, nValue);
        g_HUD.AddStatic(slider.nId + 1, FormatSliderLabel(slider, nValue).szText, -50, y - 15, 125, 22);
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
