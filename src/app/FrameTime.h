// A frame's times, decided in one place at the start of its move: the framework
// gives the frame's elapsed time, which is zero while time is paused; the
// camera, the screenshot's note and a single step of the flock run on the real
// frame time instead.
#pragma once

struct FrameTime
{
    float fRealSeconds = 0.0f;   // the wall clock's frame time, paused or not
    bool bStepFlock = false;     // time runs, or the period key asked for one step while paused
    float fFlockSeconds = 0.0f;  // how far the flock moves when it steps
};

// The period key: while time is paused, the next frame moves the flock once by
// the real frame time. While time runs it does nothing.
void RequestSingleStep();

// Decides this frame's times from the framework's fElapsedTime, and takes up a
// single step asked for; the frame's render reads them with LastFrameTime.
FrameTime DecideFrameTime(float fElapsedTime);
const FrameTime& LastFrameTime();
