// Setting values in the text of a settings file while keeping everything else
// of it: its comments, its layout and every other key, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

using SettingsValues = std::vector<std::pair<std::string, std::string>>;

// The text with each key given its value. Where the text holds the key (in any
// case, outside comments) every value word of it is replaced, so that the file
// reads the same whichever of them counts; a key the text lacks is added at the
// end, a line of its own, with the text's own line ending. When the text ends
// in a key without a value, the added lines go before that key, which stays
// the last word and reads as it did. Nothing when a comment of the text is not
// closed: what came after it would be read as part of the comment.
std::optional<std::string> SetSettingsValues(const std::string& text, const SettingsValues& values);

// Sets the values in the settings file at path as above, writing the new text
// through a new file renamed over the old one (file_replace.h); a missing file
// is made holding the values alone. The new file is read back by the settings
// reader before it takes the old one's place: every value must read as set,
// and every other key as it read before. A file of another user's, or one
// reached through another user's link, is refused, root included. An empty
// text on success; otherwise what failed, naming the file, and the file is as
// it was (or still missing).
std::string SaveSettingsValues(const std::string& path, const SettingsValues& values);

// Whether SaveSettingsValues would replace the file at path: it is there, and
// the rules above let it be replaced.
bool MaySaveSettingsInto(const std::string& path);
