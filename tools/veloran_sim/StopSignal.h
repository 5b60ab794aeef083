// SIGINT and SIGTERM as a request to stop between steps, so that a run that is
// stopped still closes its metrics file with every complete row.
#pragma once

#include "foundation/StopRequest.h"

// Installs the handler (without SA_RESTART, so that a parent waiting on its
// runs wakes) and returns the request that tells whether a signal came.
StopRequest InstallStopSignals();
