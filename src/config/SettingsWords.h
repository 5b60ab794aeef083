// The words of a settings text as key/value pairs, walked the one way that both
// the reader and the writer of settings.ini take them: whitespace-separated
// words, a word of exactly "//" opening and closing a comment where a key
// would stand, every other word a key followed by its value. A UTF-8
// byte-order mark at the start of the text is passed over.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A comment's words are skipped up to this many; one that is not closed by then
// makes the text unreadable.
constexpr int kMaxSettingsCommentWords = 1024;

struct SettingsPair
{
    std::string_view key;
    std::string_view value;  // empty when the key is the text's last word
    size_t nKeyEnd;          // offset just past the key
    size_t nValueBegin;      // offset of the value; nKeyEnd when there is none
};

// Calls onPair for every pair in the order of the text. False when a comment is
// not closed within kMaxSettingsCommentWords words or before the end; the pairs
// before it have been passed on.
bool ForEachSettingsPair(std::string_view text, const std::function<void(const SettingsPair&)>& onPair);

// Keys are compared in lower case as the "C" locale knows it: only A to Z
// change, every other byte (those of 128 and above included) stays as it is.
std::string SettingsKey(std::string_view word);
