// What the panel tests click and what they expect the probe to report of it.
// The dialog sits at x = 1024 - 300 = 724 of the 1024 x 768 back buffer; the
// buttons below the sliders at dialog (35, 446) and (163, 446), 122 x 24, and
// (35, 476) below the first.
#pragma once

#include "app_runner.h"

#include <string>
#include <utility>
#include <vector>

constexpr const char* kClickDefaultWeights = "click:820:458";
constexpr const char* kClickSaveWeights = "click:948:458";
constexpr const char* kClickRestartFlock = "click:820:488";
// The next preset's button is worked by its hot key.
constexpr const char* kPressNextPreset = "P";
// The goal weight's slider at 7 (tenths): dialog x 58, 17 * 100 / 238.
constexpr const char* kClickGoalWeightAt7 = "click:782:365";

// Reported values: texts exactly as written, floats bit for bit.
using Texts = std::vector<std::pair<std::string, std::string>>;
using Floats = std::vector<std::pair<std::string, float>>;

// Every slider and its label as the panel starts with the built-in weights.
extern const Texts kDefaultSliders;

void ExpectReported(const AppRun& run, const Texts& texts, const Floats& floats);
