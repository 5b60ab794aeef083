#include "platform/dxut/dxut_build_tree.h"

#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> DXUTBuildTreeSourceFolder(const fs::path& executable)
{
#if defined(DXUT_SOURCE_TREE) && defined(DXUT_BUILD_TREE)
    // The executable's path is the kernel's, with every link resolved: the
    // recorded tree is compared in the same form.
    std::error_code error;
    const fs::path buildTree = fs::weakly_canonical(DXUT_BUILD_TREE, error);
    if (error || buildTree.empty())
        return std::nullopt;
    const fs::path inside = executable.lexically_relative(buildTree);
    if (inside.empty() || *inside.begin() == "..")
        return std::nullopt;
    return fs::path(DXUT_SOURCE_TREE);
#else
    (void)executable;
    return std::nullopt;
#endif
}
