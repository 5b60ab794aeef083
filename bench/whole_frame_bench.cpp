// Whole headless frames of the real program, run as a subprocess: the time of a
// run of warm-up plus measured frames minus that of the warm-up alone leaves
// the measured frames without start-up (device, media, shader compilation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUpFrames = 5;

// The FarAgents words the rows ask for, by their argument.
const char* const kFarAgentsWords[] = {"meshes", "points", "splat"};

// A folder with the media and a settings file for the flock, its far agents
// drawn as kFarAgentsWords[nFarAgents] says.
fs::path PrepareFolder(int nAgents, int nFarAgents)
{
    const char* szWord = kFarAgentsWords[nFarAgents];
    const fs::path folder = fs::temp_directory_path() / ("veloran_frame_bench_" + std::to_string(getpid()) + "_" +
                                                         std::to_string(nAgents) + "_" + szWord);
    fs::create_directories(folder);
    if (!fs::exists(folder / "Data"))
        fs::create_directory_symlink(VELORAN_DATA_DIR, folder / "Data");
    std::ofstream(folder / "settings.ini") << "NumAgents " << nAgents << "\nGroupSize 10\nFarAgents " << szWord << "\n";
    return folder;
}

// A smoke run (scripts/bench-smoke sets VELORAN_BENCH_SMOKE=1) only checks
// that every case still works: one iteration of one measured frame each, since
// the cases fix their own iteration count, which --benchmark_min_time leaves.
bool IsSmokeRun()
{
    const char* szSmoke = std::getenv("VELORAN_BENCH_SMOKE");
    return szSmoke && std::string(szSmoke) == "1";
}

int IterationsOfARun()
{
    return IsSmokeRun() ? 1 : 3;
}

int MeasuredFrames(const benchmark::State& state, int nArgument)
{
    return IsSmokeRun() ? 1 : static_cast<int>(state.range(nArgument));
}

