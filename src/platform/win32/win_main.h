// The Windows GUI entry point. The program defines WinMain; the platform's own
// `main` stores the command line and calls it, and WinMain's result becomes the
// process's exit status.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

constexpr int SW_SHOWDEFAULT = 10;
