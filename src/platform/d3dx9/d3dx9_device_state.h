// Saves the device state that a D3DX drawing helper changes (shader program,
// vertex input and the render states it names) and puts it back when it goes
// out of scope, so the helper leaves the device as it found it.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

class SavedDeviceState
{
public:
    // More than any helper names; held in place, so that saving the state of a
    // helper drawn every frame takes nothing from the heap.
    static constexpr size_t kMaxRenderStates = 16;

    SavedDeviceState(IDirect3DDevice9* pDevice, std::initializer_list<D3DRENDERSTATETYPE> renderStates);
    ~SavedDeviceState();

    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    IDirect3DDevice9* m_pDevice;
    IDirect3DShaderProgram9* m_pProgram = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    DWORD m_dwFVF = 0;
    std::array<std::pair<D3DRENDERSTATETYPE, DWORD>, kMaxRenderStates> m_RenderStates{};
    size_t m_nRenderStates = 0;
};
