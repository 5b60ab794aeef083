// The framework's shutdown at process exit: device lost and destroyed, window
// and SDL closed, then the program's exit hook.
#pragma once

// Registers the shutdown with atexit once. Handlers run in the reverse order of
// registration, interleaved with the destructors of static objects: registered
// after the program's statics were constructed, the shutdown and the exit hook
// run before those statics are destroyed.
void DXUTRegisterShutdownAtExit();
