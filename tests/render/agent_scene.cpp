/*
 * Loads the mesh, effect, textures and buffers for agents and draws lists of agents with them,
 * returning the number of draw calls. Create comes first and fills the resources that the other
 * methods share. SetCamera then sets the effect's constants and keeps the combined matrix, which
 * DrawLooks needs for splatting. Both draw methods split the agents into parallel arrays for
 * DrawAgents, and return 0 without drawing when their input does not fit.
 */
#include "agent_scene.h"

#include "gl_device_fixture.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SceneView.h"

// Stops at the first step that fails and returns its code. Whatever was made before stays in
// m_Resources, where Release() reaches it. The point buffer and the splat texture are not made
// here but in DrawLooks.
HRESULT AgentScene::Create(IDirect3DDevice9* pDevice, UINT nMaxAgents)
{
    m_pDevice = pDevice;
    m_nMaxAgents = nMaxAgents;
    AgentResources& r = m_Resources;
    DWORD dwFaces = 0;
    HRESULT hr;
    if (FAILED(hr = LoadMesh(pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &r.pMeshVB, &r.pMeshIB,
                             &dwFaces, &r.dwNumMeshVertices, &r.dwNumMeshIndices)) ||
        FAILED(hr = LoadAgentEffect(pDevice, DataPath("Shaders/Instancing.fx").c_str(), &r.pEffect)) ||
        FAILED(hr = LoadAgentTexture(pDevice, DataPath("Models/missile1-color.dds").c_str(), &r.pMeshTexture)) ||
        FAILED(hr = LoadAgentTexture(pDevice, DataPath("Models/missile1-normal.dds").c_str(), &r.pMeshBumpTexture)) ||
        FAILED(hr = pDevice->CreateVertexDeclaration(g_MeshVertexElements, &r.pMeshDecl)) ||
        FAILED(hr = pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &r.pInstanceDecl)) ||
        FAILED(hr = pDevice->CreateVertexDeclaration(g_PointVertexElements, &r.pPointDecl)) ||
        FAILED(hr = CreateInstanceBuffer(pDevice, static_cast<int>(nMaxAgents), &r.pInstanceVB)))
        return hr;
    return SetAgentAmbient(r.pEffect);
}

void AgentScene::Release()
{
    AgentResources& r = m_Resources;
    SafeRelease(r.pEffect);
    SafeRelease(r.pMeshVB);
    SafeRelease(r.pMeshIB);
    SafeRelease(r.pInstanceVB);
    SafeRelease(r.pMeshDecl);
    SafeRelease(r.pInstanceDecl);
    SafeRelease(r.pPointDecl);
    SafeRelease(r.pPointVB);
    SafeRelease(r.pSplatTexture);
    SafeRelease(r.pMeshTexture);
    SafeRelease(r.pMeshBumpTexture);
}

void AgentScene::SetCamera(const D3DXMATRIX& view, const D3DXMATRIX& projection)
{
    const SceneView sceneView = MakeSceneView(view, projection);
    SetSceneConstants(m_Resources.pEffect, sceneView);
    // Kept because agents are splatted into an image in memory, outside the effect, and must land
    // where the effect's camera would put them.
    m_mViewProj = sceneView.mViewProj;
}

int AgentScene::Draw(const std::vector<Agent>& agents, AgentDrawPath path)
{
    // The instance buffer was created for m_nMaxAgents, so a longer list is refused whole.
    if (agents.size() > m_nMaxAgents)
        return 0;
    std::vector<D3DXMATRIX> matrices;
    std::vector<D3DXCOLOR> colours;
    for (const Agent& agent : agents)
    {
        matrices.push_back(agent.world);
        colours.push_back(agent.colour);
    }
    // Holds pointers into the two vectors, which must stay alive and unchanged until DrawAgents
    // returns.
    const AgentInstances instances{matrices.data(), colours.data(), static_cast<int>(agents.size())};
    const int nDrawCalls = DrawAgents(m_pDevice, m_Resources, instances, path).nDrawCalls;
    // Empties stream 1, so that no buffer bound there carries over into a later draw.
    m_pDevice->SetStreamSource(1, nullptr, 0, 0);
    return nDrawCalls;
}

int AgentScene::DrawLooks(const std::vector<Agent>& agents, const std::vector<AgentLook>& looks,
                          FarAgentsDrawing drawing, const PieceRunner& runner)
{
    // looks[i] belongs to agents[i], so the two lists must have the same length.
    if (agents.size() > m_nMaxAgents || looks.size() != agents.size())
        return 0;
    AgentResources& r = m_Resources;
    SafeRelease(r.pPointVB);
    SafeRelease(r.pSplatTexture);
    D3DVIEWPORT9 viewport;
    m_pDevice->GetViewport(&viewport);
    // One 64-bit value per viewport pixel. The splat only points at this storage, so it has to
    // outlive the draw call.
    std::vector<uint64_t> pixels(static_cast<size_t>(viewport.Width) * viewport.Height);
    AgentSplat splat;
    splat.image = SplatImage{pixels.data(), viewport.Width, viewport.Height};
    splat.mViewProj = m_mViewProj;
    // Has to come before the loop below, or it would wipe the agents already splatted.
    ClearSplatRows(splat.image, 0, viewport.Height);
    if (drawing == FarAgentsDrawing::Points &&
        FAILED(CreatePointBuffer(m_pDevice, static_cast<int>(m_nMaxAgents), &r.pPointVB)))
        return 0;
    if (drawing == FarAgentsDrawing::Splat &&
        FAILED(CreateSplatTexture(m_pDevice, viewport.Width, viewport.Height, &r.pSplatTexture)))
        return 0;

    std::vector<D3DXMATRIX> matrices;
    std::vector<D3DXCOLOR> colours;
    for (size_t i = 0; i < agents.size(); ++i)
    {
        matrices.push_back(agents[i].world);
        colours.push_back(agents[i].colour);
        const D3DXMATRIX& m = agents[i].world;
        // The translation of a D3DX world matrix is in its fourth row, so these three elements are
        // the agent's position. Only agents with the Point look are splatted.
        if (drawing == FarAgentsDrawing::Splat && looks[i] == AgentLook::Point)
            SplatAgent(splat, D3DXVECTOR3(m._41, m._42, m._43), static_cast<D3DCOLOR>(agents[i].colour));
    }
    AgentInstances instances{matrices.data(), colours.data(), static_cast<int>(agents.size()), looks.data()};
    instances.pSplat = drawing == FarAgentsDrawing::Splat ? &splat : nullptr;
    // One element per piece that the instances are split into, sized from nCount and owned here
    // for the length of the draw.
    std::vector<LookCounts> pieceCounts(PackPieceCount(instances.nCount));
    instances.runner = runner;
    instances.pPieceCounts = pieceCounts.data();
    const int nDrawCalls = DrawAgents(m_pDevice, r, instances, AgentDrawPath::Instanced).nDrawCalls;
    m_pDevice->SetStreamSource(1, nullptr, 0, 0);
    // Both last for one call only, since the splat texture has the size of the current viewport.
    SafeRelease(r.pPointVB);
    SafeRelease(r.pSplatTexture);
    return nDrawCalls;
}
