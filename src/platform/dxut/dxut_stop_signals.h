// SIGINT and SIGTERM as requests to end the program. The first one is only
// noted: the main loop turns it into a quit request at the end of the frame it
// arrived in, so the program shuts down as after a close, through the device
// callbacks and the exit hook. A second one, while the first still waits or
// the shutdown runs, ends the process at once.
//
// Either way the exit status is 128 plus the signal's number (130 for SIGINT,
// 143 for SIGTERM), the shell's status for a program a signal ended, so that a
// caller can tell an interrupted run from one that finished.
#pragma once

// Installs the handlers; called once, by DXUTInit.
void DXUTInstallStopSignalHandlers();

// Posts a quit request with the signal's exit code if a stop signal has
// arrived; called by the main loop once per frame.
void DXUTPostQuitOnStopSignal();
