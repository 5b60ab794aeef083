// Reading a whole file that must be a regular file: FIFOs, devices, folders and
// sockets are refused by what they are, at once, so that no name put in a
// file's place can stall the program or feed it bytes without end.
#pragma once

#include <cstddef>
#include <string>

enum class FileReadError
{
    None,
    Missing,     // nothing by that name
    CannotOpen,  // there, but open failed (permissions, too many links, ...)
    NotRegular,  // a FIFO, a device, a directory, a socket or a loop of symbolic links
    TooLarge,    // more than the limit of bytes
    CannotRead,  // a read failed part way
};

struct FileReadStatus
{
    FileReadError error = FileReadError::None;
    std::string reason;  // for a message after the file's name, e.g. "a FIFO, not a regular file"

    bool Ok() const { return error == FileReadError::None; }
};

// Reads the whole regular file at path into *pContents, at most nMaxBytes of it;
// a larger file is refused whole. *pContents is empty after any failure. Never
// blocks on what the path names: the entry is opened without waiting and judged
// by the descriptor that was opened, so it cannot be swapped between a check and
// the read.
FileReadStatus ReadRegularFile(const std::string& path, size_t nMaxBytes, std::string* pContents);
