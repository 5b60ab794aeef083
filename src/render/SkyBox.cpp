#include "render/SkyBox.h"

#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut.h"
#include "render/SafeRelease.h"

#include <cstring>

namespace {

constexpr float kHalfPi = 1.57079633f;

// Two triangles per face, clockwise when seen from inside the cube.
constexpr WORD kIndices[SkyBox::kIndexCount] = {
    0,  6,  3,  3,  6,  9,   // x = -1000
    12, 15, 21, 12, 21, 18,  // x = +1000
    10, 7,  22, 7,  19, 22,  // y = +1000
    1,  16, 13, 1,  4,  16,  // y = -1000
    5,  11, 17, 11, 23, 17,  // z = +1000
    2,  20, 8,  2,  14, 20,  // z = -1000
};

}  // namespace

HRESULT SkyBox::Create(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kVertexCount * sizeof(SkyVertex), D3DUSAGE_WRITEONLY, kFVF,
                                             D3DPOOL_MANAGED, &m_pVB, nullptr);
    if (FAILED(hr))
        return hr;
    hr = pDevice->CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                    &m_pIB, nullptr);
    if (FAILED(hr))
        return hr;

    void* pVertices = nullptr;
    void* pIndices = nullptr;
    if (FAILED(hr = m_pVB->Lock(0, 0, &pVertices, 0)))
        return hr;
    if (FAILED(hr = m_pIB->Lock(0, 0, &pIndices, 0)))
    {
        m_pVB->Unlock();
        return hr;
    }
    BuildGeometry(static_cast<SkyVertex*>(pVertices), static_cast<WORD*>(pIndices));
    m_pVB->Unlock();
    m_pIB->Unlock();
    return S_OK;
}

HRESULT SkyBox::OnResetDevice(IDirect3DDevice9* pDevice)
{
    HRESULT hr = Create(pDevice);
    if (FAILED(hr))
        return hr;
    WCHAR szPath[MAX_PATH];
    hr = DXUTFindDXSDKMediaFileCch(szPath, MAX_PATH, L"Data\\Textures\\biggerStars.dds");
    if (FAILED(hr))
        return hr;
    return LoadCubeMap(pDevice, szPath);
}

HRESULT SkyBox::LoadCubeMap(IDirect3DDevice9* pDevice, LPCWSTR szPath)
{
    return D3DXCreateCubeTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                            D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                            &m_pCubeTexture);
}

void SkyBox::OnLostDevice()
{
    SafeRelease(m_pVB);
    SafeRelease(m_pIB);
    SafeRelease(m_pCubeTexture);
}

HRESULT SkyBox::BuildGeometry(SkyVertex* pVertices, WORD* pIndices)
{
    // Every corner is written three times. Copy l looks the cube map up slightly
    // inside the other two axes, so that at the corner the lookup lands on the
    // face that copy belongs to (copy 0 the x faces, 1 the y faces, 2 the z faces).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 3; ++l)
                {
                    const float corner[3] = {i - 0.5f, j - 0.5f, k - 0.5f};
                    SkyVertex& vertex = pVertices[12 * i + 6 * j + 3 * k + l];
                    vertex.x = 2000.0f * corner[0];
                    vertex.y = 2000.0f * corner[1];
                    vertex.z = 2000.0f * corner[2];
                    vertex.u = (l == 0 ? 2.0f : 1.9999f) * corner[0];
                    vertex.v = (l == 1 ? 2.0f : 1.9999f) * corner[1];
                    vertex.w = (l == 2 ? 2.0f : 1.9999f) * corner[2];
                }
    std::memcpy(pIndices, kIndices, sizeof(kIndices));
    return S_OK;
}

void SkyBox::Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pView)
{
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetPixelShader(nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFVF);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(SkyVertex));
    pDevice->SetIndices(m_pIB);
    pDevice->SetTexture(0, m_pCubeTexture);
    pDevice->SetTexture(1, nullptr);

    // A square projection of its own, whatever the window's shape.
    D3DXMATRIX projection, identity;
    D3DXMatrixPerspectiveFovLH(&projection, kHalfPi, 1.0f, 0.1f, 4000.0f);
    D3DXMatrixIdentity(&identity);
    pDevice->SetTransform(D3DTS_WORLD, pView);
    pDevice->SetTransform(D3DTS_VIEW, &identity);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);

    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kIndexCount / 3);
    pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}
