// DictdHtml.cpp -- dictd entry text to HTML. A reference may run over a
// line end in WordNet and GCIDE ("{Ionornis\n   Martinica}"): its words
// are joined by one space for the link's target, and the text itself keeps
// its line end and indentation.
#include "formats/DictdHtml.h"

namespace {

void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': break;
        case '\n': out += "<br>"; break;
        default: out += c; break;
        }
    }
}

// The word a reference looks up: its blanks and line ends as one space.
std::string Target(std::string_view ref)
{
    std::string word;
    bool bBlank = false;
    for (char c : ref) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            bBlank = !word.empty();
            continue;
        }
        if (bBlank)
            word += ' ';
        bBlank = false;
        word += c;
    }
    return word;
}

// Percent-encoding of an address part: everything but unreserved ASCII.
std::string PercentEncoded(std::string_view word)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : word) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Length of the reference at body[i] ('{'), or 0 when there is none.
size_t RefLength(std::string_view body, size_t i)
{
    size_t nLines = 0;
    for (size_t k = i + 1; k < body.size() && k - i <= kMaxDictdRef + 1; ++k) {
        const char c = body[k];
        if (c == '{')
            return 0;
        if (c == '\n' && ++nLines > 1)
            return 0;
        if (c == '}')
            return k - i > 1 && !Target(body.substr(i + 1, k - i - 1)).empty() ? k - i + 1 : 0;
    }
    return 0;
}

}  // namespace

std::string DictdBodyToHtml(std::string_view body)
{
    std::string out = "<div class=\"dictd\" style=\"white-space:pre-wrap\">";
    out.reserve(body.size() + body.size() / 8 + 64);
    size_t nText = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '{')
            continue;
        const size_t n = RefLength(body, i);
        if (n == 0)
            continue;
        AppendEscaped(out, body.substr(nText, i + 1 - nText));
        const std::string_view ref = body.substr(i + 1, n - 2);
        out += "<a href=\"#" + PercentEncoded(Target(ref)) + "\">";
        AppendEscaped(out, ref);
        out += "</a>}";
        i += n - 1;
        nText = i + 1;
    }
    AppendEscaped(out, body.substr(nText));
    out += "</div>";
    return out;
}
