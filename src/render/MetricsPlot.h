// The plot area M shows left of the panel: the last minute of four measures of
// the agents, a line each with its current value and its axis's ends, on the
// text's backing so that it reads over any flock.
#pragma once

#include "platform/d3dx9/d3dx9.h"
#include "render/MetricsHistory.h"

struct MetricsPlotPlace
{
    int nRight;  // where the area ends: left of the panel, or the window's edge
    int nBackBufferHeight;
    int nBackBufferWidth;
};

void DrawMetricsPlot(IDirect3DDevice9* pDevice, ID3DXFont* pFont, ID3DXSprite* pSprite, const MetricsHistory& history,
                     const MetricsPlotPlace& place);

// Releases the plot's line object; called on every device loss.
void ReleaseMetricsPlot();
