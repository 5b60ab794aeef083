// Whether long work should give up what it has left: asked between its pieces,
// on whichever thread runs them. A plain callback with its context, so that
// the work knows nothing of who asks it to stop (a signal's flag, a test).
#pragma once

struct StopRequest
{
    bool (*fnIsRequested)(void* pContext) = nullptr;  // null: the work is never stopped
    void* pContext = nullptr;

    bool IsRequested() const { return fnIsRequested && fnIsRequested(pContext); }
};
