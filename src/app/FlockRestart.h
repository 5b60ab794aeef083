// "Restart flock": a new flock from settings.ini as it is now, while the
// program runs.
#pragma once

#include <string>

// Looks for the settings file again as the start did, reads it, and builds a
// new flock of its agent count, group size and thread count (those of the
// command line in their place); the weights stay as the panel has them. Returns an
// empty text when the new flock runs. A file that cannot be read or holds a
// bad value changes nothing: the text says why and the running flock goes on.
std::string RestartFlock();
