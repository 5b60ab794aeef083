// A long build of the flock (millions of agents take seconds) shows how far it
// has got: once it has taken more than half a second, a line on stderr at
// every tenth of the agents placed and the window's title with the percentage,
// and at its end a line with the time it took and the title back as it was.
// Before the window exists (the build at start-up) only stderr shows it.
#pragma once

// Registers the display with the flock's build, for every later build.
void ShowFlockBuildProgress();

// While set, a stop signal gives the build under way up at its next report,
// and its end line says so. Set around the build at start-up alone: a build
// while the program runs (a restart) belongs to a frame that needs a flock when
// it ends, and the stop ends the program after that frame anyway.
void SetFlockBuildGivesUpOnStop(bool bGivesUp);
