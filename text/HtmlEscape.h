// HtmlEscape.h -- the character references of HTML text and attribute
// values, for every place that puts outside text into a page or a tag:
// "&amp;", "&lt;", "&gt;" always, "&quot;" and "&#39;" where asked.
// Works on char (UTF-8 and 8-bit text, the bytes of a multi-byte character
// are never special) and char16_t.
#pragma once
#include <string>
#include <string_view>

// Which characters beyond & < > become references.
enum : unsigned
{
    kHtmlText = 0,          // & < >
    kHtmlQuote = 1,         // also "
    kHtmlApos = 2,          // also '
    kHtmlAttribute = kHtmlQuote | kHtmlApos,
};

// The reference that stands for c under the flags, or null when c stands
// for itself.
template <typename C>
constexpr const char* HtmlReference(C c, unsigned flags = kHtmlText)
{
    switch (c) {
    case C('&'): return "&amp;";
    case C('<'): return "&lt;";
    case C('>'): return "&gt;";
    case C('"'): return (flags & kHtmlQuote) ? "&quot;" : nullptr;
    case C('\''): return (flags & kHtmlApos) ? "&#39;" : nullptr;
    default: return nullptr;
    }
}

// Appends s to out with the references of HtmlReference.
template <typename C>
void AppendHtmlEscaped(std::basic_string<C>& out, std::basic_string_view<C> s, unsigned flags = kHtmlText)
{
    size_t nRun = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* szRef = HtmlReference(s[i], flags);
        if (!szRef)
            continue;
        out.append(s.substr(nRun, i - nRun));
        for (; *szRef; ++szRef)
            out.push_back(C(*szRef));
        nRun = i + 1;
    }
    out.append(s.substr(nRun));
}

// s with the references of HtmlReference.
template <typename C>
std::basic_string<C> HtmlEscaped(std::basic_string_view<C> s, unsigned flags = kHtmlText)
{
    std::basic_string<C> out;
    out.reserve(s.size());
    AppendHtmlEscaped(out, s, flags);
    return out;
}
inline std::string HtmlEscaped(const std::string& s, unsigned flags = kHtmlText)
{
    return HtmlEscaped(std::string_view(s), flags);
}
inline std::u16string HtmlEscaped(const std::u16string& s, unsigned flags = kHtmlText)
{
    return HtmlEscaped(std::u16string_view(s), flags);
}
