// DXUTMainLoop: each pass looks for a stop signal, pumps the window's events,
// feeds the scripted input of the frame about to begin, and runs one frame:
// frame move, frame render, present. The loop ends on a quit request (a closed
// window posts one with 0, a stop signal one with its exit code), so whatever
// asked for the end during a frame ends the loop when that frame is done; a
// stop signal that arrives during the frame move also skips its render and
// present.
#include "platform/d3d9/d3d9_gl.h"
#include "platform/dxut/dxut_frame_clock.h"
#include "platform/dxut/dxut_messages.h"
#include "platform/dxut/dxut_screenshot.h"
#include "platform/dxut/dxut_script_playback.h"
#include "platform/dxut/dxut_sdl_events.h"
#include "platform/dxut/dxut_state.h"
#include "platform/dxut/dxut_stop_signals.h"
#include "platform/dxut/dxut_video_record.h"
#include "platform/dxut/dxut_window.h"

namespace {

constexpr Uint32 kIdleWaitMilliseconds = 50;

void RenderFrame()
{
    DXUTState& state = GetDXUTState();
    DXUTAdvanceFrameClock();
    const DXUTCallbacks& callbacks = state.callbacks;
    const double fTime = state.clock.fTime;
    const float fElapsedTime = state.clock.fElapsedTime;
    if (callbacks.pFrameMove)
        callbacks.pFrameMove(state.pDevice, fTime, fElapsedTime, callbacks.pFrameMoveContext);
    // A stop signal during the move gives up the rest of the frame: the move
    // may have given up part of its own work, and the program ends now.
    if (!state.pDevice || DXUTHasStopSignalArrived())
        return;
    if (callbacks.pFrameRender)
        callbacks.pFrameRender(state.pDevice, fTime, fElapsedTime, callbacks.pFrameRenderContext);
    DXUTRecordFrame();
    if (IsQuitRequested())
        return;
    UINT nWidth = 0;
    UINT nHeight = 0;
    DXUTGetPresentSize(&nWidth, &nHeight);
    D3D9GLPresent(state.pDevice, nWidth, nHeight);
    SDL_GL_SwapWindow(state.pWindow);
    state.bFramePresented = true;
}

// A minimised window or paused rendering has nothing to show: wait for input
// instead of spinning.
bool IsIdle()
{
    const DXUTState& state = GetDXUTState();
    return state.bRenderingPaused || (SDL_GetWindowFlags(state.pWindow) & SDL_WINDOW_MINIMIZED);
}

void RunFrame()
{
    DXUTState& state = GetDXUTState();
    ++state.nFrame;
    DXUTPlayScriptedEvents(state.nFrame);
    if (IsQuitRequested() || !state.pDevice)
        return;
    if (IsIdle())
        SDL_WaitEventTimeout(nullptr, kIdleWaitMilliseconds);
    else
        RenderFrame();
    const int nLastFrame = state.options.nQuitAfterFrame;
    if (nLastFrame > 0 && state.nFrame >= nLastFrame)
        DXUTSendClose();
}

}  // namespace

HRESULT DXUTMainLoop(HACCEL)
{
    DXUTState& state = GetDXUTState();
    while (!IsQuitRequested() && state.pDevice)
    {
        DXUTPostQuitOnStopSignal();
        DXUTPumpSDLEvents();
        if (!IsQuitRequested())
            RunFrame();
    }
    DXUTFinishVideoRecording();
    DXUTWriteFinalScreenshot();
    if (state.bFinalScreenshotFailed)
        return E_FAIL;
    return state.pDevice || DXUTGetExitCode() == 0 ? S_OK : E_FAIL;
}
