/*
 * Creates, resets and releases the Direct3D device and runs the program's callbacks in step with
 * it. DXUTCreateDevice stores the callbacks, ChooseDeviceSettings settles the parameters in the
 * shared DXUTState, and MakeDevice builds the device from them before running the created and
 * reset callbacks. Two flags in that state, bDeviceObjectsCreated and bDeviceObjectsReset, record
 * which callbacks still owe a counterpart, so a half-built device can take the same release path
 * as a complete one. When creating or resetting the device fails, pDevice ends up null, which is
 * how the rest of the code knows that there is none.
 */
#include "platform/dxut/dxut_device.h"

#include "platform/d3d9/d3d9_gl.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_window.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT kDefaultWidth = 640;
constexpr UINT kDefaultHeight = 480;
constexpr UINT kDefaultVertexShaderMajor = 3;
constexpr D3DFORMAT kBackBufferFormat = D3DFMT_X8R8G8B8;

// Size, window mode and the software flag vary here; the rest is fixed. The flag is read from the
// state, so it must be flipped before new settings are asked for.
DXUTDeviceSettings DefaultSettings(UINT nWidth, UINT nHeight, bool bWindowed)
{
    DXUTDeviceSettings settings = {};
    settings.AdapterOrdinal = D3DADAPTER_DEFAULT;
    settings.DeviceType = GetDXUTState().bSoftwareDevice ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL;
    settings.AdapterFormat = kBackBufferFormat;
    settings.BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    settings.pp.BackBufferWidth = nWidth;
    settings.pp.BackBufferHeight = nHeight;
    settings.pp.BackBufferFormat = kBackBufferFormat;
    settings.pp.BackBufferCount = 1;
    settings.pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    settings.pp.Windowed = bWindowed ? TRUE : FALSE;
    settings.pp.EnableAutoDepthStencil = TRUE;
    settings.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    settings.pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return settings;
}

D3DSURFACE_DESC BackBufferDesc(const D3DPRESENT_PARAMETERS& pp)
{
    D3DSURFACE_DESC desc = {};
    desc.Format = pp.BackBufferFormat;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.MultiSampleType = pp.MultiSampleType;
    desc.MultiSampleQuality = pp.MultiSampleQuality;
    desc.Width = pp.BackBufferWidth;
    desc.Height = pp.BackBufferHeight;
    return desc;
}

// A forced version of 0 or less means none is forced, which gives 3. The capabilities shown to the
// program and the device itself both take their version from here, so the two agree.
UINT VertexShaderMajor()
{
    const int nForced = GetDXUTState().options.nForcedVertexShaderMajor;
    return nForced > 0 ? static_cast<UINT>(nForced) : kDefaultVertexShaderMajor;
}

// The program's say on the device: is it acceptable, and how is it set up.
bool ChooseDeviceSettings(UINT nWidth, UINT nHeight, bool bWindowed)
{
    DXUTState& state = GetDXUTState();
    D3D9GLGetCaps(VertexShaderMajor(), &state.caps);
    const DXUTCallbacks& callbacks = state.callbacks;
    if (callbacks.pIsDeviceAcceptable &&
        !callbacks.pIsDeviceAcceptable(&state.caps, kBackBufferFormat, kBackBufferFormat, bWindowed,
                                       callbacks.pIsDeviceAcceptableContext))
    {
        DXUTReportError("no compatible device: the device-acceptable callback refused the only device "
                        "(DXUTERR_NOCOMPATIBLEDEVICES)",
                        DXUT_EXIT_FRAMEWORK_ERROR);
        return false;
    }
    DXUTDeviceSettings settings = DefaultSettings(nWidth, nHeight, bWindowed);
    if (callbacks.pModifyDeviceSettings &&
        !callbacks.pModifyDeviceSettings(&settings, &state.caps, callbacks.pModifyDeviceSettingsContext))
    {
        DXUTReportError("the modify-device-settings callback refused the device", DXUT_EXIT_FRAMEWORK_ERROR);
        return false;
    }
    // Stored after both callbacks have agreed, so a refusal leaves the earlier settings in place.
    state.settings = settings;
    state.deviceStats.clear();
    return true;
}

D3DFORMAT DepthStencilFormat(const D3DPRESENT_PARAMETERS& pp)
{
    return pp.EnableAutoDepthStencil ? pp.AutoDepthStencilFormat : D3DFMT_UNKNOWN;
}

// A failed device callback leaves half-made objects: lost and destroyed run
// whatever got done, so that nothing is left alive.
void AbandonDevice(const char* pCallbackName, HRESULT hr)
{
    DXUTReportError(std::string("the ") + pCallbackName + " callback failed with " + DXUTDescribeHResult(hr),
                    DXUT_EXIT_FRAMEWORK_ERROR);
    DXUTState& state = GetDXUTState();
    // RunLostCallback and RunDestroyedCallback do nothing while their flag is false, and a
    // callback that failed has not set its own. Forcing both flags makes both run, even lost after
    // a failed created callback, when reset was not reached.
    state.bDeviceObjectsCreated = true;
    state.bDeviceObjectsReset = true;
    DXUTReleaseDevice();
}

