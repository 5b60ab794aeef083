// Bytes taken from a file, made fit for a one-line message: a name or a token
// read from a file may hold newlines, terminal escapes or megabytes, and none
// of that may reach a terminal or a window as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest quoted text a message carries, in bytes of the original.
constexpr size_t kMaxQuotedBytes = 80;

// Returns text with every control byte (below 0x20, and 0x7f) written as a C
// escape (\n, \r, \t, \\ or \xNN), a backslash doubled, and everything after
// the first nMaxBytes bytes replaced by "...". Bytes of 0x80 and above pass as
// they are, so UTF-8 names stay readable.
std::string QuoteFileText(std::string_view text, size_t nMaxBytes = kMaxQuotedBytes);
