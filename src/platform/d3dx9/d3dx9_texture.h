// Textures and cube textures from DDS files: uncompressed 32-bit formats and
// DXT1/3/5, with the file's mip chain or a full chain built at load.
#pragma once

#include "platform/d3d9/d3d9.h"

// Sizes, mip counts and filters that take the file's value or D3DX's choice.
constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
constexpr DWORD D3DX_FILTER_LINEAR = 3;

struct D3DXIMAGE_INFO;
struct PALETTEENTRY;

// Width, height and format must be D3DX_DEFAULT / D3DFMT_UNKNOWN or the file's
// own: the loader does not resample or convert. Mip levels D3DX_DEFAULT or 0
// mean a full chain; levels the file lacks are built by averaging (a
// compressed file is then decompressed to A8R8G8B8, since the device cannot
// build compressed levels). Colour keys, image information and palettes are
// not offered: they must be 0 and null.
HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT nWidth, UINT nHeight,
                                     UINT nMipLevels, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool, DWORD dwFilter,
                                     DWORD dwMipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);

// The same for a cube map with all six faces.
HRESULT D3DXCreateCubeTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT nSize, UINT nMipLevels,
                                         DWORD dwUsage, D3DFORMAT format, D3DPOOL pool, DWORD dwFilter,
                                         DWORD dwMipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo,
                                         PALETTEENTRY* pPalette, IDirect3DCubeTexture9** ppCubeTexture);
