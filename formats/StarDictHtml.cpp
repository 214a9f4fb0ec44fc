// StarDictHtml.cpp -- removing script from record HTML.
// The text is split into text runs, comments and tags. A tag is '<', an
// optional '/', a name starting with a letter, attributes, and '>' (quotes
// in attribute values may hold '>'). Each attribute is name, optionally
// '=' and a value that is quoted or runs to a blank or '>'. An attribute is
// dropped when its name begins with "on" (event handler), it is srcdoc
// (a whole document in an attribute), or its value,
// with character references decoded and blanks and control characters
// removed as browsers do before reading an address, begins with
// "javascript:" or "vbscript:" (case ignored). A <script> element is dropped
// with everything up to its </script>, and comments are dropped. Kept tags are written back with
// their kept attributes as they stood, each after one space: each tag one
// piece (kHtmlTag), the text between them runs (kHtmlRun).
#include "formats/StarDictHtml.h"

#include <cstdint>
#include <string>

namespace {

inline char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

inline bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i])
            return false;
    return true;
}

// The value as a browser reads an address from it: character references
// decoded (numeric ones, &colon; &tab; &newline;), blanks and control
// characters dropped, lower case; at most 16 characters are needed.
std::string AddressHead(std::string_view v)
{
    std::string out;
    for (size_t i = 0; i < v.size() && out.size() < 16;) {
        uint32_t c = static_cast<unsigned char>(v[i]);
        size_t nUsed = 1;
        if (c == '&') {
            size_t j = i + 1;
            if (j < v.size() && v[j] == '#') {
                ++j;
                const bool bHex = j < v.size() && (v[j] == 'x' || v[j] == 'X');
                j += bHex ? 1 : 0;
                uint32_t n = 0;
                const size_t nStart = j;
                for (; j < v.size() && j - nStart < 8; ++j) {
                    const char d = Lower(v[j]);
                    if (d >= '0' && d <= '9')
                        n = n * (bHex ? 16 : 10) + uint32_t(d - '0');
                    else if (bHex && d >= 'a' && d <= 'f')
                        n = n * 16 + uint32_t(d - 'a' + 10);
                    else
                        break;
                }
                if (j > nStart) {
                    c = n;
                    nUsed = j - i + (j < v.size() && v[j] == ';' ? 1 : 0);
                }
            } else if (StartsNoCase(v.substr(i), "&colon;")) {
                c = ':', nUsed = 7;
            } else if (StartsNoCase(v.substr(i), "&tab;")) {
                c = '\t', nUsed = 5;
            } else if (StartsNoCase(v.substr(i), "&newline;")) {
                c = '\n', nUsed = 9;
            }
        }
        i += nUsed;
        if (c <= 0x20 || c == 0x7F)
            continue;
        out.push_back(c < 0x80 ? Lower(char(c)) : '?');
    }
    return out;
}

// End of the tag starting at '<' at nPos (index of its '>'), or npos.
size_t TagEnd(std::string_view s, size_t nPos)
{
    char quote = 0;
    for (size_t i = nPos + 1; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote)
                quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (s[i] == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Writes the tag body (between '<' and '>') without unsafe attributes.
void PutTag(std::string_view body, CRecordPieces& out)
{
    size_t i = 0;
    while (i < body.size() && !IsBlank(body[i]) && body[i] != '/')
        ++i;
    if (i == 0 && !body.empty() && body[0] == '/')  // an end tag: "/name"
        for (i = 1; i < body.size() && !IsBlank(body[i]); ++i) {}
    std::string tag = "<";
    tag.append(body.substr(0, i));
    while (i < body.size()) {
        while (i < body.size() && IsBlank(body[i]))
            ++i;
        if (i >= body.size())
            break;
        if (body[i] == '/') {
            tag.push_back('/');
            ++i;
            continue;
        }
        const size_t nStart = i;
        while (i < body.size() && !IsBlank(body[i]) && body[i] != '=' && body[i] != '/')
            ++i;
        const std::string_view name = body.substr(nStart, i - nStart);
        size_t j = i;
        while (j < body.size() && IsBlank(body[j]))
            ++j;
        std::string_view value;
        if (j < body.size() && body[j] == '=') {
            ++j;
            while (j < body.size() && IsBlank(body[j]))
                ++j;
            size_t nValueStart = j;
            if (j < body.size() && (body[j] == '"' || body[j] == '\'')) {
                const char q = body[j];
                nValueStart = ++j;
                while (j < body.size() && body[j] != q)
                    ++j;
                value = body.substr(nValueStart, j - nValueStart);
                j += j < body.size() ? 1 : 0;
            } else {
                while (j < body.size() && !IsBlank(body[j]))
                    ++j;
                value = body.substr(nValueStart, j - nValueStart);
            }
            i = j;
        }
        if (name.empty()) {
            ++i;  // a stray character such as '=' alone
            continue;
        }
        if (StartsNoCase(name, "on") || StartsNoCase(name, "srcdoc") || IsScriptAddress(value))
            continue;
        tag.push_back(' ');
        tag.append(body.substr(nStart, i - nStart));
    }
    tag.push_back('>');
    out.Add(PIECE::kHtmlTag, 0, tag);
}

}  // namespace

bool IsScriptAddress(std::string_view value)
{
    const std::string head = AddressHead(value);
    return head.rfind("javascript:", 0) == 0 || head.rfind("vbscript:", 0) == 0;
}

void PutSafeHtml(std::string_view s, CRecordPieces& out)
{
    size_t nRun = 0;
    size_t i = 0;
    while (i < s.size() && !out.Full()) {
        if (s[i] != '<' || i + 1 >= s.size() || !(IsAlpha(s[i + 1]) || s[i + 1] == '/' || s[i + 1] == '!')) {
            ++i;
            continue;
        }
        out.Add(PIECE::kHtmlRun, 0, s.substr(nRun, i - nRun));
        if (s.substr(i, 4) == "<!--") {
            // Comments show nothing; dropped, since "<!-->" forms differ
            // between parsers and could hide a tag.
            const size_t nEnd = s.find("-->", i + 4);
            i = nRun = nEnd == std::string_view::npos ? s.size() : nEnd + 3;
            continue;
        }
        const size_t nEnd = TagEnd(s, i);
        if (nEnd == std::string_view::npos) {
            i = nRun = s.size();  // a tag never closed: dropped
            break;
        }
        const std::string_view body = s.substr(i + 1, nEnd - i - 1);
        if (StartsNoCase(body, "script") && (body.size() == 6 || IsBlank(body[6]) || body[6] == '/')) {
            // Skip to the end of the element (or of the text).
            size_t k = nEnd + 1;
            for (;; ++k) {
                k = s.find('<', k);
                if (k == std::string_view::npos || StartsNoCase(s.substr(k), "</script")) {
                    break;
                }
            }
            const size_t nClose = k == std::string_view::npos ? std::string_view::npos : s.find('>', k);
            i = nRun = nClose == std::string_view::npos ? s.size() : nClose + 1;
            continue;
        }
        PutTag(body, out);
        i = nRun = nEnd + 1;
    }
    out.Add(PIECE::kHtmlRun, 0, s.substr(nRun, s.size() - nRun));
}
