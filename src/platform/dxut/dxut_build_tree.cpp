#include "platform/dxut/dxut_build_tree.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path s_BuildTree;
fs::path s_SourceTree;

}  // namespace

void DXUTSetBuildTree(const fs::path& buildTree, const fs::path& sourceTree)
{
    // The executable's path is the kernel's, with every link resolved: the
    // build tree is compared in the same form.
    std::error_code error;
    s_BuildTree = fs::weakly_canonical(buildTree, error);
    s_SourceTree = error ? fs::path() : sourceTree;
}

std::optional<fs::path> DXUTBuildTreeSourceFolder(const fs::path& executable)
{
    if (s_SourceTree.empty())
        return std::nullopt;
    const fs::path inside = executable.lexically_relative(s_BuildTree);
    if (inside.empty() || *inside.begin() == "..")
        return std::nullopt;
    return s_SourceTree;
}
