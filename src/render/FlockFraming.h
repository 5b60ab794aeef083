// Where a sphere that holds every agent sits in the view when the camera frames
// it: its centre on the middle of a region of the view (the part left of the
// panel), its depth such that it just touches the region's nearest edge. Only
// the view's shape enters, so the same numbers hold for any eye and direction.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"

// A sphere around the agents: every agent lies within fRadius of vCentre.
struct AgentExtent
{
    D3DXVECTOR3 vCentre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    float fRadius = 0.0f;
    bool bKnown = false;  // false until a fill has measured the agents
};

// The part of a perspective view the agents are framed in: the view's whole
// height, and across from its left edge (normalised device x = -1) to
// fRightEdge (at most 1, the view's right edge).
struct FramingRegion
{
    float fTanHalfFovY = 0.0f;
    float fAspect = 1.0f;
    float fRightEdge = 1.0f;
};

// The region of a projection matrix such as D3DXMatrixPerspectiveFovLH makes.
FramingRegion MakeFramingRegion(const D3DXMATRIX& mProj, float fRightEdge);

// The depth along the view's axis at which a sphere of fRadius, centred in the
// region, touches the region's nearest edge and crosses none.
float TouchingDepth(const FramingRegion& region, float fRadius);

// How far to the right of the sphere's centre the view's axis passes, at the
// sphere's depth, so that the centre shows in the middle of the region.
float AxisOffset(const FramingRegion& region, float fDepth);
