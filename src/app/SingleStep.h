// Time for the flock: the frame's elapsed time while time runs; while it is
// paused nothing, unless the period key asked for a single step.
#pragma once

// The period key: while time is paused, the next frame moves the flock once.
// While time runs it does nothing.
void RequestSingleStep();

// Whether the flock advances in this frame, and by how much in *pfStepTime: the
// frame's elapsed time while time runs, the real frame time for a single step.
bool TakeFlockStep(float fElapsedTime, float* pfStepTime);
