#include "platform/dxut/dxut_screenshot.h"

#include "platform/d3d9/d3d9_gl.h"
#include "platform/dxut/dxut_state.h"
#include "platform/win32/wide_text.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// A folder made by -record or one that was there; false after reporting why not.
bool MakeRecordFolder(const std::string& folder)
{
    struct stat info;
    if (mkdir(folder.c_str(), 0777) == 0 ||
        (errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return true;
    const std::string reason = errno == EEXIST ? "not a folder" : std::strerror(errno);
    DXUTReportError("-record: could not make the folder " + folder + ": " + reason, DXUT_EXIT_FRAMEWORK_ERROR);
    return false;
}

std::string RecordedFramePath(const std::string& folder, int nFrame)
{
    char szName[32];
    std::snprintf(szName, sizeof(szName), "/frame-%06d.png", nFrame);
    return folder + szName;
}

}  // namespace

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

void DXUTRecordFrame()
{
    DXUTState& state = GetDXUTState();
    const std::string& folder = state.options.recordFolder;
    if (folder.empty() || state.bRecordingStopped)
        return;
    if (state.nRecordedFrames == 0 && !MakeRecordFolder(folder))
    {
        state.bRecordingStopped = true;
        return;
    }
    if (!DXUTWriteScreenshot(state.pDevice, RecordedFramePath(folder, state.nRecordedFrames + 1)))
    {
        std::fprintf(stderr, "DXUT: -record stops after %d frames\n", state.nRecordedFrames);
        state.bRecordingStopped = true;
        return;
    }
    ++state.nRecordedFrames;
}

HRESULT DXUTSnapD3D9Screenshot(LPCWSTR szFileName)
{
    IDirect3DDevice9* pDevice = GetDXUTState().pDevice;
    if (!pDevice || !szFileName)
        return E_FAIL;
    return DXUTWriteScreenshot(pDevice, Utf8FromWide(szFileName)) ? S_OK : E_FAIL;
}
