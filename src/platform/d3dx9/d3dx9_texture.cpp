#include "platform/d3dx9/d3dx9_texture.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_file.h"
#include "platform/d3dx9/dds_mip_chain.h"
#include "platform/d3dx9/dds_parse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The largest DDS the loaders read: a 16384 x 16384 cube map of 32-bit texels
// would be far larger, but no media of this program comes near this.
constexpr size_t kMaxTextureFileBytes = 256u << 20;

struct TextureRequest
{
    const char* szFunction;
    std::string path;
    UINT nWidth, nHeight, nMipLevels;
    D3DFORMAT format;
    bool bCube;
    bool bExtrasAsked;  // a colour key, image information or a palette
};

HRESULT DdsFailure(const DdsStatus& status, const char* szFunction)
{
    std::fprintf(stderr, "%s: %s\n", szFunction, status.message.c_str());
    switch (status.code)
    {
    case DdsErrorCode::BeyondDevice: return D3DERR_NOTAVAILABLE;
    default: return D3DXERR_INVALIDDATA;
    }
}

// A texture the device takes no room for, named by its file.
HRESULT DeviceCannotHold(HRESULT hr, const TextureRequest& request)
{
    return D3DXFail(hr, request.szFunction, request.path, "the device cannot hold the texture");
}

// Reads and checks the file, and gives it the levels asked for.
HRESULT LoadImage(IDirect3DDevice9* pDevice, const TextureRequest& request, DdsImage* pImage)
{
    if (request.bExtrasAsked)
        return D3DXFail(D3DERR_INVALIDCALL, request.szFunction, request.path,
                        "colour keys, image information and palettes are not supported");
    // A texture larger than the device's largest is refused before its pixels
    // take any memory.
    D3DCAPS9 caps;
    HRESULT hr = pDevice->GetDeviceCaps(&caps);
    if (FAILED(hr))
        return D3DXFail(hr, request.szFunction, request.path, "the device gives no capabilities");
    std::string bytes, reason;
    hr = ReadWholeFile(request.path, kMaxTextureFileBytes, &bytes, &reason);
    if (FAILED(hr))
        return D3DXFail(hr, request.szFunction, request.path, reason);
    DdsImage image;
    const DdsStatus status = ParseDds(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), request.path, image,
                                      caps.MaxTextureWidth, caps.MaxTextureHeight);
    if (!status.Ok())
        return DdsFailure(status, request.szFunction);
    if ((image.faceCount == 6) != request.bCube)
        return D3DXFail(D3DXERR_INVALIDDATA, request.szFunction, request.path,
                        request.bCube ? "not a cube map" : "a cube map, not a 2D texture");
    const bool bSizeAsFile =
        (request.nWidth == D3DX_DEFAULT || request.nWidth == 0 || request.nWidth == image.width) &&
        (request.nHeight == D3DX_DEFAULT || request.nHeight == 0 || request.nHeight == image.height);
    if (request.bCube && image.width != image.height)
        return D3DXFail(D3DXERR_INVALIDDATA, request.szFunction, request.path, "cube faces are not square");
    if (!bSizeAsFile)
        return D3DXFail(D3DERR_INVALIDCALL, request.szFunction, request.path, "resizing a texture is not supported");

    const UINT nFullChain = FullChainLevelCount(image.width, image.height);
    const UINT nLevels = (request.nMipLevels == D3DX_DEFAULT || request.nMipLevels == 0)
                           ? nFullChain
                           : std::min(request.nMipLevels, nFullChain);
    if (nLevels > image.levelCount)
        image = WithMipLevels(image, nLevels);
    else
        image.levelCount = nLevels;

    if (request.format != D3DFMT_UNKNOWN && request.format != static_cast<D3DFORMAT>(image.format))
        return D3DXFail(D3DERR_INVALIDCALL, request.szFunction, request.path,
                        "converting a texture to another format is not supported");
    *pImage = std::move(image);
    return S_OK;
}

