// What a frame of the program must show, checked on its screenshot: the star
// sky behind everything, the flock in its palette colours, the panel at the top
// right and the text at the top and bottom left.
#pragma once

#include "picture.h"

// The 3D view outside the panel and the text: mostly dark, with stars, and no
// bare clear colour showing through the sky box.
void ExpectStarSky(const Picture& picture);

// Strongly coloured pixels in the 3D view away from the axis arrows at its
// centre; the sky has almost none, so they are the agents.
int CountAgentPixels(const Picture& picture);

// The panel's "Toggle full screen" button and check-box labels, placed against
// the right edge.
void ExpectPanel(const Picture& picture);

// Which lines of text a frame shows.
enum class TextShown
{
    StatsAndHelp,  // at start-up
    StatsAndHint,  // F1: the help is replaced by "Press F1 for help"
    StatsOffHint,  // F4: only "F4 To enable stats."
};

void ExpectText(const Picture& picture, TextShown text);
