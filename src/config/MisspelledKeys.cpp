#include "config/MisspelledKeys.h"

#include "config/SettingsFile.h"
#include "platform/files/quoted_text.h"

#include <algorithm>
#include <numeric>

namespace {

// Two edits catch a swapped pair and a dropped letter together. The program's
// own keys lie at least three edits apart, so a key one edit off is always
// nearer its own key than any other.
constexpr int kMaxHintDistance = 2;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int SpellingDistance(std::string_view a, std::string_view b)
{
    // The optimal string alignment distance, rows of the table kept three at a
    // time: a swap looks two rows back.
    const size_t nColumns = b.size() + 1;
    std::vector<int> twoBack(nColumns), previous(nColumns), current(nColumns);
    std::iota(previous.begin(), previous.end(), 0);
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const bool bSame = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (bSame ? 0 : 1)});
            const bool bSwapped = i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
                                  LowerAscii(a[i - 2]) == LowerAscii(b[j - 1]);
            if (bSwapped)
                current[j] = std::min(current[j], twoBack[j - 2] + 1);
        }
        twoBack.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::vector<std::string> MisspelledKeyHints(const SettingsTable& file, const std::vector<std::string_view>& knownKeys)
{
    std::vector<std::string> hints;
    for (const std::string& writtenKey : file.WrittenKeys())
    {
        std::string_view nearest;
        int nNearest = kMaxHintDistance + 1;
        for (std::string_view key : knownKeys)
        {
            const int nDistance = SpellingDistance(writtenKey, key);
            if (nDistance < nNearest)
            {
                nNearest = nDistance;
                nearest = key;
            }
        }
        if (nNearest > 0 && nNearest <= kMaxHintDistance)
            hints.push_back("found " + QuoteFileText(writtenKey) + "; did you mean " + std::string(nearest) + "?");
    }
    return hints;
}
