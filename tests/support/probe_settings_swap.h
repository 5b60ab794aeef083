// A settings.ini that changes while the probe runs, on request: the file a
// test prepared takes the place of settings.ini after a given frame, so that
// what the program reads again later (a restart of the flock, a save of the
// weights) meets a file other than the one it started with.
#pragma once

// -settingsafterframe:N=FILE renames FILE to settings.ini right after frame
// N is presented; the framework would refuse the option, so it is taken out of
// the arguments before they reach the program.
void TakeSettingsSwapOption(int* pArgc, char** argv);

// Called at every present.
void SwapSettingsAtPresent();