// When this returns false the device has already been released, so state.pDevice is null and must
// not be used.
bool RunResetCallback()
{
    DXUTState& state = GetDXUTState();
    state.backBufferDesc = BackBufferDesc(state.settings.pp);
    state.frameStats.clear();
    if (!state.callbacks.pDeviceReset)
    {
        state.bDeviceObjectsReset = true;
        return true;
    }
    const HRESULT hr =
        state.callbacks.pDeviceReset(state.pDevice, &state.backBufferDesc, state.callbacks.pDeviceResetContext);
    if (FAILED(hr))
    {
        AbandonDevice("device-reset", hr);
        return false;
    }
    state.bDeviceObjectsReset = true;
    return true;
}

bool RunCreatedCallback()
{
    DXUTState& state = GetDXUTState();
    state.backBufferDesc = BackBufferDesc(state.settings.pp);
    if (state.callbacks.pDeviceCreated)
    {
        const HRESULT hr =
            state.callbacks.pDeviceCreated(state.pDevice, &state.backBufferDesc, state.callbacks.pDeviceCreatedContext);
        if (FAILED(hr))
        {
            AbandonDevice("device-created", hr);
            return false;
        }
    }
    // From here on a release owes the program a destroyed callback, even if it set no created
    // callback.
    state.bDeviceObjectsCreated = true;
    return true;
}

void RunLostCallback()
{
    DXUTState& state = GetDXUTState();
    if (!state.bDeviceObjectsReset)
        return;
    // Cleared before the call, so a second run does nothing until the next reset. When Reset fails
    // in DXUTResetDevice, for example, lost has already run and DXUTReleaseDevice goes straight on
    // to destroyed.
    state.bDeviceObjectsReset = false;
    if (state.callbacks.pDeviceLost)
        state.callbacks.pDeviceLost(state.callbacks.pDeviceLostContext);
}

void RunDestroyedCallback()
{
    DXUTState& state = GetDXUTState();
    if (!state.bDeviceObjectsCreated)
        return;
    state.bDeviceObjectsCreated = false;
    if (state.callbacks.pDeviceDestroyed)
        state.callbacks.pDeviceDestroyed(state.callbacks.pDeviceDestroyedContext);
}

// A new device over the window's context, then the created and reset callbacks.
HRESULT MakeDevice()
{
    DXUTState& state = GetDXUTState();
    const D3DPRESENT_PARAMETERS& pp = state.settings.pp;
    const D3D9GLDeviceDesc desc = {pp.BackBufferWidth, pp.BackBufferHeight, DepthStencilFormat(pp),
                                   VertexShaderMajor()};
    const HRESULT hr = D3D9GLCreateDevice(desc, &state.pDevice);
    if (FAILED(hr))
    {
        state.pDevice = nullptr;
        DXUTReportError("creating the device failed with " + DXUTDescribeHResult(hr) + " (DXUTERR_CREATINGDEVICE)",
                        DXUT_EXIT_FRAMEWORK_ERROR);
        return DXUTERR_CREATINGDEVICE;
    }
    // If either callback fails, AbandonDevice has already reported it and released the device, so
    // what remains is to choose the result code.
    if (!RunCreatedCallback())
        return DXUTERR_CREATINGDEVICEOBJECTS;
    if (!RunResetCallback())
        return DXUTERR_RESETTINGDEVICEOBJECTS;
    return S_OK;
}

// An option above 0 beats the program's suggestion, which beats the default. Width and height are
// chosen separately: an option width of 1024 with no option height and a suggested 800 x 0 gives
// 1024 x 480.
UINT ChosenSide(int nOption, int nSuggested, UINT nDefault)
{
    if (nOption > 0)
        return static_cast<UINT>(nOption);
    return nSuggested > 0 ? static_cast<UINT>(nSuggested) : nDefault;
}

bool ChosenWindowed(bool bProgramWindowed)
{
    switch (GetDXUTState().options.startMode)
    {
    case DXUTStartMode::Windowed: return true;
    case DXUTStartMode::FullScreen: return false;
    default: return bProgramWindowed;
    }
}

}  // namespace

void DXUTReleaseDevice()
{
    DXUTState& state = GetDXUTState();
    RunLostCallback();
    RunDestroyedCallback();
    if (!state.pDevice)
        return;
    // Counted after the callbacks have had their chance to release, so whatever is left was missed
    // by them. The count needs the device, so it comes before Release.
    const UINT nAlive = D3D9GLLiveObjectCount(state.pDevice);
    if (nAlive > 0)
        std::fprintf(stderr,
                     "DXUT: %u device objects are still alive when the device is released "
                     "(DXUTERR_NONZEROREFCOUNT): a device callback missed a Release\n",
                     nAlive);
    state.pDevice->Release();
    state.pDevice = nullptr;
}

