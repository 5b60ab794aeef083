// The Windows GUI entry point. The program defines WinMain; the platform's own
// `main` stores the command line and calls it, and WinMain's result becomes the
// process's exit status.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// What the platform's `main` does: stores the command line, routes message
// boxes to stderr when the run asks for quiet ones, calls WinMain and returns
// its result. A host with a `main` of its own (a test probe that inspects the
// program after its run) calls this instead.
int RunWinMain(int argc, char** argv);

constexpr int SW_SHOWDEFAULT = 10;
