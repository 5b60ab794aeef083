/*
 * Keeps each registered callback beside its user context in the state that GetDXUTState returns. A
 * setter only stores the pair: it calls nothing, and a later call for the same event replaces both
 * values, so one callback per event is held.
 */
#include "platform/dxut/dxut_state.h"

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pDeviceCreated = pCallback;
    // Leaving the context out on a second registration stores null over the earlier one, since the
    // parameter defaults to null.
    GetDXUTState().callbacks.pDeviceCreatedContext = pUserContext;
}

void DXUTSetCallbackDeviceReset(LPDXUTCALLBACKDEVICERESET pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pDeviceReset = pCallback;
    GetDXUTState().callbacks.pDeviceResetContext = pUserContext;
}

void DXUTSetCallbackDeviceLost(LPDXUTCALLBACKDEVICELOST pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pDeviceLost = pCallback;
    GetDXUTState().callbacks.pDeviceLostContext = pUserContext;
}

void DXUTSetCallbackDeviceDestroyed(LPDXUTCALLBACKDEVICEDESTROYED pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pDeviceDestroyed = pCallback;
    GetDXUTState().callbacks.pDeviceDestroyedContext = pUserContext;
}

void DXUTSetCallbackFrameMove(LPDXUTCALLBACKFRAMEMOVE pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pFrameMove = pCallback;
    GetDXUTState().callbacks.pFrameMoveContext = pUserContext;
}

void DXUTSetCallbackFrameRender(LPDXUTCALLBACKFRAMERENDER pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pFrameRender = pCallback;
    GetDXUTState().callbacks.pFrameRenderContext = pUserContext;
}

void DXUTSetCallbackMsgProc(LPDXUTCALLBACKMSGPROC pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pMsgProc = pCallback;
    GetDXUTState().callbacks.pMsgProcContext = pUserContext;
}

void DXUTSetCallbackKeyboard(LPDXUTCALLBACKKEYBOARD pCallback, void* pUserContext)
{
    GetDXUTState().callbacks.pKeyboard = pCallback;
    // The pointer is stored as given, so what it points to must live as long as the callback uses
    // it.
    GetDXUTState().callbacks.pKeyboardContext = pUserContext;
}
