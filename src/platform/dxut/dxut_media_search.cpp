#include "platform/dxut/dxut_media_search.h"

#include "platform/dxut/dxut_build_tree.h"
#include "platform/dxut/dxut_errors.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::wstring WithSlashes(LPCWSTR pFilename)
{
    std::wstring name = pFilename;
    for (wchar_t& c : name)
    {
        if (c == L'\\')
            c = L'/';
    }
    return name;
}

fs::path ExecutablePath()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

HRESULT CopyResult(const std::wstring& text, WCHAR* pDestPath, int cchDest, HRESULT hrFound)
{
    if (static_cast<int>(text.size()) >= cchDest)
    {
        std::fprintf(stderr, "DXUTFindDXSDKMediaFileCch: %s: the path needs %zu characters, the buffer holds %d\n",
                     Utf8FromWide(text.c_str()).c_str(), text.size() + 1, cchDest);
        // An empty string, so that a caller who reads the buffer anyway stops
        // inside it.
        pDestPath[0] = L'\0';
        return E_INVALIDARG;
    }
    std::wmemcpy(pDestPath, text.c_str(), text.size() + 1);
    return hrFound;
}

// The working directory and its two parents.
const fs::path kWorkingRoots[] = {fs::path(), fs::path(".."), fs::path("../..")};
// The folder the program's media lie in, in every root.
constexpr const char* kMediaFolder = "Data";

bool HoldsMediaFolder(const fs::path& root)
{
    std::error_code error;
    return fs::is_directory(root / kMediaFolder, error);
}

// The source tree of a build-tree program stands in only where no other root
// holds a media folder: one that does (a copy with a file left out on
// purpose, an installed one) is never made whole from the sources unseen.
bool SourceTreeServes(const std::vector<fs::path>& executableRoots)
{
    return std::none_of(std::begin(kWorkingRoots), std::end(kWorkingRoots), HoldsMediaFolder) &&
           std::none_of(executableRoots.begin(), executableRoots.end(), HoldsMediaFolder);
}

}  // namespace

std::vector<fs::path> ExecutableSearchRoots()
{
    const fs::path executable = ExecutablePath();
    if (executable.empty())
        return {};
    const fs::path folder = executable.parent_path();
    std::vector<fs::path> roots = {folder, folder.parent_path(), folder.parent_path().parent_path(),
                                   folder.parent_path() / "share" / executable.filename()};
    const std::optional<fs::path> sourceTree = DXUTBuildTreeSourceFolder(executable);
    if (sourceTree && SourceTreeServes(roots))
        roots.push_back(*sourceTree);
    return roots;
}

std::vector<fs::path> MediaSearchRoots()
{
    std::vector<fs::path> roots(std::begin(kWorkingRoots), std::end(kWorkingRoots));
    const std::vector<fs::path> executableRoots = ExecutableSearchRoots();
    roots.insert(roots.end(), executableRoots.begin(), executableRoots.end());
    return roots;
}

namespace {

// A folder is never a media file, and the search passes over it. Anything else
// by the name is the file: a FIFO or a device stops the search there, and the
// loader that opens it refuses it by what it is instead of a later folder's
// file standing in for it unseen.
bool CanBeMediaFile(const fs::path& candidate)
{
    std::error_code error;
    const fs::file_status status = fs::status(candidate, error);
    return fs::exists(status) && !fs::is_directory(status);
}

}  // namespace

std::optional<fs::path> FindMediaFileUnder(const fs::path& name, const std::vector<fs::path>& roots)
{
    if (name.is_absolute())
        return CanBeMediaFile(name) ? std::optional<fs::path>(name) : std::nullopt;
    for (const fs::path& root : roots)
    {
        const fs::path candidate = root / name;
        if (CanBeMediaFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string ListSearchedPaths(const fs::path& name, const std::vector<fs::path>& roots)
{
    if (name.is_absolute())
        return name.string();
    std::string list;
    for (const fs::path& root : roots)
    {
        std::error_code error;
        const fs::path candidate = fs::absolute(root / name, error).lexically_normal();
        list += (list.empty() ? "" : ", ") + candidate.string();
    }
    return list;
}

HRESULT DXUTFindDXSDKMediaFileCch(WCHAR* pDestPath, int cchDest, LPCWSTR pFilename)
{
    if (!pDestPath || !pFilename || cchDest < 1)
    {
        std::fprintf(stderr, "DXUTFindDXSDKMediaFileCch: null name or result buffer\n");
        return E_INVALIDARG;
    }
    const std::wstring name = WithSlashes(pFilename);
    const fs::path namePath(Utf8FromWide(name.c_str()));
    const std::vector<fs::path> roots = MediaSearchRoots();
    const std::optional<fs::path> found = FindMediaFileUnder(namePath, roots);
    if (found)
        return CopyResult(WideFromUtf8(found->string()), pDestPath, cchDest, S_OK);
    std::fprintf(stderr, "DXUTFindDXSDKMediaFileCch: %s: media file not found; tried %s\n",
                 Utf8FromWide(name.c_str()).c_str(), ListSearchedPaths(namePath, roots).c_str());
    return CopyResult(name, pDestPath, cchDest, DXUTERR_MEDIANOTFOUND);
}
