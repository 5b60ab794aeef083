/*
 * Draws one frame in two scenes: first the 3D world, then the panel and text over it.
 * OnFrameRender takes the matrices from the camera and hands them to the effect before the first
 * scene, so both ways of drawing agents find them set. The agents go out either as one instanced
 * draw or one at a time, and both ways end in DrawMeshPasses, which relies on its caller for
 * technique, declaration, streams and indices. The per-agent matrices and colours are only read
 * here, so they must be filled before the frame is rendered.
 */
#include "render/FrameRender.h"

#include "app/FrameUpdate.h"
#include "app/Panel.h"
#include "app/Startup.h"
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "flock/SteeringParams.h"
#include "foundation/DebugDraw.h"
#include "render/CameraSetup.h"
#include "render/DeviceCallbacks.h"
#include "render/MeshLayout.h"
#include "render/RenderText.h"
#include "render/SkyBox.h"

// Set to zero at the start of each frame, then raised by one for the sky and by one for each mesh
// pass; debug lines, panel and text are not counted.
int g_nDrawCalls = 0;

namespace {

constexpr D3DCOLOR kBackgroundColor = 0x8C004040;
const D3DXVECTOR3 g_vLightDirection(-0.81675f, 0.1867f, 0.5456f);

// Agents are drawn only when the per-instance storage covers every agent and
// every resource of the draw exists.
bool CanDrawAgents()
{
    // The loops below index both arrays up to g_nNumAgents without a check of their own, so with
    // room for 1000 and 1200 agents none is drawn. The declarations and the instance buffer are
    // tested in the draw functions, as each way needs different ones.
    return g_pEffect && g_pMeshVB && g_pMeshIB && g_InstanceMatrices && g_InstanceColors
           && g_nInstanceCapacity >= g_nNumAgents && g_nNumAgents > 0;
}

void SetAgentMaterial()
{
    g_pEffect->SetFloat("SpecExpon", 120.0f);
    g_pEffect->SetFloat("Ks", 0.3f);
    g_pEffect->SetFloat("Bumpy", 1.5f);
    g_pEffect->SetFloat("Kd", 1.0f);
}

void SetAgentTextures()
{
    g_pEffect->SetTexture("g_MeshTexture", g_pMeshTexture);
    g_pEffect->SetTexture("g_MeshBumpTexture", g_pMeshBumpTexture);
}

void DrawMeshPasses(IDirect3DDevice9* pDevice)
{
    UINT nPasses = 0;
    // With flags of 0 the effect saves the device state and puts it back at End.
    g_pEffect->Begin(&nPasses, 0);
    for (UINT nPass = 0; nPass < nPasses; ++nPass)
    {
        g_pEffect->BeginPass(nPass);
        ++g_nDrawCalls;
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, g_dwNumMeshVertices, 0, g_dwNumMeshIndices / 3);
        g_pEffect->EndPass();
    }
    g_pEffect->End();
}

void FillInstanceBuffer()
{
    void* pLocked = nullptr;
    // Discarding hands back fresh memory, so the lock need not wait for the device to finish with
    // the last frame's records. The old contents are lost, which is why every agent's record is
    // written again.
    if (FAILED(g_pInstanceVB->Lock(0, 0, &pLocked, D3DLOCK_DISCARD)))
        return;
    InstanceData* pRecords = static_cast<InstanceData*>(pLocked);
    for (int i = 0; i < g_nNumAgents; ++i)
    {
        const D3DXMATRIX& m = g_InstanceMatrices[i];
        const D3DXCOLOR& c = g_InstanceColors[i];
        // Each record takes the first three columns of the matrix, so a translation of (5, 6, 7)
        // ends up as the fourth number of the three rows. The fourth column is dropped, since it
        // is (0, 0, 0, 1) for any affine transform.
        pRecords[i] = InstanceData{{m._11, m._21, m._31, m._41},
                                   {m._12, m._22, m._32, m._42},
                                   {m._13, m._23, m._33, m._43},
                                   {c.r, c.g, c.b, c.a}};
    }
    g_pInstanceVB->Unlock();
}

void DrawAgentsInstanced(IDirect3DDevice9* pDevice)
{
    if (!g_pInstanceVB || !g_pInstanceDecl)
        return;
    FillInstanceBuffer();
    pDevice->SetVertexDeclaration(g_pInstanceDecl);
    // Stream 0, the mesh, is repeated once per agent, while stream 1 moves on by one record per
    // repeat.
    pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | static_cast<UINT>(g_nNumAgents));
    pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
    g_pEffect->SetTechnique("RenderSceneInstance");
    pDevice->SetStreamSource(0, g_pMeshVB, 0, sizeof(MeshVertex));
    pDevice->SetIndices(g_pMeshIB);
    pDevice->SetStreamSource(1, g_pInstanceVB, 0, sizeof(InstanceData));
    SetAgentMaterial();
    SetAgentTextures();
    DrawMeshPasses(pDevice);
    // The frequencies stay on the device until changed, so they go back to 1 here; otherwise later
    // draws would still be treated as instanced.
    pDevice->SetStreamSourceFreq(0, 1);
    pDevice->SetStreamSourceFreq(1, 1);
}

