// The agents drawn by the program's own agent draw, from its own media: the
// resources made by the loaders the device callbacks use, the camera and light
// set as every frame sets them.
#pragma once

#include "config/StartupSettings.h"
#include "render/AgentDraw.h"

#include <vector>

struct Agent
{
    D3DXMATRIX world;
    D3DXCOLOR colour;
};

class AgentScene
{
public:
    AgentScene() = default;
    ~AgentScene() { Release(); }
    AgentScene(const AgentScene&) = delete;
    AgentScene& operator=(const AgentScene&) = delete;

    // Loads everything for up to nMaxAgents; the failing step's code otherwise.
    HRESULT Create(IDirect3DDevice9* pDevice, UINT nMaxAgents);
    void Release();

    // The per-frame constants of the program's scene view.
    void SetCamera(const D3DXMATRIX& view, const D3DXMATRIX& projection);
    // The agents on one of the two paths; returns the draw calls made.
    int Draw(const std::vector<Agent>& agents, AgentDrawPath path);

    // The agents drawn as the looks say, the far ones as points or splatted
    // (through the program's own projection into an image of the viewport's
    // size, made for each draw, as the frame's fill does), the records packed
    // in pieces on the runner when it has a function; returns the draw calls
    // made.
    int DrawLooks(const std::vector<Agent>& agents, const std::vector<AgentLook>& looks, FarAgentsDrawing drawing,
                  const PieceRunner& runner = {});

private:
    IDirect3DDevice9* m_pDevice = nullptr;
    AgentResources m_Resources;
    UINT m_nMaxAgents = 0;
    D3DXMATRIX m_mViewProj;
};
