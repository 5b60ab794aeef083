// The frame clock: the time and elapsed time each frame reports, and the
// frames-per-second figure of the statistics.
#pragma once

// Called once per frame before the frame callbacks. With -constantframetime
// every frame reports that time and the figure is its inverse, so a run's
// pictures repeat; otherwise the time is measured and the figure counted over
// intervals of a second. Paused time reports 0 and stands still, while the
// real elapsed time goes on.
void DXUTAdvanceFrameClock();
