// The two statistics lines that the program draws: frame statistics (frames
// per second, back-buffer size and formats) and device statistics (device type,
// vertex processing, device). Both are rebuilt only when what they show changes.
#include "platform/dxut/dxut_state.h"

#include <cwchar>

namespace {

const wchar_t* FormatName(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_X8R8G8B8: return L"X8R8G8B8";
    case D3DFMT_A8R8G8B8: return L"A8R8G8B8";
    case D3DFMT_D16: return L"D16";
    case D3DFMT_D24S8: return L"D24S8";
    case D3DFMT_D24X8: return L"D24X8";
    case D3DFMT_D32: return L"D32";
    case D3DFMT_UNKNOWN: return L"no depth";
    default: return L"other format";
    }
}

const wchar_t* VertexProcessingName(DWORD dwBehaviorFlags)
{
    // Hardware is tested first because the pure-device flag only matters together with it; with
    // neither hardware nor mixed set, the answer is software.
    if (dwBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
        return dwBehaviorFlags & D3DCREATE_PUREDEVICE ? L"pure hw vp" : L"hw vp";
    if (dwBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)
        return L"mixed vp";
    return L"sw vp";
}

std::wstring BuildFrameStats(const DXUTState& state, bool bShowFPS)
{
    const D3DPRESENT_PARAMETERS& pp = state.settings.pp;
    // Without an automatic depth buffer the format field is ignored, and D3DFMT_UNKNOWN makes the
    // line say "no depth".
    const D3DFORMAT depth = pp.EnableAutoDepthStencil ? pp.AutoDepthStencilFormat : D3DFMT_UNKNOWN;
    wchar_t fps[32] = L"";
    if (bShowFPS)
        std::swprintf(fps, 32, L"%.2f fps ", state.clock.fFramesPerSecond);
    wchar_t text[256];
    // With the rate shown, the line reads like "60.00 fps (800x600), X8R8G8B8 (D24S8)"; without
    // it, fps is empty and the line starts at the bracket.
    std::swprintf(text, 256, L"%ls(%ux%u), %ls (%ls)", fps, pp.BackBufferWidth, pp.BackBufferHeight,
                  FormatName(pp.BackBufferFormat), FormatName(depth));
    return text;
}

}  // namespace

LPCWSTR DXUTGetFrameStats(bool bShowFPS)
{
    DXUTState& state = GetDXUTState();
    // An empty string marks the cache as stale, so code that changes the size, formats or frame
    // rate must clear it or the old line stays. Asking with the other bShowFPS value also rebuilds
    // it.
    if (state.frameStats.empty() || state.bFrameStatsShowFPS != bShowFPS)
    {
        state.frameStats = BuildFrameStats(state, bShowFPS);
        state.bFrameStatsShowFPS = bShowFPS;
    }
    // The pointer belongs to the cached string and holds only until that string is next cleared or
    // rebuilt.
    return state.frameStats.c_str();
}

LPCWSTR DXUTGetDeviceStats()
{
    DXUTState& state = GetDXUTState();
    // Same rule as for the frame line: a change of device type or behaviour flags shows only after
    // this string has been cleared.
    if (state.deviceStats.empty())
    {
        const bool bSoftware = state.settings.DeviceType == D3DDEVTYPE_REF;
        state.deviceStats = std::wstring(bSoftware ? L"REF" : L"HAL") + L" (" +
                            VertexProcessingName(state.settings.BehaviorFlags) + L"): Veloran Direct3D 9 over OpenGL" +
                            (bSoftware ? L", software device" : L"");
    }
    return state.deviceStats.c_str();
}