void DrawAgentsOneByOne(IDirect3DDevice9* pDevice)
{
    if (!g_pMeshDecl)
        return;
    g_pEffect->SetTechnique("RenderSceneNormal");
    pDevice->SetVertexDeclaration(g_pMeshDecl);
    pDevice->SetIndices(g_pMeshIB);
    pDevice->SetStreamSource(0, g_pMeshVB, 0, sizeof(MeshVertex));
    // Every agent costs a full run of the effect's passes: 500 agents with a one-pass technique
    // add 500 to g_nDrawCalls, where the instanced way adds 1.
    for (int i = 0; i < g_nNumAgents; ++i)
    {
        g_pEffect->SetMatrix("g_mWorld", &g_InstanceMatrices[i]);
        SetAgentMaterial();
        const D3DXCOLOR& c = g_InstanceColors[i];
        const D3DXVECTOR4 vDiffuse(c.r, c.g, c.b, 1.0f);
        g_pEffect->SetVector("g_MaterialDiffuseColor", &vDiffuse);
        SetAgentTextures();
        g_pEffect->CommitChanges();
        DrawMeshPasses(pDevice);
    }
}

void DrawDebugOverlay(IDirect3DDevice9* pDevice, const D3DXMATRIX* pViewProj, const D3DXVECTOR3& vLight)
{
    const D3DXVECTOR3 vOrigin(0, 0, 0);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(10, 0, 0), 2, true);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(0, 10, 0), 3, true);
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, D3DXVECTOR3(0, 0, 10), 4, true);
    if (g_bSeekToGoal)
    {
        // The copy gives DrawSphere a D3DXVECTOR3 whose address can be passed.
        const D3DXVECTOR3 vGoal = g_vGoal;
        g_pDebugDraw->DrawSphere(pDevice, pViewProj, &vGoal, 5.0f, 7);
    }
    g_pDebugDraw->DrawLine(pDevice, pViewProj, vOrigin, vLight, 5, true);

    if (!g_bDrawDebugging)
        return;
    for (FlockAgent* pAgent : g_Agents)
        pAgent->DrawDebug(pDevice, pViewProj);
    // There may be no root, so the group pictures need their own test, while an empty agent list
    // simply skips the loop above.
    if (g_pFlockRoot)
        g_pFlockRoot->DrawDebugGroup(pDevice, pViewProj, nullptr);
}

}  // namespace

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double, float fElapsedTime, void*)
{
    g_nDrawCalls = 0;
    pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackgroundColor, 1.0f, 0);

    const D3DXMATRIX mView = *g_Camera.GetViewMatrix();
    const D3DXMATRIX mProj = *g_Camera.GetProjMatrix();
    D3DXMATRIX mViewInverse;
    D3DXMatrixInverse(&mViewInverse, nullptr, &mView);
    // Row vectors are multiplied from the left, so the view comes first and the projection second.
    const D3DXMATRIX mViewProj = mView * mProj;

    // The light direction is carried through the view-projection matrix.
    D3DXVECTOR3 vLight;
    D3DXVec3TransformNormal(&vLight, &g_vLightDirection, &mViewProj);
    D3DXVec3Normalize(&vLight, &vLight);
    if (g_pEffect)
    {
        const FLOAT lightColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        g_pEffect->SetValue("g_LightDir", &vLight, sizeof(vLight));
        g_pEffect->SetValue("g_LightColor", lightColor, sizeof(lightColor));
        g_pEffect->SetMatrix("g_mViewProj", &mViewProj);
        g_pEffect->SetMatrix("g_mViewInverse", &mViewInverse);
    }

    if (SUCCEEDED(pd3dDevice->BeginScene()))
    {
        DrawDebugOverlay(pd3dDevice, &mViewProj, vLight);
        g_SkyBox->Render(pd3dDevice, &mView);
        ++g_nDrawCalls;
        if (g_bDrawAgents && CanDrawAgents())
        {
            if (g_bUseInstancing)
                DrawAgentsInstanced(pd3dDevice);
            else
                DrawAgentsOneByOne(pd3dDevice);
        }
        pd3dDevice->EndScene();
    }

    // Only depth is cleared: the world's picture stays, and nothing in it can hide the panel or
    // the text by being nearer.
    pd3dDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (SUCCEEDED(pd3dDevice->BeginScene()))
    {
        g_HUD.OnRender(fElapsedTime);
        RenderText();
        pd3dDevice->EndScene();
    }
}
