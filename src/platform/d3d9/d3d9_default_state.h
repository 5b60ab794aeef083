// Direct3D 9's documented state at device creation and after a reset.
#pragma once

#include "platform/d3d9/d3d9_types.h"

// Fills D3DRS_COUNT values; states not listed are 0. Depth testing is on only
// when the device has a depth buffer.
void D3D9DefaultRenderStates(bool bHasDepthBuffer, DWORD* pStates);
// Fills D3DTSS_COUNT values of the given stage: stage 0 modulates texture and
// diffuse colour, takes alpha from the texture; later stages are off.
void D3D9DefaultStageStates(DWORD dwStage, DWORD* pStates);
