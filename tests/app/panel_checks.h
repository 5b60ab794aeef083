// Where the panel's buttons below the sliders are for a click: the dialog sits
// at x = 1024 - 300 = 724 of the 1024 x 768 back buffer, the buttons at dialog
// (35, 446) and (163, 446), 122 x 24, and (35, 476) below the first.
#pragma once

constexpr const char* kClickDefaultWeights = "click:820:458";
constexpr const char* kClickSaveWeights = "click:948:458";
constexpr const char* kClickRestartFlock = "click:820:488";
// The goal weight's slider at 7 (tenths), as the panel test works out.
constexpr const char* kClickGoalWeightAt7 = "click:782:365";
