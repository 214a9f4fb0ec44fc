// UserDictTsv.cpp -- parsing and writing the TSV lines of user dictionary
// entries. A value is checked to survive the trip through the dictionary
// unchanged: valid UTF-8 (the dictionary keeps UTF-16), within the lengths
// it reads back, and a headword that is not empty.
#include "UserDictTsv.h"

#include <charconv>
#include <vector>

#include "text/PathText.h"

const char kTsvHeader[] = "headword\tmeaning\tphonetic\tkeyword\tkana\tidkey\tno\tlevel";
const char kTsvShortHeader[] = "headword\tmeaning";

namespace {

constexpr size_t kFields = 8;
constexpr size_t kShortFields = 2;

// The unescaped value of one field; false on a bad escape.
bool Unescape(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // is an error.
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// Empty when s fits: valid UTF-8 of at most nMax UTF-16 units.
std::string CheckText(const char* szName, const std::string& s, size_t nMax)
{
    // Converts to UTF-16 and back: bytes that are not valid UTF-8 do not return the same, so the
    // comparison finds them.
    const std::u16string wide = Utf8ToUtf16(s);
    if (Utf16ToUtf8(wide) != s)
        return std::string(szName) + " is not UTF-8 text";
    // Counts UTF-16 units, so a character outside the basic plane counts as two: an idkey of 32
    // units holds 16 of them.
    if (wide.size() > nMax)
        return std::string(szName) + " is longer than " + std::to_string(nMax) + " characters";
    return std::string();
}

// Accepts just the form that std::to_string writes: 0 and -12 pass, while +5, 007, -0 and -05 are
// refused.
bool ParseLevel(std::string_view s, int& n)
{
    if (s.empty() || s[0] == '+' || (s.size() > 1 && s[0] == '0') || (s.size() > 1 && s[0] == '-' && s[1] == '0') ||
        s == "-")
        return false;
    // ec catches values outside int, and the test of p catches trailing text as in 12x.
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string EscapeTsv(std::string_view s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string ParseTsvLine(std::string_view line, TSV_ENTRY& e)
{
    std::vector<std::string_view> fields;
    size_t nStart = 0;
    for (;;) {
        const size_t nTab = line.find('\t', nStart);
        fields.push_back(line.substr(nStart, nTab == std::string_view::npos ? std::string_view::npos : nTab - nStart));
        if (nTab == std::string_view::npos)
            break;
        nStart = nTab + 1;
    }
    // Two columns, headword and meaning, stand for all eight with the rest
    // empty.
    static const std::string_view kEmpty;
    if (fields.size() == kShortFields)
        fields.resize(kFields, kEmpty);
    if (fields.size() != kFields)
        return "expected 8 fields (or 2: headword and meaning), found " + std::to_string(fields.size());
    TSV_ENTRY r;
    std::string* const texts[] = {&r.headword, &r.meaning, &r.phonetic, &r.keyword, &r.kana, &r.idkey, &r.no};
    static const char* const kNames[] = {"headword", "meaning", "phonetic", "keyword", "kana", "idkey", "no"};
    static const size_t kMax[] = {kTsvMaxWord, kTsvMaxMeaning, kTsvMaxWord, kTsvMaxWord,
                                  kTsvMaxWord, kTsvMaxIdKey, kTsvMaxWord};
    for (size_t i = 0; i < kFields - 1; ++i) {
        if (!Unescape(fields[i], *texts[i]))
            return std::string(kNames[i]) + " has a backslash that is not \\\\, \\t, \\n or \\r";
        if (fields[i].find('\r') != std::string_view::npos)
            return std::string(kNames[i]) + " has a CR (written \\r)";
        if (std::string why = CheckText(kNames[i], *texts[i], kMax[i]); !why.empty())
            return why;
    }
    if (r.headword.empty())
        return "headword is empty";
    // An empty level is level 0.
    if (!fields[7].empty() && !ParseLevel(fields[7], r.level))
        return "level is not a decimal number";
    e = r;
    return std::string();
}

std::string FormatTsvLine(const TSV_ENTRY& e)
{
    // For headword cat, keyword cat is written as an empty column and keyword cats is written out.
    const std::string keyword = e.keyword == e.headword ? std::string() : e.keyword;
    return EscapeTsv(e.headword) + '\t' + EscapeTsv(e.meaning) + '\t' + EscapeTsv(e.phonetic) + '\t' +
           EscapeTsv(keyword) + '\t' + EscapeTsv(e.kana) + '\t' + EscapeTsv(e.idkey) + '\t' +
           EscapeTsv(e.no) + '\t' + std::to_string(e.level) + '\n';
}
