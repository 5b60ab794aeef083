#include "platform/dxut/dxut_screenshot.h"

#include "platform/d3d9/d3d9_gl.h"

#include <stb_image_write.h>

#include <cstdio>
#include <vector>

bool DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path)
{
    std::vector<uint8_t> rgba;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(pDevice, &rgba, &nWidth, &nHeight);
    const int nStride = static_cast<int>(nWidth) * 4;
    if (rgba.size() != static_cast<size_t>(nStride) * nHeight || nWidth == 0
        || !stbi_write_png(path.c_str(), static_cast<int>(nWidth), static_cast<int>(nHeight), 4, rgba.data(), nStride)) {
        std::fprintf(stderr, "DXUT: could not write the screenshot %s (%ux%u)\n", path.c_str(), nWidth, nHeight);
        return false;
    }
    return true;
}
