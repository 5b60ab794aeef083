// Loads one DDS file as the program loads its media (the file's size and
// format, a full mip chain) on a device of its own, and reports how far the
// resident memory rose above what the process held once the device was made:
// the peak the load took, the texture the device keeps included. It runs as a
// process of its own, so that no other test's memory or context counts.
//   texture_memory_probe 2d|cube PATH
// Prints rise_kib=N and exits with 0 when the texture was made.
#include "offscreen_gl_context.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/win32/wide_text.h"
#include "process_status.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HRESULT LoadTexture(IDirect3DDevice9* pDevice, bool bCube, const std::wstring& path)
{
    IDirect3DBaseTexture9* pTexture = nullptr;
    HRESULT hr;
    if (bCube)
    {
        IDirect3DCubeTexture9* pCube = nullptr;
        hr = D3DXCreateCubeTextureFromFileExW(pDevice, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                              D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pCube);
        pTexture = pCube;
    }
    else
    {
        IDirect3DTexture9* p2D = nullptr;
        hr = D3DXCreateTextureFromFileExW(pDevice, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &p2D);
        pTexture = p2D;
    }
    if (pTexture)
        pTexture->Release();
    return hr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "2d") != 0 && std::strcmp(argv[1], "cube") != 0))
    {
        std::fprintf(stderr, "usage: texture_memory_probe 2d|cube PATH\n");
        return 2;
    }
    std::string error;
    if (!MakeOffscreenGLContext(64, 64, &error))
    {
        std::fprintf(stderr, "no OpenGL context: %s\n", error.c_str());
        return 3;
    }
    IDirect3DDevice9* pDevice = nullptr;
    if (FAILED(D3D9GLCreateDevice({64, 64, D3DFMT_D16, 3}, &pDevice)))
    {
        std::fprintf(stderr, "no device\n");
        return 3;
    }
    const long nBeforeKiB = ProcessStatusKiB("VmRSS");
    const HRESULT hr = LoadTexture(pDevice, std::strcmp(argv[1], "cube") == 0, WideFromUtf8(argv[2]));
    std::printf("rise_kib=%ld\n", ProcessStatusKiB("VmHWM") - nBeforeKiB);
    pDevice->Release();
    return FAILED(hr) ? 1 : 0;
}
