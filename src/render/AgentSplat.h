// Far agents splatted: instead of one point each for the rasteriser, every far
// agent is carried through the frame's view-projection by the worker that
// filled it and written into one pixel of a screen-sized image, which keeps the
// nearest agent of each pixel; one upload and one pass over the whole view
// then draw the image with its depths, so the meshes hide it and it hides them
// as the points would.
#pragma once

#include "platform/d3dx9/d3dx9.h"

#include <atomic>
#include <bit>
#include <cstdint>

// A pixel is one word: the agent's depth above its D3DCOLOR. Depths from 0 to 1
// order as their float bits do, so the smaller word is the nearer agent and an
// atomic minimum keeps the nearest whatever order the workers write in, with no
// lock and the same picture every run.
constexpr uint64_t kEmptySplatPixel = ~uint64_t(0);

// nWidth x nHeight pixels, rows from the bottom of the view up as OpenGL's
// window coordinates count them, so the pass reads each at its own position.
struct SplatImage
{
    uint64_t* pPixels = nullptr;
    UINT nWidth = 0;
    UINT nHeight = 0;
};

// What one frame's splat writes to and projects with.
struct AgentSplat
{
    SplatImage image;
    D3DXMATRIX mViewProj;
};

// Writes an agent at vPosition in its colour where its centre lands, unless an
// agent nearer there has been written; nothing outside the view's box (behind
// the eye, beyond the window's edges, before the near or past the far plane),
// where the rasteriser would clip a point. Safe on any number of threads at
// once.
inline void SplatAgent(const AgentSplat& splat, const D3DXVECTOR3& p, D3DCOLOR color)
{
    const D3DXMATRIX& m = splat.mViewProj;
    const float fW = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    if (!(fW > 0.0f))
        return;
    const float fInverseW = 1.0f / fW;
    const float fX = ((p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41) * fInverseW + 1.0f) * 0.5f *
                     static_cast<float>(splat.image.nWidth);
    const float fY = ((p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42) * fInverseW + 1.0f) * 0.5f *
                     static_cast<float>(splat.image.nHeight);
    const float fZ = (p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43) * fInverseW;
    if (!(fX >= 0.0f && fX < static_cast<float>(splat.image.nWidth) && fY >= 0.0f &&
          fY < static_cast<float>(splat.image.nHeight) && fZ >= 0.0f && fZ <= 1.0f))
        return;
    const size_t nPixel = static_cast<size_t>(fY) * splat.image.nWidth + static_cast<size_t>(fX);
    // + 0.0f turns a depth of -0 into +0, whose bits order with the rest.
    const uint64_t nWord = static_cast<uint64_t>(std::bit_cast<uint32_t>(fZ + 0.0f)) << 32 | color;
    std::atomic_ref<uint64_t> pixel(splat.image.pPixels[nPixel]);
    uint64_t nHeld = pixel.load(std::memory_order_relaxed);
    while (nWord < nHeld && !pixel.compare_exchange_weak(nHeld, nWord, std::memory_order_relaxed))
    {
    }
}

// Empties the rows [nBegin, nEnd) of the image.
void ClearSplatRows(const SplatImage& image, size_t nBegin, size_t nEnd);

// The texture a splat image of this size is drawn from: one level of
// D3DFMT_A16B16G16R16, each texel a pixel's word. On failure *ppTexture stays
// null.
HRESULT CreateSplatTexture(IDirect3DDevice9* pDevice, UINT nWidth, UINT nHeight, IDirect3DTexture9** ppTexture);

// Copies the image to the texture of its size (one whole level).
HRESULT UploadSplat(IDirect3DTexture9* pTexture, const SplatImage& image);

// Whether the adapter's description names a renderer that rasterises on the
// CPU (Mesa's llvmpipe, softpipe or swrast).
bool IsSoftwareRasterizer(const char* szAdapterDescription);
