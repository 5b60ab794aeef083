/*
 * Carries one font and one sprite through device resets in two different ways: the font object
 * survives and is told of the loss and the reset, while the sprite is released and created anew.
 * OnLostDevice and OnResetDevice repeat for each reset, between one OnCreateDevice and one
 * OnDestroyDevice.
 */
#include "platform/dxut/dxut_gui_resource_manager.h"

#include "platform/d3dx9/d3dx9_font.h"
#include "platform/d3dx9/d3dx9_sprite.h"

#include <cassert>

namespace {
// The controls' captions: a line height of 15 pixels fits the 20- to
// 28-pixel-high controls with room around the text.
constexpr INT GUI_FONT_HEIGHT = 15;
constexpr LPCWSTR GUI_FONT_FACE = L"Arial";

template <class Object>
void ReleaseAndClear(Object*& pObject)
{
    if (pObject)
        pObject->Release();
    // Nulling lets a repeated call do nothing and makes the getters report the object as gone.
    pObject = nullptr;
}
}  // namespace

HRESULT CDXUTDialogResourceManager::OnCreateDevice(IDirect3DDevice9* pd3dDevice)
{
    assert(!m_pDevice && "OnCreateDevice twice: call OnDestroyDevice before the next device is created.");
    m_pDevice = pd3dDevice;
    return D3DXCreateFontW(pd3dDevice, GUI_FONT_HEIGHT, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, GUI_FONT_FACE, &m_pFont);
}

HRESULT CDXUTDialogResourceManager::OnResetDevice()
{
    assert(m_pDevice && "OnResetDevice without a device: call OnCreateDevice first.");
    if (m_pFont)
    {
        const HRESULT hr = m_pFont->OnResetDevice();
        if (FAILED(hr))
            return hr;
    }
    return D3DXCreateSprite(m_pDevice, &m_pSprite);
}

void CDXUTDialogResourceManager::OnLostDevice()
{
    if (m_pFont)
        m_pFont->OnLostDevice();
    ReleaseAndClear(m_pSprite);
}

void CDXUTDialogResourceManager::OnDestroyDevice()
{
    ReleaseAndClear(m_pFont);
    // The device is only borrowed, so it is forgotten here and not released.
    m_pDevice = nullptr;
}

bool CDXUTDialogResourceManager::MsgProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}
