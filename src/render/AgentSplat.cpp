/*
 * Carries a frame's splat image from memory to a texture: rows are cleared before agents are
 * written, and the finished image is uploaded once the writers are done.
 */
#include "render/AgentSplat.h"

#include <cstring>

HRESULT UploadSplat(IDirect3DTexture9* pTexture, const SplatImage& image)
{
    D3DLOCKED_RECT locked;
    // Every texel is written, so nothing need be read back first.
    HRESULT hr = pTexture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD);
    if (FAILED(hr))
        return hr;
    const size_t nRowBytes = static_cast<size_t>(image.nWidth) * sizeof(uint64_t);
    BYTE* pRows = static_cast<BYTE*>(locked.pBits);
    // Rows are copied singly because the texture's pitch may exceed the image's row bytes.
    for (UINT nRow = 0; nRow < image.nHeight; ++nRow)
        std::memcpy(pRows + static_cast<size_t>(nRow) * locked.Pitch, image.pPixels + nRow * image.nWidth, nRowBytes);
    return pTexture->UnlockRect(0);
}

void ClearSplatRows(const SplatImage& image, size_t nBegin, size_t nEnd)
{
    // Bytes of 0xFF make each word kEmptySplatPixel, which any agent's word undercuts: even depth
    // 1 has the upper bits 0x3F800000.
    std::memset(image.pPixels + nBegin * image.nWidth, 0xFF, (nEnd - nBegin) * image.nWidth * sizeof(uint64_t));
}

HRESULT CreateSplatTexture(IDirect3DDevice9* pDevice, UINT nWidth, UINT nHeight, IDirect3DTexture9** ppTexture)
{
    *ppTexture = nullptr;
    return pDevice->CreateTexture(nWidth, nHeight, 1, D3DUSAGE_DYNAMIC, D3DFMT_A16B16G16R16, D3DPOOL_DEFAULT, ppTexture,
                                  nullptr);
}

bool IsSoftwareRasterizer(const char* szAdapterDescription)
{
    for (const char* szRenderer : {"llvmpipe", "softpipe", "swrast"})
    {
        // The match is case-sensitive and may fall anywhere in the description.
        if (std::strstr(szAdapterDescription, szRenderer))
            return true;
    }
    return false;
}
