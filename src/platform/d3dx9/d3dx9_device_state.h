// Saves the device state that a D3DX drawing helper changes (shader program,
// vertex input and the render states it names) and puts it back when it goes
// out of scope, so the helper leaves the device as it found it.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <initializer_list>
#include <utility>
#include <vector>

class SavedDeviceState
{
public:
    SavedDeviceState(IDirect3DDevice9* pDevice, std::initializer_list<D3DRENDERSTATETYPE> renderStates);
    ~SavedDeviceState();

    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    IDirect3DDevice9* m_pDevice;
    IDirect3DShaderProgram9* m_pProgram = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    DWORD m_dwFVF = 0;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> m_RenderStates;
};
