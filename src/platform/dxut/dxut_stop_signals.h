// SIGINT, SIGTERM and SIGHUP (the terminal the program ran in was closed) as
// requests to end the program. The first one is only noted: a frame move
// under way may give up what it has left (the flock's step asks
// DXUTHasStopSignalArrived between its pieces), the main loop then neither
// draws nor presents that frame, and it turns the signal into a quit request,
// so the program shuts down as after a close, through the device callbacks and
// the exit hook. A second one, while the first still waits or the shutdown
// runs, ends the process at once.
//
// Either way the exit status is 128 plus the signal's number (130 for SIGINT,
// 143 for SIGTERM, 129 for SIGHUP), the shell's status for a program a signal
// ended, so that a caller can tell an interrupted run from one that finished.
#pragma once

// Installs the handlers. DXUTInit calls it; a program whose start-up before
// DXUTInit takes long calls it first of all as well, so that a stop during
// that start-up is caught too (a second call changes nothing).
void DXUTInstallStopSignalHandlers();

// Whether a stop signal has arrived: work that runs before the main loop, and
// would make the stop wait for its end, can give up when it has.
bool DXUTHasStopSignalArrived();

// Posts a quit request with the signal's exit code if a stop signal has
// arrived; called by the main loop once per frame.
void DXUTPostQuitOnStopSignal();
