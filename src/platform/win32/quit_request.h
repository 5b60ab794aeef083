// PostQuitMessage and the quit request it leaves for the message loop. It works
// at any time, also during static initialisation, before the framework exists.
#pragma once

// Records a request to end the message loop with the given exit code. The first
// request wins: a later one does not change the code that is reported.
void PostQuitMessage(int nExitCode);

bool IsQuitRequested();
int GetQuitRequestCode();
