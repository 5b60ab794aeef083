// Counting the heap calls of whole frames in the probe, on request: it costs a
// call stack per heap call, and the GL driver makes hundreds in every frame.
#pragma once

// The probe's own option; the framework would refuse it, so it is taken out
// of the arguments before they reach the program.
constexpr const char* kCountFrameHeapCallsOption = "-countframeheapcalls";

// Start-up allocates (the per-instance arrays at the first frame move, the
// font's glyphs at their first drawing): by this present all of it is done,
// and counting starts.
constexpr int kFramesBeforeHeapCounting = 20;

// Removes the option from argv wherever it stands and, when it was there,
// turns the counting on.
void TakeCountFrameHeapCallsOption(int* pArgc, char** argv);

// heap.counting (whether calls were counted), heap.countedFrames, heap.ours,
// heap.driver and heap.ours.stack.N for the first few of the program's calls.
void ReportFrameHeapCalls();
