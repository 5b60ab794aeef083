// The source tree of a program that runs from the build tree it was built in,
// as the build recorded both: there Data/ and settings.ini lie beside the
// sources, and a build tree holds neither.
#pragma once

#include <filesystem>
#include <optional>

// The source tree when the executable lies inside the build tree that
// recorded it; none for a copy elsewhere (an installed one, a package's) or
// a build that recorded no trees.
std::optional<std::filesystem::path> DXUTBuildTreeSourceFolder(const std::filesystem::path& executable);