void DXUTResetDevice(UINT nWidth, UINT nHeight, bool bWindowed)
{
    DXUTState& state = GetDXUTState();
    // A working copy, so that the stored settings keep the old size and mode if Reset fails.
    D3DPRESENT_PARAMETERS pp = state.settings.pp;
    if (!state.pDevice ||
        (pp.BackBufferWidth == nWidth && pp.BackBufferHeight == nHeight && (pp.Windowed != FALSE) == bWindowed))
        return;
    // Direct3D refuses a reset while D3DPOOL_DEFAULT resources exist, so the program has to let go
    // of them first.
    RunLostCallback();
    pp.BackBufferWidth = nWidth;
    pp.BackBufferHeight = nHeight;
    pp.Windowed = bWindowed ? TRUE : FALSE;
    const HRESULT hr = state.pDevice->Reset(&pp);
    if (FAILED(hr))
    {
        DXUTReportError("resetting the device to " + std::to_string(nWidth) + "x" + std::to_string(nHeight) +
                            " failed with " + DXUTDescribeHResult(hr) +
                            " (a D3DPOOL_DEFAULT object outlived the device-lost callback)",
                        DXUT_EXIT_FRAMEWORK_ERROR);
        DXUTReleaseDevice();
        return;
    }
    // Written back before the reset callback, because RunResetCallback builds the back buffer
    // description from these settings.
    state.settings.pp = pp;
    RunResetCallback();
}

void DXUTToggleSoftwareDevice()
{
    DXUTState& state = GetDXUTState();
    if (!state.pDevice)
        return;
    // Copied before ChooseDeviceSettings replaces the settings. Just the size and window mode
    // carry over; the rest starts from the defaults and goes through the program's callbacks
    // again.
    const D3DPRESENT_PARAMETERS pp = state.settings.pp;
    DXUTReleaseDevice();
    state.bSoftwareDevice = !state.bSoftwareDevice;
    if (ChooseDeviceSettings(pp.BackBufferWidth, pp.BackBufferHeight, pp.Windowed != FALSE))
        MakeDevice();
}

HRESULT DXUTToggleFullScreen()
{
    DXUTState& state = GetDXUTState();
    if (!state.pDevice)
        return E_FAIL;
    const bool bToWindowed = state.settings.pp.Windowed == FALSE;
    // Leaving a window, the current size is remembered so that the next toggle can return to it.
    if (!bToWindowed)
    {
        state.nWindowedWidth = state.settings.pp.BackBufferWidth;
        state.nWindowedHeight = state.settings.pp.BackBufferHeight;
    }
    UINT nWidth = state.nWindowedWidth;
    UINT nHeight = state.nWindowedHeight;
    // The size goes in by address, so the window code can replace it; the device is then reset to
    // whatever it left there.
    DXUTApplyWindowMode(bToWindowed, &nWidth, &nHeight);
    DXUTResetDevice(nWidth, nHeight, bToWindowed);
    return state.pDevice ? S_OK : DXUTERR_RESETTINGDEVICE;
}

const D3DSURFACE_DESC* DXUTGetBackBufferSurfaceDesc()
{
    return &GetDXUTState().backBufferDesc;
}

HRESULT DXUTCreateDevice(UINT, bool bWindowed, int nSuggestedWidth, int nSuggestedHeight,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE pCallbackIsDeviceAcceptable,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS pCallbackModifyDeviceSettings, void* pUserContext)
{
    DXUTState& state = GetDXUTState();
    if (IsQuitRequested())
        return E_FAIL;
    if (!state.pWindow && FAILED(DXUTCreateWindow()))
        return E_FAIL;
    if (state.pDevice)
    {
        DXUTReportError("DXUTCreateDevice called while a device exists", DXUT_EXIT_FRAMEWORK_ERROR);
        return E_FAIL;
    }
    // Kept in the state because DXUTToggleSoftwareDevice consults them again for its new device.
    state.callbacks.pIsDeviceAcceptable = pCallbackIsDeviceAcceptable;
    state.callbacks.pIsDeviceAcceptableContext = pUserContext;
    state.callbacks.pModifyDeviceSettings = pCallbackModifyDeviceSettings;
    state.callbacks.pModifyDeviceSettingsContext = pUserContext;

    const DXUTOptions& options = state.options;
    const UINT nWidth = ChosenSide(options.nWidth, nSuggestedWidth, kDefaultWidth);
    const UINT nHeight = ChosenSide(options.nHeight, nSuggestedHeight, kDefaultHeight);
    const bool bStartWindowed = ChosenWindowed(bWindowed);
    if (!ChooseDeviceSettings(nWidth, nHeight, bStartWindowed))
        return DXUTERR_NOCOMPATIBLEDEVICES;
    // Taken from the settings rather than from nWidth and nHeight, since the modify callback may
    // have changed the size. A full-screen start thereby also has a size for its first switch to a
    // window.
    state.nWindowedWidth = state.settings.pp.BackBufferWidth;
    state.nWindowedHeight = state.settings.pp.BackBufferHeight;
    if (!DXUTPrepareWindowForDevice(&state.settings.pp))
        return DXUTERR_CREATINGDEVICE;
    return MakeDevice();
}
