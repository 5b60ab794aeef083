#include "config/SettingsFile.h"

#include "config/SettingsWords.h"
#include "platform/d3dx9/regular_file.h"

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

SettingsFile::~SettingsFile()
{
    m_Values.clear();
}

bool SettingsFile::Load(const std::string& path, std::string* pProblem)
{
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

    // A key that is the file's last word gets an empty value, which reads as 0.
    const bool bRead = ForEachSettingsPair(text, [this](const SettingsPair& pair) {
        const std::string key = SettingsKey(pair.key);
        m_Values[key] = std::string(pair.value);
        m_WrittenKeys[key] = std::string(pair.key);
    });
    if (!bRead)
        ReportProblem(path,
                      "a comment opened by // is not closed within " + std::to_string(kMaxCommentWords) + " words",
                      pProblem);
    return bRead;
}

const std::string* SettingsFile::FindValue(const char* szKey) const
{
    const auto found = m_Values.find(SettingsKey(szKey));
    return found == m_Values.end() ? nullptr : &found->second;
}

int32_t SettingsFile::GetInt(const char* szKey) const
{
    const std::string* pValue = FindValue(szKey);
    if (!pValue)
        return 0;

    const long nValue = std::strtol(pValue->c_str(), nullptr, 10);
    // long is 64 bits here, so strtol's own clamping does not reach the 32-bit range.
    if (nValue > INT32_MAX)
        return INT32_MAX;
    if (nValue < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(nValue);
}

std::optional<double> SettingsFile::GetNumber(const char* szKey) const
{
    const std::string* pValue = FindValue(szKey);
    if (!pValue)
        return std::nullopt;
    return std::strtod(pValue->c_str(), nullptr);
}

std::optional<std::string> SettingsFile::GetText(const char* szKey) const
{
    const std::string* pValue = FindValue(szKey);
    if (!pValue)
        return std::nullopt;
    return *pValue;
}

std::vector<std::string> SettingsFile::WrittenKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_WrittenKeys.size());
    for (const auto& [lowerKey, writtenKey] : m_WrittenKeys)
        keys.push_back(writtenKey);
    return keys;
}
