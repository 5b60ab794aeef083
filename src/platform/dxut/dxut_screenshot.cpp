#include "platform/dxut/dxut_screenshot.h"

#include "platform/d3d9/d3d9_gl.h"

#include <stb_image_write.h>

#include <cstdio>
#include <vector>

// The picture as the window shows it: the back buffer's alpha is whatever the
// last draw wrote there (the sky writes 0) and never reaches the screen, so the
// file holds colour only.
bool DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path)
{
    std::vector<uint8_t> rgba;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(pDevice, &rgba, &nWidth, &nHeight);
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    const int nStride = static_cast<int>(nWidth) * 3;
    if (rgb.size() != static_cast<size_t>(nStride) * nHeight || nWidth == 0 ||
        !stbi_write_png(path.c_str(), static_cast<int>(nWidth), static_cast<int>(nHeight), 3, rgb.data(), nStride))
    {
        std::fprintf(stderr, "DXUT: could not write the screenshot %s (%ux%u)\n", path.c_str(), nWidth, nHeight);
        return false;
    }
    return true;
}
