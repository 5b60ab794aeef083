// Hints for keys of settings.ini that the program does not read but that lie
// close to one it does: a misspelled key is otherwise passed over without a
// word, and its value silently replaced by the default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class SettingsTable;

// The edits (a letter added, dropped or changed, or two neighbours swapped)
// that turn one word into the other, letters compared without their case.
int SpellingDistance(std::string_view a, std::string_view b);

// For every key of the file that is none of knownKeys (every key the program
// reads) but lies within two edits of one: "found NumAgnets; did you mean
// NumAgents?", the nearest key named (the first of the list on a tie). The
// file's key is quoted (QuoteFileText): its control bytes escaped.
std::vector<std::string> MisspelledKeyHints(const SettingsTable& file, const std::vector<std::string_view>& knownKeys);
