// DictdMatch.cpp -- the match strategies' tests. Levenshtein distance one
// is found as dictd finds it: every word one edit away from the query is
// made from the database's alphabet and looked up, so an edit that only
// changes what the database does not compare (a dash, a capital) finds the
// query's own entry.
#include "formats/DictdMatch.h"

#include <vector>

namespace {

// Expects a lower-case ASCII letter, since whatever has no case of its own falls to '0' like a
// vowel.
char SoundexDigit(char c)
{
    switch (c) {
    case 'b': case 'f': case 'p': case 'v': return '1';
    case 'c': case 'g': case 'j': case 'k': case 'q': case 's': case 'x': case 'z': return '2';
    case 'd': case 't': return '3';
    case 'l': return '4';
    case 'm': case 'n': return '5';
    case 'r': return '6';
    case 'h': case 'w': return 'h';   // no code, and no separation of equal codes
    default: return '0';              // vowels: no code, but they separate
    }
}

// Bytes of words: ASCII letters and digits, and every byte of a character
// outside ASCII.
bool IsWordByte(char ch)
{
    // A byte of 0x80 or more counts as part of a word, so a multi-byte UTF-8 character is never
    // cut in the middle.
    const uint8_t c = uint8_t(ch);
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string DictdSoundex(std::string_view text)
{
    std::string code;
    char last = 0;
    for (char ch : text) {
        char c = ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
        if (c < 'a' || c > 'z')
            continue;
        const char d = SoundexDigit(c);
        if (code.empty()) {
            code += char(c - 'a' + 'A');
            // The first letter is kept as a letter, but its digit is remembered so that a
            // following letter of the same code is dropped: "Pfister" gives P236, with no 1 for
            // the f.
            last = d;
            continue;
        }
        // Leaves last as it was, so equal codes around h or w merge: in "Ashcraft" the c after
        // "sh" adds no second 2, giving A261.
        if (d == 'h')
            continue;
        if (d != '0' && d != last)
            code += d;
        // A vowel stores '0' here, which lets the same digit be added again: "Tymczak" gives T522,
        // the k counting after the a.
        last = d;
        if (code.size() == 4)
            break;
    }
    // Pads short codes with zeros ("Lee" gives L000); text without letters stays empty.
    if (!code.empty())
        code.resize(4, '0');
    return code;
}

// The result is a view into key, and is empty when key starts with a separator.
std::string_view DictdFirstWord(std::string_view key)
{
    size_t e = 0;
    while (e < key.size() && IsWordByte(key[e]))
        ++e;
    return key.substr(0, e);
}

std::string_view DictdLastWord(std::string_view key)
{
    size_t b = key.size();
    while (b > 0 && IsWordByte(key[b - 1]))
        --b;
    return key.substr(b);
}

int DictdHasWord(std::string_view key, std::string_view word)
{
    if (word.empty())
        return 0;
    // Each hit must have a separator or an end of key on both sides. In "cathode cat" the search
    // for "cat" rejects offset 0 because h follows, then accepts offset 8.
    for (size_t p = key.find(word); p != std::string_view::npos; p = key.find(word, p + 1))
        if ((p == 0 || !IsWordByte(key[p - 1])) && (p + word.size() == key.size() || !IsWordByte(key[p + word.size()])))
            return 1;
    return 0;
}

std::vector<std::string> DictdLevVariants(const std::vector<std::string>& word, const std::vector<std::string>& alphabet,
                                          bool bSameToo)
{
    std::vector<std::string> out;
    const size_t n = word.size();
    // Builds one variant; SIZE_MAX turns an edit off, as i never reaches it. The loop runs to i ==
    // n so that an insertion can go after the last character, and the put comes before the skip,
    // so the same index for both substitutes.
    auto join = [&](size_t skip, size_t nPut, const std::string* pPut, size_t nSwap) {
        std::string v;
        for (size_t i = 0; i <= n; ++i) {
            if (i == nPut && pPut)
                v += *pPut;
            if (i == n)
                break;
            if (i == skip)
                continue;
            if (i == nSwap && i + 1 < n) {
                v += word[i + 1];
                v += word[i];
                ++i;
                continue;
            }
            v += word[i];
        }
        return v;
    };
    for (size_t i = 0; i < n; ++i)                      // deletions
        out.push_back(join(i, SIZE_MAX, nullptr, SIZE_MAX));
    // Swapping two equal characters would only give the word itself.
    for (size_t i = 0; i + 1 < n; ++i)                  // transpositions
        if (word[i] != word[i + 1])
            out.push_back(join(SIZE_MAX, SIZE_MAX, nullptr, i));
    for (size_t i = 0; i <= n; ++i)                     // insertions
        for (const std::string& c : alphabet)
            out.push_back(join(SIZE_MAX, i, &c, SIZE_MAX));
    for (size_t i = 0; i < n; ++i)                      // substitutions
        for (const std::string& c : alphabet)
            if (bSameToo || c != word[i])
                out.push_back(join(i, i, &c, SIZE_MAX));
    return out;
}

std::vector<std::string> DictdChars(std::string_view text, bool bUtf8)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const uint8_t b = uint8_t(text[i]);
        if (bUtf8 && b >= 0xC0)
            n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        // A sequence cut off by the end of text is taken byte by byte, so the pieces joined always
        // give text back.
        if (i + n > text.size())
            n = 1;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

CDictdRegex::CDictdRegex(const std::string& pattern, bool bExtended, bool bCase)
{
    if (pattern.empty() || pattern.size() > kMaxPattern)
        return;
    for (size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '\\' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
            return;
    const int flags = REG_NOSUB | (bExtended ? REG_EXTENDED : 0) | (bCase ? 0 : REG_ICASE);
    m_bValid = ::regcomp(&m_regex, pattern.c_str(), flags) == 0;
}

CDictdRegex::~CDictdRegex()
{
    // Only a successful regcomp leaves something to free.
    if (m_bValid)
        ::regfree(&m_regex);
}

bool CDictdRegex::Matches(const std::string& text) const
{
    return m_bValid && ::regexec(&m_regex, text.c_str(), 0, nullptr, 0) == 0;
}
