// dxut-demo: the smallest program hosted by the framework. It opens a window
// (or runs with -headless), clears it and draws a turning triangle through the
// fixed-function pipeline with screen-space vertices. The framework's options
// and hot keys all work: PAUSE stops the triangle, F3 swaps devices, ESC quits.
#include "platform/dxut/dxut.h"

#include <cmath>

namespace {

struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
};
constexpr DWORD kScreenVertexFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr float kTurnsPerSecond = 0.25f;
constexpr float kTwoPi = 6.28318531f;

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool, void*)
{
    return pCaps->PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pSettings, const D3DCAPS9*, void*)
{
    pSettings->pp.AutoDepthStencilFormat = D3DFMT_D16;
    return true;
}

// The triangle's corners on a circle around the middle of the back buffer,
// turned by the time that has passed.
void TriangleAt(double fTime, const D3DSURFACE_DESC& desc, ScreenVertex* pVertices)
{
    const float fCenterX = desc.Width * 0.5f;
    const float fCenterY = desc.Height * 0.5f;
    const float fRadius = 0.4f * static_cast<float>(desc.Width < desc.Height ? desc.Width : desc.Height);
    const float fAngle = static_cast<float>(std::fmod(fTime * kTurnsPerSecond, 1.0)) * kTwoPi;
    const D3DCOLOR colors[3] = {D3DCOLOR_XRGB(255, 80, 40), D3DCOLOR_XRGB(60, 220, 90), D3DCOLOR_XRGB(70, 110, 255)};
    for (int i = 0; i < 3; ++i) {
        // Clockwise on screen, the front face of Direct3D's default culling.
        const float fCorner = fAngle + i * kTwoPi / 3.0f;
        pVertices[i] = {fCenterX + fRadius * std::cos(fCorner), fCenterY + fRadius * std::sin(fCorner), 0.5f, 1.0f,
                        colors[i]};
    }
}

void CALLBACK OnFrameRender(IDirect3DDevice9* pDevice, double fTime, float, void*)
{
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(16, 24, 48), 1.0f, 0);
    if (FAILED(pDevice->BeginScene()))
        return;
    ScreenVertex vertices[3];
    TriangleAt(fTime, *DXUTGetBackBufferSurfaceDesc(), vertices);
    pDevice->SetFVF(kScreenVertexFVF);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(ScreenVertex));
    pDevice->EndScene();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    DXUTSetCallbackFrameRender(OnFrameRender);
    DXUTInit(true, true, true, true);
    DXUTCreateWindow(L"Veloran framework demo");
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, IsDeviceAcceptable, ModifyDeviceSettings);
    DXUTMainLoop();
    return DXUTGetExitCode();
}
