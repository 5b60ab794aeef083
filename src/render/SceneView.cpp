/*
 * Works out once, from the camera's two matrices, what the effect's constants need, then hands it
 * over by parameter name.
 */
#include "render/SceneView.h"

namespace {
const D3DXVECTOR3 g_vLightDirection(-0.81675f, 0.1867f, 0.5456f);
}

SceneView MakeSceneView(const D3DXMATRIX& mView, const D3DXMATRIX& mProj)
{
    SceneView view;
    view.mView = mView;
    view.mProj = mProj;
    D3DXMatrixInverse(&view.mViewInverse, nullptr, &mView);
    view.mViewProj = mView * mProj;
    // As a normal, the vector takes no translation from the matrix; the projection's scaling
    // changes its length, hence the normalising next.
    D3DXVec3TransformNormal(&view.vLight, &g_vLightDirection, &view.mViewProj);
    D3DXVec3Normalize(&view.vLight, &view.vLight);
    return view;
}

void SetSceneConstants(ID3DXEffect* pEffect, const SceneView& view)
{
    const FLOAT lightColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    pEffect->SetValue("g_LightDir", &view.vLight, sizeof(view.vLight));
    pEffect->SetValue("g_LightColor", lightColor, sizeof(lightColor));
    pEffect->SetMatrix("g_mViewProj", &view.mViewProj);
    pEffect->SetMatrix("g_mViewInverse", &view.mViewInverse);
}
