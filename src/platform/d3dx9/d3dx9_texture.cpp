#include "platform/d3dx9/d3dx9_texture.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_file.h"
#include "platform/d3dx9/dds_mip_chain.h"
#include "platform/d3dx9/dds_parse.h"

#include <cstdio>
#include <string>
#include <utility>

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

// A file read and checked, and the chain of levels its texture is to have.
struct LoadedImage
{
    DdsImage image;
    DdsMipChain chain;
};

// Reads and checks the file and plans the levels asked for. The file's bytes
// are let go once parsed: the image holds each level.
HRESULT LoadImage(IDirect3DDevice9* pDevice, const TextureRequest& request, LoadedImage* pLoaded)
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
    DdsImage image;
    {
        std::string bytes, reason;
        hr = ReadWholeFile(request.path, kMaxTextureFileBytes, &bytes, &reason);
        if (FAILED(hr))
            return D3DXFail(hr, request.szFunction, request.path, reason);
        const DdsStatus status = ParseDds(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), request.path,
                                          image, caps.MaxTextureWidth, caps.MaxTextureHeight);
        if (!status.Ok())
            return DdsFailure(status, request.szFunction);
    }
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

    const DdsMipChain chain = PlanMipChain(image, request.nMipLevels == D3DX_DEFAULT ? 0 : request.nMipLevels);
    if (request.format != D3DFMT_UNKNOWN && request.format != static_cast<D3DFORMAT>(chain.format))
        return D3DXFail(D3DERR_INVALIDCALL, request.szFunction, request.path,
                        "converting a texture to another format is not supported");
    *pLoaded = {std::move(image), chain};
    return S_OK;
}

// Writes every level of every face straight into the texture's locked memory;
// a failed lock releases the texture. A level the file lacks is halved from the
// one before, so that one stays locked until the next is written: at most two
// levels of one face are in main memory beside the image.
template <typename Texture, typename LockLevel, typename UnlockLevel>
HRESULT FillLevels(Texture*& pTexture, const LoadedImage& loaded, LockLevel lockLevel, UnlockLevel unlockLevel)
{
    for (UINT face = 0; face < loaded.image.faceCount; ++face)
    {
        DdsLevelMemory previous;
        for (UINT level = 0; level < loaded.chain.levelCount; ++level)
        {
            D3DLOCKED_RECT locked;
            const HRESULT hr = lockLevel(face, level, &locked);
            if (FAILED(hr))
            {
                if (level > 0)
                    unlockLevel(face, level - 1);
                pTexture->Release();
                pTexture = nullptr;
                return hr;
            }
            const DdsLevelMemory target{static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch)};
            WriteMipLevel(loaded.image, loaded.chain, face, level, previous, target);
            if (level > 0)
                unlockLevel(face, level - 1);
            previous = target;
        }
        unlockLevel(face, loaded.chain.levelCount - 1);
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
    LoadedImage loaded;
    HRESULT hr = LoadImage(pDevice, request, &loaded);
    if (FAILED(hr))
        return hr;

    IDirect3DTexture9* pTexture = nullptr;
    hr = pDevice->CreateTexture(loaded.image.width, loaded.image.height, loaded.chain.levelCount, dwUsage,
                                static_cast<D3DFORMAT>(loaded.chain.format), pool, &pTexture, nullptr);
    if (FAILED(hr))
        return DeviceCannotHold(hr, request);
    hr = FillLevels(
        pTexture, loaded,
        [&](UINT, UINT level, D3DLOCKED_RECT* pLocked) {
            return pTexture->LockRect(level, pLocked, nullptr, D3DLOCK_DISCARD);
        },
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
    LoadedImage loaded;
    HRESULT hr = LoadImage(pDevice, request, &loaded);
    if (FAILED(hr))
        return hr;

    IDirect3DCubeTexture9* pCube = nullptr;
    hr = pDevice->CreateCubeTexture(loaded.image.width, loaded.chain.levelCount, dwUsage,
                                    static_cast<D3DFORMAT>(loaded.chain.format), pool, &pCube, nullptr);
    if (FAILED(hr))
        return DeviceCannotHold(hr, request);
    hr = FillLevels(
        pCube, loaded,
        [&](UINT face, UINT level, D3DLOCKED_RECT* pLocked) {
            return pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, pLocked, nullptr, D3DLOCK_DISCARD);
        },
        [&](UINT face, UINT level) { pCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level); });
    *ppCubeTexture = pCube;
    return FAILED(hr) ? DeviceCannotHold(hr, request) : hr;
}
