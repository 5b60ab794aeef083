// The source tree of a program that runs from the build tree it was built in:
// there Data/ and settings.ini lie beside the sources, and a build tree holds
// neither. The program names both trees as its build recorded them; the
// framework has none of its own.
#pragma once

#include <filesystem>
#include <optional>

// The trees of the build that made this executable; until called there are none.
void DXUTSetBuildTree(const std::filesystem::path& buildTree, const std::filesystem::path& sourceTree);

// The source tree when the executable lies inside the build tree set; none
// for a copy elsewhere (an installed one, a package's) or when none was set.
std::optional<std::filesystem::path> DXUTBuildTreeSourceFolder(const std::filesystem::path& executable);
