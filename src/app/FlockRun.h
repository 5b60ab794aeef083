// The running flock and what runs it: the flock (g_pFlock), the workers that
// build, step and fill it, its stepper, how its far agents are drawn, and its
// measures: the measurer made with it, the --metrics log and the last minute
// the plot shows. Started at start-up, built again by "Restart flock", stopped
// at exit.
#pragma once

#include "config/StartupSettings.h"
#include "flock/FlockBuild.h"

#include <cstdint>
#include <optional>
#include <string>

class FlockStepper;
class MetricsHistory;
class WorkerPool;

// The threads that build and step the flock and fill the per-instance arrays,
// and the flock's stepper; both exist while the flock (g_pFlock) does.
extern WorkerPool* g_pWorkerPool;
extern FlockStepper* g_pFlockStepper;
// How far agents are drawn, as the settings last read say.
extern FarAgentsMode g_FarAgentsMode;

// Releases the running flock, then starts nThreads workers (0: one per
// hardware thread; 1: everything on the calling thread), builds the flock of
// the two settings on them into g_pFlock and makes its stepper. With a seed the
// build starts from it and the step's draws from the seed's (FlockSeed.h);
// without one both go on from where the generator stands. On failure there is
// no flock, no stepper and no worker.
FlockBuildResult StartFlock(int32_t nNumAgents, int32_t nGroupSize, int nThreads, std::optional<uint32_t> nSeed);
// Sets the step's draws back to the start of the seed the settings last read
// gave (the default seed's when they gave none): every device reset does, so
// that a run repeats.
void RestartStepDraws();
// Releases the stepper, the flock and the workers.
void StopFlock();

// "Restart flock": looks for the settings file again as the start did, reads
// it, and builds a new flock of its agent count, group size, thread count and
// seed (those of the command line in their place); the weights stay as the panel
// has them. Returns an empty text when the new flock runs. A file that cannot
// be read or holds a bad value changes nothing: the text says why and the
// running flock goes on. So does a new flock that does not fit in memory, or
// whose drawing (the instance buffers and arrays, made on the device at once)
// does not: the new flock is built beside the running one, which is given up
// only when the new one runs and can be drawn.
std::string RestartFlock();

// Begins the --metrics log beside path, a row every nEvery steps of the flock
// from the first flock on; before the flock is built, so that a file that
// cannot be made costs no wait. Empty, or the failure naming the file and the
// reason.
std::string OpenMetricsLog(const std::string& path, uint32_t nEvery);
// After a step of fFlockSeconds: measures the flock on its workers when the
// log takes this step's row, or bForPlot, and hands the measures to the log
// (the header before the first row) and to the plot's history. Empty, or the
// log's failure, once: the run goes on without the log.
std::string MeasureFlockAfterStep(float fFlockSeconds, bool bForPlot);
// Puts the log's rows under its name, whole; a stop signal's shutdown comes
// here too. Empty, or the failure naming the file and the reason.
std::string CloseMetricsLog();
// The plotted measures of the running flock's last minute.
const MetricsHistory& PlottedMeasures();
