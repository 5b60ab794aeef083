#include "config/SettingsRewrite.h"

#include "config/SettingsFile.h"
#include "config/SettingsWords.h"
#include "platform/files/file_replace.h"
#include "platform/files/quoted_text.h"
#include "platform/files/regular_file.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// A settings file is found by a search and may be a link the user never named:
// only this user's own files are rewritten.
ReplaceRules SettingsRules()
{
    ReplaceRules rules;
    rules.bOwnFilesOnly = true;
    return rules;
}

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

std::string Quoted(const std::string& text)
{
    return "\"" + QuoteFileText(text) + "\"";
}

// The new file read back as the program will read it: every value set reads as
// set, and every other key as it read before. Anything else would be a save
// that says it saved and loads something else.
std::string MisreadValue(const std::string& newPath, const std::string& oldText, const SettingsValues& values)
{
    SettingsTable written;
    std::string problem;
    if (!written.Load(newPath, &problem))
        return problem;
    for (const auto& [name, value] : values)
    {
        const std::optional<std::string> read = written.GetText(name);
        if (read != value)
            return newPath + ": reads " + name + " as " + Quoted(read.value_or("")) + ", not as the " + Quoted(value) +
                   " saved";
    }
    SettingsTable old;
    old.Read(oldText);
    for (const std::string& key : old.WrittenKeys())
    {
        if (ValueFor(values, SettingsKey(key)))
            continue;
        const std::optional<std::string> read = written.GetText(key);
        if (read != old.GetText(key))
            return newPath + ": reads " + Quoted(key) + " as " + Quoted(read.value_or("")) + ", not as " +
                   Quoted(*old.GetText(key)) + " before";
    }
    return {};
}

}  // namespace

std::optional<std::string> SetSettingsValues(const std::string& text, const SettingsValues& values)
{
    std::vector<Edit> edits;
    std::vector<std::string> present;
    std::optional<size_t> nDanglingKeyBegin;
    const bool bReadable = ForEachSettingsPair(text, [&](const SettingsPair& pair) {
        const std::string key = SettingsKey(pair.key);
        const std::string* pValue = ValueFor(values, key);
        if (!pValue)
        {
            if (pair.value.empty())
                nDanglingKeyBegin = pair.nKeyEnd - pair.key.size();
            return;
        }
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
    std::string added;
    for (const auto& [name, value] : values)
    {
        if (std::find(present.begin(), present.end(), SettingsKey(name)) == present.end())
            added += name + " " + value + lineEnding;
    }
    if (added.empty())
        return result;
    // A key without a value, the text's last word, would take the first added
    // key for its value and shift every pair after it: the added lines go
    // before it, so that it stays the last word and reads as it did. No edit
    // lies after it, so it ends the result as it ended the text.
    const size_t nAt = nDanglingKeyBegin ? result.size() - (text.size() - *nDanglingKeyBegin) : result.size();
    if (nAt > 0 && result[nAt - 1] != '\n')
        added.insert(0, lineEnding);
    result.insert(nAt, added);
    return result;
}

std::string SaveSettingsValues(const std::string& path, const SettingsValues& values)
{
    std::string text;
    const FileReadStatus status = ReadRegularFile(path, SettingsFile::kMaxFileBytes, &text);
    if (!status.Ok() && status.error != FileReadError::Missing)
        return path + ": " + status.reason;
    const std::optional<std::string> saved = SetSettingsValues(text, values);
    if (!saved)
        return path + ": a comment is not closed, and what came after it would be part of it";
    ReplaceRules rules = SettingsRules();
    rules.check = [&](const std::string& newPath) { return MisreadValue(newPath, text, values); };
    return ReplaceFileContents(path, *saved, rules);
}

bool MaySaveSettingsInto(const std::string& path)
{
    return MayReplaceFile(path, SettingsRules());
}
