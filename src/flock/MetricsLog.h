// A file of rows that grows as a run goes: each row reaches the file as it is
// appended, so a run cut short by a signal, whose shutdown then closes the log,
// keeps every complete row; the file takes the place of the old one at Close,
// whole and on the disk.
#pragma once

#include "platform/files/file_replace.h"

#include <string>

class MetricsLog
{
public:
    // Each returns an empty text, or the failure naming the file and the reason.
    // A log that failed removes its new file, leaves the old one as it was and
    // stays failed: later calls do nothing and return an empty text, so the
    // failure is reported once.

    // Begins a new file beside path (the file the user named, or the one a link
    // at path names); writes nothing yet.
    std::string Open(const std::string& path);
    // Writes the bytes to the new file at once.
    std::string Append(const std::string& text);
    // Puts the new file in place of the old one, flushed to the disk.
    std::string Close();

    bool IsOpen() const { return m_File.IsBegun(); }
    bool HasFailed() const { return m_bFailed; }

private:
    std::string Fail(const std::string& why);

    FileReplacement m_File;
    bool m_bFailed = false;
};
