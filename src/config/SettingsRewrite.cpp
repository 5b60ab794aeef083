#include "config/SettingsRewrite.h"

#include "config/FileReplace.h"
#include "config/SettingsFile.h"
#include "config/SettingsWords.h"
#include "platform/d3dx9/regular_file.h"

#include <algorithm>
#include <cstddef>

namespace {

// A stretch of the text, [nBegin, nEnd), to be replaced by a value.
struct Edit
{
    size_t nBegin;
    size_t nEnd;
    const std::string* pValue;
    bool bNeedsSpace;  // the key was the text's last word: the value goes after a space
};

const std::string* ValueFor(const SettingsValues& values, const std::string& key)
{
    for (const auto& [name, value] : values)
    {
        if (SettingsKey(name) == key)
            return &value;
    }
    return nullptr;
}

std::string LineEndingOf(const std::string& text)
{
    return text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

}  // namespace

std::optional<std::string> SetSettingsValues(const std::string& text, const SettingsValues& values)
{
    std::vector<Edit> edits;
    std::vector<std::string> present;
    const bool bReadable = ForEachSettingsPair(text, [&](const SettingsPair& pair) {
        const std::string key = SettingsKey(pair.key);
        const std::string* pValue = ValueFor(values, key);
        if (!pValue)
            return;
        present.push_back(key);
        edits.push_back({pair.nValueBegin, pair.nValueBegin + pair.value.size(), pValue, pair.value.empty()});
    });
    if (!bReadable)
        return std::nullopt;

    std::string result;
    size_t nCopied = 0;
    for (const Edit& edit : edits)
    {
        result.append(text, nCopied, edit.nBegin - nCopied);
        if (edit.bNeedsSpace)
            result += ' ';
        result += *edit.pValue;
        nCopied = edit.nEnd;
    }
    result.append(text, nCopied, std::string::npos);

    const std::string lineEnding = LineEndingOf(text);
    for (const auto& [name, value] : values)
    {
        if (std::find(present.begin(), present.end(), SettingsKey(name)) != present.end())
            continue;
        if (!result.empty() && result.back() != '\n')
            result += lineEnding;
        result += name + " " + value + lineEnding;
    }
    return result;
}

std::string SaveSettingsValues(const std::string& path, const SettingsValues& values)
{
    std::string text;
    const FileReadStatus status = ReadRegularFile(path, SettingsFile::kMaxFileBytes, &text);
    if (!status.Ok())
        return path + ": " + status.reason;
    const std::optional<std::string> saved = SetSettingsValues(text, values);
    if (!saved)
        return path + ": a comment is not closed, and what came after it would be part of it";
    return ReplaceFileContents(path, *saved);
}
