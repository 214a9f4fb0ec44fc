// PlainTextHtml.cpp -- plain text and script-free markup as entry HTML.
// An address starts where "http:", "https:" or "file:" begins (outside an
// address) and ends before the first character that is not ASCII, a control
// character, a space, "<" or ">"; one still open at the end is closed. In
// markup, tags and character references are copied whole and addresses are
// only looked for in the text between tags, so an attribute value is never
// cut by a <URL> tag.
#include "text/PlainTextHtml.h"

#include "text/HtmlEscape.h"

namespace {
constexpr std::u16string_view kUrlOpen = u"<URL>";
constexpr std::u16string_view kUrlClose = u"</URL>";
constexpr std::u16string_view kLineBreak = u"<br/>";

bool StartsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool StartsAddress(std::u16string_view s)
{
    return StartsWith(s, u"http:") || StartsWith(s, u"https:") || StartsWith(s, u"file:");
}

bool EndsAddress(char16_t c)
{
    return c >= 0x80 || c <= 0x20 || c == 0x7F || c == u'<' || c == u'>';
}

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
    bool bInAddress = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (bInAddress && EndsAddress(c)) {
            out += kUrlClose;
            bInAddress = false;
        }
        if (!bInAddress && StartsAddress(text.substr(i))) {
            out += kUrlOpen;
            bInAddress = true;
        }
        PutChar(out, c, bLineBreaks);
    }
    if (bInAddress)
        out += kUrlClose;
}

void AppendSafeMarkupHtml(std::u16string& out, std::u16string_view s)
{
    bool bInAddress = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (bInAddress && EndsAddress(c)) {
            out += kUrlClose;
            bInAddress = false;
        }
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
        if (!bInAddress && StartsAddress(s.substr(i))) {
            out += kUrlOpen;
            bInAddress = true;
        }
        out += c;
    }
    if (bInAddress)
        out += kUrlClose;
}
