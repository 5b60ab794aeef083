// The values a run's flock is made from and drawn with, read from settings.ini and
// checked in one place, with the message that ends the program when one is
// out of range. The window program shows it in a box, the command-line
// simulator prints it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class SettingsTable;

// The keys of settings.ini that make the flock, spelt as the README spells them.
constexpr const char* kNumAgentsKey = "NumAgents";
constexpr const char* kGroupSizeKey = "GroupSize";
constexpr const char* kThreadsKey = "Threads";
constexpr const char* kFarAgentsKey = "FarAgents";
constexpr const char* kSeedKey = "Seed";
constexpr std::array<std::string_view, 5> kStartupKeys = {kNumAgentsKey, kGroupSizeKey, kThreadsKey, kFarAgentsKey,
                                                          kSeedKey};

// The most agents the settings may ask for: beyond it the per-instance records
// (64 bytes each) would no longer fit one 32-bit buffer size comfortably, and
// no machine shows such a flock at an interactive rate.
constexpr int32_t kMaxAgents = 10000000;

// Fewer children could never gather the levels of the tree into one root.
constexpr int32_t kMinGroupSize = 2;
// A group steers each child against every sibling, so a frame costs the square
// of the group size: beyond this a single group takes longer than a frame.
constexpr int32_t kMaxGroupSize = 1000;
// The group size of a file that gives none (or 0).
constexpr int32_t kDefaultGroupSize = 10;

// The most worker threads the settings may ask for; far more than any machine
// this runs on has, while every count gives the same flock.
constexpr int32_t kMaxThreads = 256;

// How agents too far away to show their mesh are drawn.
enum class FarAgentsMode
{
    Meshes,  // every agent a mesh
    Points,  // agents below the mesh's visible size a point each
    Splat,   // those agents projected by the workers into one image, drawn in one pass
    Auto,    // for a flock of more than kAutoPointsAbove agents, splat on a software
             // rasteriser and points on a graphics card
};

// How a frame draws the agents below the mesh's visible size.
enum class FarAgentsDrawing
{
    Meshes,
    Points,
    Splat,
};

// Below this many agents the meshes cost little enough that the picture keeps
// its full detail; above it the mesh's triangles dominate the frame.
constexpr int32_t kAutoPointsAbove = 20000;

struct StartupSettings
{
    int32_t nNumAgents = 0;
    int32_t nGroupSize = kDefaultGroupSize;
    int32_t nThreads = 0;  // 0: one worker per hardware thread
    FarAgentsMode farAgents = FarAgentsMode::Auto;
    std::optional<uint32_t> nSeed;  // none given: the generator goes on as it stands
};

// How far agents are drawn in a flock of nNumAgents on a device that rasterises
// in software or not: a graphics card draws a million points faster than the
// workers could splat them, a software rasteriser draws them on one thread.
FarAgentsDrawing DrawingOfFarAgents(FarAgentsMode mode, int32_t nNumAgents, bool bSoftwareRasterizer);

// Values that stand in for the file's (the program takes them from its command
// line, which has checked them against the same limits); absent ones leave the
// file's value.
struct StartupOverrides
{
    std::optional<int32_t> nNumAgents;
    std::optional<int32_t> nGroupSize;
    std::optional<int32_t> nThreads;
    std::optional<uint32_t> nSeed;
};

// A seed as the file and the command line spell it: the whole text the plain
// decimal digits of a number from 0 to 4294967295 (no sign, no space, no
// hexadecimal), for a mistyped seed would silently give another flock.
std::optional<uint32_t> ReadSeedText(std::string_view text);

// A problem with the settings, as a value: its reason, how the start-up's
// message closes it, and the lines that say more (the paths tried, the file
// read, the hints). The start shows the whole message and ends; Restart flock,
// which goes on, shows the reason and the lines without the ending.
struct SettingsProblem
{
    SettingsProblem() = default;
    SettingsProblem(std::string reasonText, std::string endingText = ". Must exit", std::string detailLines = {})
        : reason(std::move(reasonText)), ending(std::move(endingText)), details(std::move(detailLines))
    {
    }

    std::string reason;  // empty: no problem
    std::string ending;
    std::string details;  // each line after a newline; empty when there are none

    bool Exists() const { return !reason.empty(); }
    std::string StartupText() const { return reason + ending + details; }
    std::string RestartText() const { return reason + details; }
};

// Reads NumAgents, GroupSize, Threads, FarAgents (meshes, points, splat or
// auto, any case; auto when absent) and Seed from the loaded file into *pSettings,
// each override in place of its key (a group size of 0 becomes the default).
// Returns no problem when all are acceptable, otherwise the one of the first
// that is not.
SettingsProblem ReadStartupSettings(const SettingsTable& file, const StartupOverrides& overrides,
                                    StartupSettings* pSettings);

// A settings file that cannot be found or read, with the lines that say why.
SettingsProblem SettingsFileMissing(const std::string& details);
// The reason a flock too large for the memory there is was not built.
extern const char* const kOutOfMemoryReason;
