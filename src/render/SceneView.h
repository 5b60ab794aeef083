// What every part of the 3D scene is drawn through: the camera's view and
// projection, their product and the view's inverse, and the light direction.
#pragma once

#include "platform/d3dx9/d3dx9.h"

struct SceneView
{
    D3DXMATRIX mView;
    D3DXMATRIX mProj;
    D3DXMATRIX mViewProj;
    D3DXMATRIX mViewInverse;
    // The world's light direction carried through the view-projection matrix
    // and normalised: what the effect lights with and the debug overlay shows.
    D3DXVECTOR3 vLight;
};

SceneView MakeSceneView(const D3DXMATRIX& mView, const D3DXMATRIX& mProj);

// The effect's per-frame constants: the light and the two matrices.
void SetSceneConstants(ID3DXEffect* pEffect, const SceneView& view);
