/*
 * Builds the header and the rows as text in memory. The two agree only by order: the header takes
 * its names from the tables below, while a row appends its values field by field, so a column
 * added, dropped or moved in one must change in the other too. A row carries as many level groups
 * as metrics.levels holds, so the header must be given that same count.
 */
#include "flock/MetricsCsv.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {
const char* const kWeightNames[8] = {
    "ViewDistance",   "SeparationDistance", "SeparationWeight", "AlignmentWeight",
    "CohesionWeight", "GoalWeight",         "WanderWeight",     "MaxSpeed",
};

// One level's columns, in the order of LevelMetrics.
const char* const kLevelColumns[9] = {
    "polarisation", "milling",    "spread",   "child_distance", "nearest_sibling",
    "alone_share",  "mean_speed", "speed_sd", "not_finite",
};

void AppendFloat(std::string* pRow, float f)
{
    char text[32];
    // printf writes a NaN as "nan" or "-nan" by its sign bit; one spelling reads more easily.
    if (std::isnan(f))
        *pRow += ",nan";
    else
    {
        std::snprintf(text, sizeof(text), ",%.9g", static_cast<double>(f));
        *pRow += text;
    }
}

void AppendUnsigned(std::string* pRow, uint64_t n)
{
    // The largest 64-bit value has 20 digits; with the comma and the terminator it needs 22 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), ",%" PRIu64, n);
    *pRow += text;
}
}  // namespace

// Fourteen columns come before the levels and each level adds nine, so two levels give 32.
std::string MetricsCsvHeader(size_t nLevels)
{
    std::string header = "run,time,frame,agents,seed";
    for (const char* pName : kWeightNames)
        header += std::string(",") + pName;
    header += ",goal_distance";
    for (size_t nLevel = 0; nLevel < nLevels; ++nLevel)
    {
        // Level 2, for instance, yields "groups2_polarisation" as its first column.
        const std::string prefix = nLevel == 0 ? "agents" : "groups" + std::to_string(nLevel);
        for (const char* pColumn : kLevelColumns)
            header += "," + prefix + "_" + pColumn;
    }
    return header + "\n";
}

std::string MetricsCsvRow(const MetricsRunInfo& run, const FlockMetrics& metrics)
{
    char text[40];
    // Written without AppendUnsigned, which would put a comma before the first field.
    std::snprintf(text, sizeof(text), "%" PRIu32, run.nRun);
    std::string row = text;
    if (std::isnan(run.dTime))
        row += ",nan";
    else
    {
        // AppendFloat would narrow the time to a float and lose digits.
        std::snprintf(text, sizeof(text), ",%.17g", run.dTime);
        row += text;
    }
    AppendUnsigned(&row, run.nFrame);
    AppendUnsigned(&row, run.nAgents);
    AppendUnsigned(&row, run.nSeed);
    for (float fWeight : run.weights)
        AppendFloat(&row, fWeight);
    AppendFloat(&row, metrics.fGoalDistance);
    for (const LevelMetrics& level : metrics.levels)
    {
        AppendFloat(&row, level.fPolarisation);
        AppendFloat(&row, level.fMilling);
        AppendFloat(&row, level.fSpread);
        AppendFloat(&row, level.fChildDistance);
        AppendFloat(&row, level.fNearestSibling);
        AppendFloat(&row, level.fAloneShare);
        AppendFloat(&row, level.fMeanSpeed);
        AppendFloat(&row, level.fSpeedDeviation);
        AppendUnsigned(&row, level.nNotFinite);
    }
    return row + "\n";
}
