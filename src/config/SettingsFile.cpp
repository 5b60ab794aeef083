#include "config/SettingsFile.h"

#include "platform/d3dx9/regular_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Lower case as the "C" locale knows it: only A to Z change, every other byte
// (those of 128 and above included) stays as it is, whatever locale is set.
void ToLowerAscii(std::string& text)
{
    for (char& c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'A' && u <= 'Z')
            c = static_cast<char>(u - 'A' + 'a');
    }
}

// Skips the words of a comment whose opening "//" has been read. False when no
// closing "//" comes within the limit or before the end of the file.
bool SkipComment(std::istream& file)
{
    std::string word;
    for (int nRead = 0; nRead <= SettingsFile::kMaxCommentWords; ++nRead)
    {
        if (!(file >> word))
            return false;
        if (word == "//")
            return true;
    }
    return false;
}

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

    std::istringstream file(std::move(text));
    std::string key;
    while (file >> key)
    {
        if (key == "//")
        {
            if (!SkipComment(file))
            {
                ReportProblem(
                    path, "a comment opened by // is not closed within " + std::to_string(kMaxCommentWords) + " words",
                    pProblem);
                return false;
            }
            continue;
        }
        // A key that is the file's last word gets an empty value, which reads as 0.
        std::string value;
        file >> value;
        std::string writtenKey = key;
        ToLowerAscii(key);
        m_Values[key] = value;
        m_WrittenKeys[key] = std::move(writtenKey);
    }
    return true;
}

int32_t SettingsFile::GetInt(const char* szKey) const
{
    std::string key(szKey);
    ToLowerAscii(key);
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return 0;

    const long nValue = std::strtol(found->second.c_str(), nullptr, 10);
    // long is 64 bits here, so strtol's own clamping does not reach the 32-bit range.
    if (nValue > INT32_MAX)
        return INT32_MAX;
    if (nValue < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(nValue);
}

std::vector<std::string> SettingsFile::WrittenKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_WrittenKeys.size());
    for (const auto& [lowerKey, writtenKey] : m_WrittenKeys)
        keys.push_back(writtenKey);
    return keys;
}
