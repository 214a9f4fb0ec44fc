// PlainTextHtml.cpp -- plain text and script-free markup as entry HTML. In
// markup, tags and character references are copied whole (a '>' inside a
// quoted attribute value does not end its tag).
#include "text/PlainTextHtml.h"

#include "text/HtmlEscape.h"

namespace {
constexpr std::u16string_view kLineBreak = u"<br/>";

// Appends one character of text, escaped; CR and LF by bLineBreaks.
void PutChar(std::u16string& out, char16_t c, bool bLineBreaks)
{
    if (const char* szRef = HtmlReference(c)) {
        for (; *szRef; ++szRef)
            out += char16_t(*szRef);
        return;
    }
    switch (c) {
    case u'\r':
        if (bLineBreaks) {
            out += kLineBreak;
            out += c;
        }
        break;
    case u'\n':
        // A line end of LF alone breaks the line too; CR LF did at the CR.
        if (bLineBreaks) {
            if (out.empty() || out.back() != u'\r')
                out += kLineBreak;
            out += c;
        }
        break;
    default:
        out += c;
        break;
    }
}

// One past the '>' that ends the tag at nPos ('>' inside quotes does not),
// or the end of s.
size_t TagEnd(std::u16string_view s, size_t nPos)
{
    char16_t quote = 0;
    for (size_t i = nPos + 1; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote)
                quote = 0;
        } else if (s[i] == u'"' || s[i] == u'\'') {
            quote = s[i];
        } else if (s[i] == u'>') {
            return i + 1;
        }
    }
    return s.size();
}

}  // namespace

void AppendPlainTextHtml(std::u16string& out, std::u16string_view text, bool bLineBreaks)
{
    for (const char16_t c : text)
        PutChar(out, c, bLineBreaks);
}

void AppendSafeMarkupHtml(std::u16string& out, std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'<') {
            // The sanitizer wrote the tag back whole; copy it to its '>'.
            const size_t nStop = TagEnd(s, i);
            for (size_t j = i; j < nStop; ++j)
                if (s[j] != u'\r' && s[j] != u'\n')
                    out += s[j];
            i = nStop - 1;
            continue;
        }
        out += c;
    }
}
