#include "render/MetricsPlot.h"

#include "platform/d3dx9/d3dx9_line.h"
#include "platform/dxut/dxut_text_helper.h"
#include "render/RenderText.h"
#include "render/SafeRelease.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

constexpr int kLineHeight = 15;
constexpr int kWidestArea = 300;
// Below the statistics, the camera's lines and a line of a note; above the
// first help page's lines.
constexpr int kAreaTop = 20 + kLineHeight * 8;
constexpr int kRoomForHelp = kLineHeight * 7 + 8;
// Left of each graph: its axis's ends.
constexpr int kAxisLabelWidth = 44;
constexpr int kPadding = 4;

struct PlottedMeasure
{
    const WCHAR* szName;
    D3DXCOLOR colour;
    bool bUnitRange;  // 0 to 1; otherwise 0 to the largest value shown
};

const PlottedMeasure kMeasures[kPlottedMeasures] = {
    {L"polarisation", D3DXCOLOR(0.35f, 0.8f, 1.0f, 1.0f), true},
    {L"milling", D3DXCOLOR(1.0f, 0.65f, 0.25f, 1.0f), true},
    {L"spread", D3DXCOLOR(0.5f, 0.9f, 0.5f, 1.0f), false},
    {L"nearest sibling", D3DXCOLOR(1.0f, 0.5f, 0.8f, 1.0f), false},
};

// The line object the graphs are drawn with, made on the first graph after
// each reset and released at every loss.
ID3DXLine* s_pLine = nullptr;

struct Box
{
    float fLeft, fTop, fRight, fBottom;
};

// The top of a graph's axis: 1 for a share, else the largest value shown
// rounded up to one significant figure past it, so that the axis holds still
// while the values wander within it.
float AxisTop(const MetricsHistory& history, size_t nMeasure)
{
    if (kMeasures[nMeasure].bUnitRange)
        return 1.0f;
    float fLargest = 0.0f;
    for (size_t n = 0; n < history.Count(); ++n)
    {
        const float f = history.At(n).values[nMeasure];
        if (std::isfinite(f))
            fLargest = std::max(fLargest, f);
    }
    if (fLargest <= 0.0f)
        return 1.0f;
    const float fStep = std::pow(10.0f, std::floor(std::log10(fLargest)));
    return std::ceil(fLargest * 1.05f / fStep) * fStep;
}

// Pixel coordinates straight to the screen: x right, y down, from the window's
// top-left corner.
D3DXMATRIX PixelTransform(const MetricsPlotPlace& place)
{
    const float fW = static_cast<float>(place.nBackBufferWidth);
    const float fH = static_cast<float>(place.nBackBufferHeight);
    return D3DXMATRIX(2.0f / fW, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f / fH, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f,
                      0.0f, 1.0f);
}

void DrawPolyline(const D3DXVECTOR3* pPoints, size_t nCount, const D3DXMATRIX& transform, D3DCOLOR colour)
{
    if (s_pLine && nCount > 1)
        s_pLine->DrawTransform(pPoints, static_cast<DWORD>(nCount), &transform, colour);
}

// The measure's line through the samples of the last minute; a sample that is
// not finite breaks it.
void DrawGraph(const MetricsHistory& history, size_t nMeasure, const Box& box, float fTop, const D3DXMATRIX& transform)
{
    const D3DXVECTOR3 frame[] = {{box.fLeft, box.fTop, 0.0f},
                                 {box.fRight, box.fTop, 0.0f},
                                 {box.fRight, box.fBottom, 0.0f},
                                 {box.fLeft, box.fBottom, 0.0f},
                                 {box.fLeft, box.fTop, 0.0f}};
    DrawPolyline(frame, std::size(frame), transform, D3DCOLOR_ARGB(255, 110, 110, 120));
    if (history.Count() == 0)
        return;
    const double dStart = history.Latest().dTime - MetricsHistory::kSpanSeconds;
    const float fXScale = (box.fRight - box.fLeft) / static_cast<float>(MetricsHistory::kSpanSeconds);
    D3DXVECTOR3 points[MetricsHistory::kCapacity];
    size_t nPoints = 0;
    for (size_t n = 0; n < history.Count(); ++n)
    {
        const PlottedSample& sample = history.At(n);
        const float f = sample.values[nMeasure];
        if (!std::isfinite(f))
        {
            DrawPolyline(points, nPoints, transform, kMeasures[nMeasure].colour);
            nPoints = 0;
            continue;
        }
        const float fShare = std::clamp(f / fTop, 0.0f, 1.0f);
        points[nPoints++] = {box.fLeft + static_cast<float>(sample.dTime - dStart) * fXScale,
                             box.fBottom - fShare * (box.fBottom - box.fTop), 0.0f};
    }
    DrawPolyline(points, nPoints, transform, kMeasures[nMeasure].colour);
}

