// The capabilities the device reports. They are fixed values, not queries of
// OpenGL, so that the framework can read them before any context exists; every
// OpenGL 3.3 implementation offers at least this much.
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_gl.h"

void D3D9GLGetCaps(UINT nVertexShaderMajor, D3DCAPS9* pCaps)
{
    *pCaps = {};
    pCaps->DeviceType = D3DDEVTYPE_HAL;
    pCaps->AdapterOrdinal = 0;
    pCaps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    pCaps->MaxTextureWidth = D3D9Device::kMaxTextureSize;
    pCaps->MaxTextureHeight = D3D9Device::kMaxTextureSize;
    // A forced version applies to both stages: no real device paired 2.0
    // vertex shaders with 3.0 pixel shaders.
    pCaps->VertexShaderVersion = D3DVS_VERSION(nVertexShaderMajor, 0);
    pCaps->PixelShaderVersion = D3DPS_VERSION(nVertexShaderMajor, 0);
}
