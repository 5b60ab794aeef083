// CDXUTDialogResourceManager: the font and sprite that dialogs draw with, kept
// in step with the device through the same four calls as the program's own
// device objects.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

struct IDirect3DDevice9;
struct ID3DXFont;
struct ID3DXSprite;

class CDXUTDialogResourceManager
{
public:
    CDXUTDialogResourceManager() = default;
    CDXUTDialogResourceManager(const CDXUTDialogResourceManager&) = delete;
    CDXUTDialogResourceManager& operator=(const CDXUTDialogResourceManager&) = delete;

    // Creates the font, which lives until OnDestroyDevice.
    HRESULT OnCreateDevice(IDirect3DDevice9* pd3dDevice);
    // Creates the sprite, which lives until OnLostDevice, so that nothing of
    // the manager's blocks a device reset in between.
    HRESULT OnResetDevice();
    void OnLostDevice();
    void OnDestroyDevice();

    // The dialogs' messages need nothing shared, so it never takes one.
    bool MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Null outside the lifetimes above.
    ID3DXFont* GetFont() const { return m_pFont; }
    ID3DXSprite* GetSprite() const { return m_pSprite; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
    ID3DXFont* m_pFont = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
};