// The measure's name and latest value over its graph, its axis's ends left of
// it, and under the last graph the time axis.
void DrawLabels(CDXUTTextHelper& txtHelper, const MetricsHistory& history, size_t nMeasure, const Box& box, float fTop)
{
    WCHAR szText[64];
    const float fLatest = history.Count() ? history.Latest().values[nMeasure] : NAN;
    std::swprintf(szText, std::size(szText), L"%ls %.3g", kMeasures[nMeasure].szName, static_cast<double>(fLatest));
    txtHelper.SetForegroundColor(kMeasures[nMeasure].colour);
    txtHelper.SetInsertionPos(static_cast<int>(box.fLeft), static_cast<int>(box.fTop) - kLineHeight);
    txtHelper.DrawTextLine(szText);
    const int nAxisX = static_cast<int>(box.fLeft) - kAxisLabelWidth;
    txtHelper.SetForegroundColor(D3DXCOLOR(0.8f, 0.8f, 0.8f, 1.0f));
    std::swprintf(szText, std::size(szText), L"%.3g", static_cast<double>(fTop));
    txtHelper.SetInsertionPos(nAxisX, static_cast<int>(box.fTop) - 2);
    txtHelper.DrawTextLine(szText);
    txtHelper.SetInsertionPos(nAxisX, static_cast<int>(box.fBottom) - kLineHeight + 2);
    txtHelper.DrawTextLine(L"0");
}

void DrawTimeAxis(CDXUTTextHelper& txtHelper, const Box& lastBox)
{
    txtHelper.SetForegroundColor(D3DXCOLOR(0.8f, 0.8f, 0.8f, 1.0f));
    txtHelper.SetInsertionPos(static_cast<int>(lastBox.fLeft), static_cast<int>(lastBox.fBottom) + 1);
    txtHelper.DrawTextLine(L"-60 s");
    txtHelper.SetInsertionPos(static_cast<int>(lastBox.fRight) - 24, static_cast<int>(lastBox.fBottom) + 1);
    txtHelper.DrawTextLine(L"now");
}

}  // namespace

void DrawMetricsPlot(IDirect3DDevice9* pDevice, ID3DXFont* pFont, ID3DXSprite* pSprite, const MetricsHistory& history,
                     const MetricsPlotPlace& place)
{
    const int nRight = place.nRight;
    const int nLeft = std::max(2, nRight - kWidestArea);
    const int nBottom = place.nBackBufferHeight - kRoomForHelp;
    const int nGraphHeight = (nBottom - kAreaTop - kLineHeight) / static_cast<int>(kPlottedMeasures);
    if (nRight - nLeft < 2 * kAxisLabelWidth || nGraphHeight < 2 * kLineHeight + 4)
        return;

    if (pSprite && SUCCEEDED(pSprite->Begin(D3DXSPRITE_ALPHABLEND)))
    {
        const RECT size = {0, 0, nRight - nLeft + 2 * kPadding, nBottom - kAreaTop + 2 * kPadding};
        const D3DXVECTOR3 position(static_cast<float>(nLeft - kPadding), static_cast<float>(kAreaTop - kPadding), 0.0f);
        pSprite->Draw(nullptr, &size, nullptr, &position, kTextBackingColor);
        pSprite->End();
    }

    Box boxes[kPlottedMeasures];
    float fTops[kPlottedMeasures];
    for (size_t n = 0; n < kPlottedMeasures; ++n)
    {
        const float fTop = static_cast<float>(kAreaTop + nGraphHeight * static_cast<int>(n) + kLineHeight);
        boxes[n] = {static_cast<float>(nLeft + kAxisLabelWidth), fTop, static_cast<float>(nRight),
                    static_cast<float>(kAreaTop + nGraphHeight * static_cast<int>(n + 1) - 2)};
        fTops[n] = AxisTop(history, n);
    }

    if (!s_pLine)
        D3DXCreateLine(pDevice, &s_pLine);
    const D3DXMATRIX transform = PixelTransform(place);
    for (size_t n = 0; n < kPlottedMeasures; ++n)
        DrawGraph(history, n, boxes[n], fTops[n], transform);

    CDXUTTextHelper txtHelper(pFont, pSprite, kLineHeight);
    txtHelper.Begin();
    for (size_t n = 0; n < kPlottedMeasures; ++n)
        DrawLabels(txtHelper, history, n, boxes[n], fTops[n]);
    DrawTimeAxis(txtHelper, boxes[kPlottedMeasures - 1]);
    txtHelper.End();
}

void ReleaseMetricsPlot()
{
    SafeRelease(s_pLine);
}
