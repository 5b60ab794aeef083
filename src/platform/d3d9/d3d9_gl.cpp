/*
 * Gives the framework its entry points to the device: creation, presenting, reading back and
 * counting live objects. Apart from creation, each casts the interface to D3D9Device unchecked, so
 * the pointer must come from D3D9GLCreateDevice.
 */
#include "platform/d3d9/d3d9_gl.h"

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_log.h"

#include <cassert>

HRESULT D3D9GLCreateDevice(const D3D9GLDeviceDesc& desc, IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device", "D3D9GLCreateDevice without an out pointer");
    }
    D3D9Device* pDevice = new D3D9Device(desc.nVertexShaderMajor);
    const HRESULT hr = pDevice->Initialize(desc.nBackBufferWidth, desc.nBackBufferHeight, desc.depthStencilFormat);
    if (FAILED(hr))
    {
        // Construction and initialisation are separate steps, so a device that fails the second is
        // given up through its reference count. *ppDevice is not written on failure.
        pDevice->Release();
        return hr;
    }
    *ppDevice = pDevice;
    return S_OK;
}

void D3D9GLPresent(IDirect3DDevice9* pDevice, UINT nWindowWidth, UINT nWindowHeight)
{
    // The assert disappears in builds with NDEBUG, so a non-null device is the caller's duty.
    assert(pDevice != nullptr && "Create the device with D3D9GLCreateDevice first");
    static_cast<D3D9Device*>(pDevice)->BackBuffer().CopyToWindow(nWindowWidth, nWindowHeight);
}

void D3D9GLReadBackBuffer(IDirect3DDevice9* pDevice, std::vector<uint8_t>* pRGBA, UINT* pWidth, UINT* pHeight)
{
    assert(pDevice != nullptr && "Create the device with D3D9GLCreateDevice first");
    const D3D9BackBuffer& backBuffer = static_cast<D3D9Device*>(pDevice)->BackBuffer();
    backBuffer.Read(pRGBA);
    *pWidth = backBuffer.Width();
    *pHeight = backBuffer.Height();
}

UINT D3D9GLLiveObjectCount(IDirect3DDevice9* pDevice)
{
    assert(pDevice != nullptr && "Create the device with D3D9GLCreateDevice first");
    return static_cast<D3D9Device*>(pDevice)->LiveObjectCount();
}
