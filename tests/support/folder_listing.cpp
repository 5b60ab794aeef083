/*
 * Walks a folder's tree, turns each entry into one line and joins the lines from a sorted set, so
 * the order in which the file system yields entries cannot change the text.
 */
#include "folder_listing.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string FileLine(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // std::hash promises equal results only within one run of a program, so compare listings made
    // by the same process.
    return ": " + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
}

std::string EntryLine(const fs::directory_entry& entry, const fs::path& folder)
{
    std::error_code error;
    const std::string name = entry.path().lexically_relative(folder).string();
    // Looks at the link itself, so a link to a folder or a FIFO counts as a link.
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_symlink(status))
        return name + " -> " + fs::read_symlink(entry.path(), error).string();
    if (fs::is_directory(status))
        return name + "/";
    // Only regular files are opened: reading a FIFO could block forever.
    if (fs::is_regular_file(status))
        return name + FileLine(entry.path());
    return name + " (special)";
}

}  // namespace

std::string FolderListing(const std::string& folder)
{
    std::set<std::string> lines;
    std::error_code error;
    // Given the error code, a folder that cannot be opened yields no entries, and so an empty
    // listing, instead of throwing here.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
        lines.insert(EntryLine(entry, folder));
    std::string listing;
    for (const std::string& line : lines)
        listing += line + "\n";
    return listing;
}
