/*
 * Parses settings text into two maps that share their lower-case keys, one holding the values and
 * the other the keys as written. Load fetches the file's text and hands it to Read, which fills
 * both maps. The getters look up through FindValue, which folds the asked key as Read folded the
 * stored one. Values stay text until a getter converts them, so a malformed number is no error at
 * load.
 */
#include "config/SettingsFile.h"

#include "config/SettingsWords.h"
#include "platform/files/regular_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

void ReportProblem(const std::string& path, const std::string& reason, std::string* pProblem)
{
    const std::string line = path + ": " + reason;
    if (pProblem)
        *pProblem = line;
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

bool SettingsTable::Load(const std::string& path, std::string* pProblem)
{
    // Read clears the maps too, but a file that cannot be read returns before that call and would
    // leave the earlier pairs in place.
    m_Values.clear();
    m_WrittenKeys.clear();
    std::string text;
    const FileReadStatus status = ReadRegularFile(path, kMaxFileBytes, &text);
    if (!status.Ok())
    {
        // A missing file needs no line of its own: the caller's error says so,
        // with the places it looked.
        if (status.error != FileReadError::Missing)
            ReportProblem(path, status.reason, pProblem);
        return false;
    }
    const bool bRead = Read(text);
    if (!bRead)
        ReportProblem(path,
                      "a comment opened by // is not closed within " + std::to_string(kMaxCommentWords) + " words",
                      pProblem);
    return bRead;
}

bool SettingsTable::Read(std::string_view text)
{
    m_Values.clear();
    m_WrittenKeys.clear();
    // A key that is the text's last word gets an empty value, which reads as 0.
    return ForEachSettingsPair(text, [this](const SettingsPair& pair) {
        const std::string key = SettingsKey(pair.key);
        // A repeated key keeps its last value and spelling: "Seed 1 SEED 2" leaves 2 under seed,
        // written SEED. The pair's views point into the text, which Load drops on return, so both
        // are copied.
        m_Values[key] = std::string(pair.value);
        m_WrittenKeys[key] = std::string(pair.key);
    });
}

void SettingsTable::Overlay(const SettingsTable& other)
{
    // Keys that only this table holds stay. Both maps are updated so that they go on holding the
    // same keys.
    for (const auto& [key, value] : other.m_Values)
        m_Values[key] = value;
    for (const auto& [key, writtenKey] : other.m_WrittenKeys)
        m_WrittenKeys[key] = writtenKey;
}

const std::string* SettingsTable::FindValue(std::string_view key) const
{
    const auto found = m_Values.find(SettingsKey(key));
    // Points into the map, so it must not be kept past the next Load or Read, which clear it.
    return found == m_Values.end() ? nullptr : &found->second;
}

int32_t SettingsTable::GetInt(const char* szKey) const
{
    const std::string* pValue = FindValue(szKey);
    if (!pValue)
        return 0;

    // strtol stops at the first character that is no digit, so "250x" gives 250. A value of
    // 3000000000 is clamped below to 2147483647, where a bare cast would wrap to -1294967296.
    const long nValue = std::strtol(pValue->c_str(), nullptr, 10);
    // long is 64 bits here, so strtol's own clamping does not reach the 32-bit range.
    if (nValue > INT32_MAX)
        return INT32_MAX;
    if (nValue < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(nValue);
}

std::optional<double> SettingsTable::GetNumber(const char* szKey) const
{
    const std::string* pValue = FindValue(szKey);
    if (!pValue)
        return std::nullopt;
    // Unlike in GetInt, an absent key can be told from a value of 0.
    return std::strtod(pValue->c_str(), nullptr);
}

std::optional<std::string> SettingsTable::GetText(std::string_view key) const
{
    const std::string* pValue = FindValue(key);
    if (!pValue)
        return std::nullopt;
    return *pValue;
}

std::vector<std::string> SettingsTable::WrittenKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_WrittenKeys.size());
    // The order is that of the lower-case keys, not of the file.
    for (const auto& [lowerKey, writtenKey] : m_WrittenKeys)
        keys.push_back(writtenKey);
    return keys;
}