// Seconds of one run of nFrames frames, or a negative number when it failed.
double RunSeconds(const fs::path& folder, int nFrames, bool bPerAgent)
{
    const std::string command = "cd " + folder.string() +
                                " && env -u DISPLAY " VELORAN_PROGRAM_PATH
                                " -headless -noerrormsgboxes -constantframetime:0.016 -quitafterframe:" +
                                std::to_string(nFrames) + (bPerAgent ? " -forcevsversion:2" : "") + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int nStatus = std::system(command.c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return nStatus == 0 ? elapsed.count() : -1.0;
}

// Seconds of one measured frame: a run of warm-up plus nFrames frames less one
// of the warm-up alone; negative when either run failed.
double FrameSeconds(const fs::path& folder, int nFrames, bool bPerAgent)
{
    const double fWarmUp = RunSeconds(folder, kWarmUpFrames, bPerAgent);
    const double fLonger = RunSeconds(folder, kWarmUpFrames + nFrames, bPerAgent);
    if (fWarmUp < 0.0 || fLonger < 0.0)
        return -1.0;
    return std::max(fLonger - fWarmUp, 1e-6) / nFrames;
}

// Arguments: agents, 1 for the per-agent path, frames measured, far agents as
// meshes (0), points (1) or splatted (2).
void WholeFrame(benchmark::State& state)
{
    const int nAgents = static_cast<int>(state.range(0));
    const bool bPerAgent = state.range(1) != 0;
    const int nFrames = MeasuredFrames(state, 2);
    const fs::path folder = PrepareFolder(nAgents, static_cast<int>(state.range(3)));
    double fFrameSeconds = 0.0;
    for (auto _ : state)
    {
        const double fSeconds = FrameSeconds(folder, nFrames, bPerAgent);
        if (fSeconds < 0.0)
        {
            state.SkipWithError("the program did not end normally");
            break;
        }
        state.SetIterationTime(fSeconds);
        fFrameSeconds += fSeconds;
    }
    // The parent only waits, so a rate counter (per CPU second) would mislead.
    if (fFrameSeconds > 0.0)
        state.counters["fps"] = static_cast<double>(state.iterations()) / fFrameSeconds;
    fs::remove_all(folder);
}

// One way of drawing the far agents in a comparison: its FarAgents word's
// number (PrepareFolder), the frames measured with it, and its name in the
// counters.
struct DrawingMode
{
    int nFarAgents;
    int nFrames;
    const char* szName;
};

// The same flock's frame drawn the baseline's way and the measured way, one
// after the other in each iteration, so that their ratio is taken on the same
// machine at the same moment. The iteration's time is the measured way's frame;
// the counters are the baseline's milliseconds, the measured way's frames a
// second and their ratio, "<measured>_vs_<baseline>".
void CompareDrawings(benchmark::State& state, const DrawingMode& baseline, const DrawingMode& measured)
{
    const int nAgents = static_cast<int>(state.range(0));
    const fs::path baselineFolder = PrepareFolder(nAgents, baseline.nFarAgents);
    const fs::path measuredFolder = PrepareFolder(nAgents, measured.nFarAgents);
    double fBaselineSeconds = 0.0;
    double fMeasuredSeconds = 0.0;
    for (auto _ : state)
    {
        const double fBaseline = FrameSeconds(baselineFolder, baseline.nFrames, false);
        const double fMeasured = FrameSeconds(measuredFolder, measured.nFrames, false);
        if (fBaseline < 0.0 || fMeasured < 0.0)
        {
            state.SkipWithError("the program did not end normally");
            break;
        }
        state.SetIterationTime(fMeasured);
        fBaselineSeconds += fBaseline;
        fMeasuredSeconds += fMeasured;
    }
    if (fMeasuredSeconds > 0.0)
    {
        const double fIterations = static_cast<double>(state.iterations());
        const std::string baselineName = baseline.szName, measuredName = measured.szName;
        state.counters[baselineName + "_ms"] = 1000.0 * fBaselineSeconds / fIterations;
        state.counters[measuredName + "_fps"] = fIterations / fMeasuredSeconds;
        state.counters[measuredName + "_vs_" + baselineName] = fBaselineSeconds / fMeasuredSeconds;
    }
    fs::remove_all(baselineFolder);
    fs::remove_all(measuredFolder);
}

// Every agent a mesh against far agents as points.
// Arguments: agents, frames measured as meshes, frames measured as points.
void PointsAgainstMeshes(benchmark::State& state)
{
    CompareDrawings(state, {0, MeasuredFrames(state, 1), "meshes"}, {1, MeasuredFrames(state, 2), "points"});
}

// Far agents as points against splatted.
// Arguments: agents, frames measured in each mode.
void SplatAgainstPoints(benchmark::State& state)
{
    const int nFrames = MeasuredFrames(state, 1);
    CompareDrawings(state, {1, nFrames, "points"}, {2, nFrames, "splat"});
}

}  // namespace

// Each iteration is one frame's share of two runs; three runs give the spread.
BENCHMARK(WholeFrame)
    ->ArgNames({"agents", "per_agent", "frames", "points"})
    ->Args({1000, 0, 60, 0})
    ->Args({10000, 0, 40, 0})
    ->Args({1000, 1, 30, 0})
    ->Args({10000, 1, 10, 0})
    ->Args({10000, 0, 40, 1})
    ->Args({10000, 0, 40, 2})
    ->UseManualTime()
    ->Iterations(IterationsOfARun())
    ->Unit(benchmark::kMillisecond);

// Where the mesh's triangles dominate the frame.
BENCHMARK(PointsAgainstMeshes)
    ->ArgNames({"agents", "mesh_frames", "point_frames"})
    ->Args({100000, 8, 40})
    ->Args({1000000, 2, 10})
    ->UseManualTime()
    ->Iterations(IterationsOfARun())
    ->Unit(benchmark::kMillisecond);

// Where the far agents' points dominate what the drawing thread does.
BENCHMARK(SplatAgainstPoints)
    ->ArgNames({"agents", "frames"})
    ->Args({100000, 20})
    ->Args({1000000, 10})
    ->UseManualTime()
    ->Iterations(IterationsOfARun())
    ->Unit(benchmark::kMillisecond);
