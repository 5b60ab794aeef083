/*
 * Reads the device's back buffer, drops its alpha, encodes the rest as a PNG in memory and hands
 * the bytes to ReplaceFileContents. The final screenshot, the recorder and the program's own
 * snapshot all go through DXUTWriteScreenshot; they differ in the ReplaceTarget they pass and in
 * how they report a failure. An empty PNG means failure inside, while an empty error text means
 * success outside. Recording keeps its frame count and its stopped flag in DXUTState, so it
 * carries on from call to call.
 */
#include "platform/dxut/dxut_screenshot.h"

#include "platform/d3d9/d3d9_gl.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_video_record.h"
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
    // Makes one level only: a missing parent folder is a failure.
    if (mkdir(folder.c_str(), 0777) == 0 ||
        (errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return true;
    // errno is still EEXIST when stat worked but found something else there; when stat itself
    // failed, as on a dangling link, errno is stat's and strerror names that cause.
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

// The picture as the window shows it: the back buffer's alpha is whatever the
// last draw wrote there (the sky writes 0) and never reaches the screen, so the
// file holds colour only. Empty when the back buffer is.
std::vector<unsigned char> EncodeBackBuffer(IDirect3DDevice9* pDevice)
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
    std::vector<unsigned char> png;
    // A 4 by 2 picture has 32 bytes of RGBA, so 24 of RGB, matching a stride of 12 times 2 rows.
    // Width is tested apart because zero bytes would match a zero stride.
    if (rgb.size() != static_cast<size_t>(nStride) * nHeight || nWidth == 0)
        return png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // vector through the context pointer.
    const auto append = [](void* pContext, void* pData, int nSize) {
        auto& bytes = *static_cast<std::vector<unsigned char>*>(pContext);
        const auto* pBytes = static_cast<const unsigned char*>(pData);
        bytes.insert(bytes.end(), pBytes, pBytes + nSize);
    };
    if (!stbi_write_png_to_func(append, &png, static_cast<int>(nWidth), static_cast<int>(nHeight), 3, rgb.data(),
                                nStride))
        png.clear();
    return png;
}

}  // namespace

std::string DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path, ReplaceTarget target)
{
    const std::vector<unsigned char> png = EncodeBackBuffer(pDevice);
    if (png.empty())
        return "the back buffer could not be read or encoded as PNG";
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    ReplaceRules rules;
    rules.target = target;
    return ReplaceFileContents(path, bytes, rules);
}

void DXUTWriteFinalScreenshot()
{
    DXUTState& state = GetDXUTState();
    const std::string& path = state.options.screenshotPath;
    if (path.empty() || !state.pDevice || !state.bFramePresented)
        return;
    const std::string error = DXUTWriteScreenshot(state.pDevice, path, ReplaceTarget::NamedFile);
    if (error.empty())
        return;
    std::fprintf(stderr, "DXUT: -screenshot: could not write %s: %s\n", path.c_str(), error.c_str());
    // DXUTGetExitCode turns this flag into the error code only when the quit code is 0, so a run
    // ended by SIGINT keeps 130.
    state.bFinalScreenshotFailed = true;
}

void DXUTRecordFrame()
{
    DXUTState& state = GetDXUTState();
    const std::string& folder = state.options.recordPath;
    if (folder.empty() || state.bRecordingStopped)
        return;
    if (DXUTIsVideoRecordPath(folder))
    {
        DXUTRecordVideoFrame();
        return;
    }
    if (state.nRecordedFrames == 0 && !MakeRecordFolder(folder))
    {
        state.bRecordingStopped = true;
        return;
    }
    // The count rises only after a successful write, so with 2 frames written the next is
    // frame-000003.png.
    const std::string path = RecordedFramePath(folder, state.nRecordedFrames + 1);
    const std::string error = DXUTWriteScreenshot(state.pDevice, path, ReplaceTarget::OwnName);
    if (!error.empty())
    {
        std::fprintf(stderr, "DXUT: -record stops after %d frames: could not write %s: %s\n", state.nRecordedFrames,
                     path.c_str(), error.c_str());
        state.bRecordingStopped = true;
        return;
    }
    ++state.nRecordedFrames;
}

HRESULT DXUTSnapD3D9Screenshot(LPCWSTR szFileName, std::wstring* pReason)
{
    IDirect3DDevice9* pDevice = GetDXUTState().pDevice;
    if (!szFileName)
        return E_FAIL;
    const std::string path = Utf8FromWide(szFileName);
    const std::string error =
        pDevice ? DXUTWriteScreenshot(pDevice, path, ReplaceTarget::FreeName) : "there is no device";
    if (error.empty())
        return S_OK;
    std::fprintf(stderr, "DXUT: could not write the screenshot %s: %s\n", path.c_str(), error.c_str());
    // Left untouched on success and for a null file name.
    if (pReason)
        *pReason = WideFromUtf8(error);
    return E_FAIL;
}
