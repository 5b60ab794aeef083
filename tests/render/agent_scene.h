// The agents drawn by the program's own agent draw, from its own media: the
// resources made by the loaders the device callbacks use, the camera and light
// set as every frame sets them.
#pragma once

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

private:
    IDirect3DDevice9* m_pDevice = nullptr;
    AgentResources m_Resources;
    UINT m_nMaxAgents = 0;
};