// Copies one level into locked texture memory row by row (rows of 4 x 4 blocks
// for a compressed format), honouring the texture's pitch.
void CopyLevel(const DdsImage& image, const DdsLevel& level, const D3DLOCKED_RECT& locked)
{
    const bool bBlocks = IsBlockCompressed(image.format);
    const uint32_t nRows = bBlocks ? (level.height + 3) / 4 : level.height;
    const uint32_t nRowBytes = static_cast<uint32_t>(level.bytes.size() / std::max(nRows, 1u));
    for (uint32_t row = 0; row < nRows; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                    level.bytes.data() + size_t(row) * nRowBytes, nRowBytes);
}

// Copies every level of every face into the texture; a failed lock releases it.
template <typename Texture, typename LockLevel, typename UnlockLevel>
HRESULT FillLevels(Texture*& pTexture, const DdsImage& image, LockLevel lockLevel, UnlockLevel unlockLevel)
{
    for (UINT face = 0; face < image.faceCount; ++face)
    {
        for (UINT level = 0; level < image.levelCount; ++level)
        {
            D3DLOCKED_RECT locked;
            const HRESULT hr = lockLevel(face, level, &locked);
            if (FAILED(hr))
            {
                pTexture->Release();
                pTexture = nullptr;
                return hr;
            }
            CopyLevel(image, image.Level(face, level), locked);
            unlockLevel(face, level);
        }
    }
    return S_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT nWidth, UINT nHeight,
                                     UINT nMipLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                     IDirect3DTexture9** ppTexture)
{
    if (!pDevice || !ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    const TextureRequest request{
        "D3DXCreateTextureFromFileExW",       PathFromWide(pSrcFile), nWidth, nHeight, nMipLevels, format, false,
        colorKey != 0 || pSrcInfo || pPalette};
    DdsImage image;
    HRESULT hr = LoadImage(pDevice, request, &image);
    if (FAILED(hr))
        return hr;

    IDirect3DTexture9* pTexture = nullptr;
    hr = pDevice->CreateTexture(image.width, image.height, image.levelCount, dwUsage,
                                static_cast<D3DFORMAT>(image.format), pool, &pTexture, nullptr);
    if (FAILED(hr))
        return DeviceCannotHold(hr, request);
    hr = FillLevels(
        pTexture, image,
        [&](UINT, UINT level, D3DLOCKED_RECT* pLocked) { return pTexture->LockRect(level, pLocked, nullptr, 0); },
        [&](UINT, UINT level) { pTexture->UnlockRect(level); });
    *ppTexture = pTexture;
    return FAILED(hr) ? DeviceCannotHold(hr, request) : hr;
}

HRESULT D3DXCreateCubeTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT nSize, UINT nMipLevels,
                                         DWORD dwUsage, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD, D3DCOLOR colorKey,
                                         D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                         IDirect3DCubeTexture9** ppCubeTexture)
{
    if (!pDevice || !ppCubeTexture)
        return D3DERR_INVALIDCALL;
    *ppCubeTexture = nullptr;
    const TextureRequest request{
        "D3DXCreateCubeTextureFromFileExW",   PathFromWide(pSrcFile), nSize, nSize, nMipLevels, format, true,
        colorKey != 0 || pSrcInfo || pPalette};
    DdsImage image;
    HRESULT hr = LoadImage(pDevice, request, &image);
    if (FAILED(hr))
        return hr;

    IDirect3DCubeTexture9* pCube = nullptr;
    hr = pDevice->CreateCubeTexture(image.width, image.levelCount, dwUsage, static_cast<D3DFORMAT>(image.format), pool,
                                    &pCube, nullptr);
    if (FAILED(hr))
        return DeviceCannotHold(hr, request);
    hr = FillLevels(
        pCube, image,
        [&](UINT face, UINT level, D3DLOCKED_RECT* pLocked) {
            return pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, pLocked, nullptr, 0);
        },
        [&](UINT face, UINT level) { pCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level); });
    *ppCubeTexture = pCube;
    return FAILED(hr) ? DeviceCannotHold(hr, request) : hr;
}
