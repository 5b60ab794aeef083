// Reads a settings file (settings.ini in the working directory unless the
// program names another) into a table of keys and values.
// The file is a stream of whitespace-separated words taken as key/value pairs;
// a word of exactly "//" opens and closes a comment.
#pragma once

#include "config/SettingsWords.h"
#include "foundation/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys and values of one settings file as the program reads them.
class SettingsTable
{
public:
    // Reads the file at path into the table, keys in lower case, in place of
    // what an earlier Load left there. False when the
    // file is missing, cannot be opened or read, is not a regular file (a FIFO,
    // a device or a directory is refused at once, never waited on) or holds more
    // than kMaxFileBytes: nothing is read then. False too when a comment is not
    // closed within 1024 words; the pairs read before such a comment stay in the
    // table. Every failure but a missing file has a line naming the path and the
    // reason: in *pProblem when given, on stderr otherwise.
    bool Load(const std::string& path = "settings.ini", std::string* pProblem = nullptr);

    // Reads a text as Load reads a file's, in place of what the table held.
    // False when a comment is not closed within 1024 words, the pairs before
    // it in the table.
    bool Read(std::string_view text);

    // Every key of the other table with its value, in place of this table's
    // value for it: a file read after another overrides the keys it gives.
    void Overlay(const SettingsTable& other);

    // The value under the key (any case) as a decimal integer clamped to the
    // 32-bit range; 0 when the key is absent or the value starts with no digit.
    int32_t GetInt(const char* szKey) const;

    // The value under the key (any case) as strtod reads it, so "12abc" is 12
    // and "abc" is 0; nothing when the key is absent.
    std::optional<double> GetNumber(const char* szKey) const;

    // The value under the key (any case) as the file wrote it; nothing when the
    // key is absent. A key of the file itself may hold any byte, NUL included.
    std::optional<std::string> GetText(std::string_view key) const;

    // Every key of the table as the file last wrote it, in the table's order.
    std::vector<std::string> WrittenKeys() const;

    static constexpr int kMaxCommentWords = kMaxSettingsCommentWords;
    // Far above any real settings file; bounds the time and memory a hostile
    // one can take.
    static constexpr size_t kMaxFileBytes = 1 << 20;

private:
    const std::string* FindValue(std::string_view key) const;

    std::map<std::string, std::string> m_Values;
    // Lower-case key to the key as written, for messages about the file's keys.
    std::map<std::string, std::string> m_WrittenKeys;
};

// The settings file of the run, which every part of the program reads; other
// tables (a saved file read back to check it) are SettingsTables of their own.
class SettingsFile : public SettingsTable, public Singleton<SettingsFile>
{
};
