// UserDictText.cpp -- UTF-16 helpers of the user dictionary store.
#include "userdict/UserDictText.h"

#include <algorithm>

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr std::u16string_view kSeparators = u" /|-,.?;:!()<>{}[]+*";

// Folds only A to Z, so 'A' (65) becomes 'a' (97); accented and other letters pass through
// unchanged.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

}  // namespace

std::u16string_view HeadUnits(std::u16string_view s, size_t nMax)
{
    if (s.size() <= nMax)
        return s;
    size_t n = nMax;
    // Reading s[n] is in range because s is longer than nMax here. With units a, b, high, low and
    // nMax 3, the cut would fall inside the pair, so 2 units are kept.
    if (n > 0 && IsHighSurrogate(s[n - 1]) && IsLowSurrogate(s[n]))
        --n;
    return s.substr(0, n);
}

std::u16string ReverseChars(std::u16string_view s)
{
    std::u16string out(s);
    std::reverse(out.begin(), out.end());
    // Reversing units put each pair's low half first: swap the pair back.
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (IsLowSurrogate(out[i]) && IsHighSurrogate(out[i + 1])) {
            std::swap(out[i], out[i + 1]);
            // Step past the restored pair; otherwise its low half could be swapped again with an
            // unpaired high unit after it.
            ++i;
        }
    }
    return out;
}

std::u16string_view TextOf(const char16_t* sz)
{
    return sz ? std::u16string_view(sz) : std::u16string_view();
}

std::u16string_view FieldText(const char16_t* p, size_t nCap, size_t nMax)
{
    size_t n = 0;
    // The bound is tested first, so an array with no 0 unit is never read past nCap.
    while (n < nCap && p[n] != 0)
        ++n;
    return HeadUnits(std::u16string_view(p, n), nMax);
}

void CopyOut(char16_t* pOut, int nCap, std::u16string_view s)
{
    if (!pOut || nCap < 1)
        return;
    // The check above keeps nCap - 1 from going negative and becoming a huge size_t. With nCap 4,
    // "abcde" gives "abc" and the terminator at index 3.
    const std::u16string_view part = HeadUnits(s, size_t(nCap - 1));
    std::copy(part.begin(), part.end(), pOut);
    pOut[part.size()] = 0;
}

std::u16string LikeEscape(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size() + 8);
    for (char16_t c : s) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

std::vector<std::u16string_view> SplitKeywords(std::u16string_view s)
{
    // The parts are views into the caller's text, which must outlive them.
    std::vector<std::u16string_view> parts;
    size_t nStart = 0;
    // Runs one step past the last unit so that the end closes the final part. For "ab, c", "ab" is
    // added at i = 2, nothing at 3, and "c" at 5.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && kSeparators.find(s[i]) == std::u16string_view::npos)
            continue;
        if (i > nStart)
            parts.push_back(s.substr(nStart, i - nStart));
        nStart = i + 1;
    }
    return parts;
}

int IsStopWord(std::u16string_view s)
{
    return EqualsNoCase(s, u"a") || EqualsNoCase(s, u"the") ? 1 : 0;
}
