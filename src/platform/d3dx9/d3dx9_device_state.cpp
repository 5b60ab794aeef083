/*
 * The constructor reads the state through the device's getters and the destructor writes it back.
 * No reference is taken on the device, so it must outlive this object.
 */
#include "platform/d3dx9/d3dx9_device_state.h"

#include <cassert>

SavedDeviceState::SavedDeviceState(IDirect3DDevice9* pDevice, std::initializer_list<D3DRENDERSTATETYPE> renderStates)
    : m_pDevice(pDevice)
{
    m_pDevice->GetShaderProgram(&m_pProgram);
    m_pDevice->GetVertexDeclaration(&m_pDeclaration);
    m_pDevice->GetFVF(&m_dwFVF);
    assert(renderStates.size() <= kMaxRenderStates && "raise kMaxRenderStates for the helper that saves more");
    for (D3DRENDERSTATETYPE state : renderStates)
    {
        // Where asserts are compiled out, this keeps writes inside the array; states past the
        // sixteenth are then not restored.
        if (m_nRenderStates == kMaxRenderStates)
            break;
        DWORD dwValue = 0;
        m_pDevice->GetRenderState(state, &dwValue);
        m_RenderStates[m_nRenderStates++] = {state, dwValue};
    }
}

SavedDeviceState::~SavedDeviceState()
{
    for (size_t i = 0; i < m_nRenderStates; ++i)
        m_pDevice->SetRenderState(m_RenderStates[i].first, m_RenderStates[i].second);
    // A declaration and an FVF replace each other: restore whichever was set,
    // or neither, as on a new device.
    if (m_pDeclaration)
        m_pDevice->SetVertexDeclaration(m_pDeclaration);
    else if (m_dwFVF != 0)
        m_pDevice->SetFVF(m_dwFVF);
    else
        m_pDevice->SetVertexDeclaration(nullptr);
    m_pDevice->SetShaderProgram(m_pProgram);
    // These references came with the getters in the constructor, and are dropped only after the
    // setters above have used the pointers.
    if (m_pDeclaration)
        m_pDeclaration->Release();
    if (m_pProgram)
        m_pProgram->Release();
}
