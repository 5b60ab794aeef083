// The framework's read-only view of its state for the program.
#include "platform/dxut/dxut_state.h"

IDirect3DDevice9* DXUTGetD3DDevice()
{
    return GetDXUTState().pDevice;
}

// The pointer leads into the global state itself, not to a copy, so a caller that keeps it sees
// later changes to the description.
const D3DSURFACE_DESC* DXUTGetBackBufferSurfaceDesc()
{
    return &GetDXUTState().backBufferDesc;
}

const D3DCAPS9* DXUTGetDeviceCaps()
{
    return &GetDXUTState().caps;
}

bool DXUTIsWindowed()
{
    return GetDXUTState().settings.pp.Windowed != FALSE;
}

bool DXUTIsKeyDown(BYTE vKey)
{
    // A BYTE index cannot pass 255, so it stays within the 256 entries.
    return GetDXUTState().input.abKeyDown[vKey];
}

bool DXUTIsMouseButtonDown(BYTE vButton)
{
    const DWORD dwButtons = GetDXUTState().input.dwMouseButtons;
    switch (vButton) {
    // The conversion to bool turns a non-zero mask result such as 0x10 into true.
    case VK_LBUTTON: return dwButtons & MK_LBUTTON;
    case VK_RBUTTON: return dwButtons & MK_RBUTTON;
    case VK_MBUTTON: return dwButtons & MK_MBUTTON;
    default: return false;
    }
}
