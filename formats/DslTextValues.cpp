// DslTextValues.cpp -- checking the values of DSL tags. A
// value that could carry markup or script into the page (a colour, a link
// address) is accepted only in the plain forms listed in the header.
#include "formats/DslTextValues.h"

#include <algorithm>

#include "text/AsciiCase.h"

std::u16string DslLower(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        c = ToLowerAscii(c);
    return out;
}

bool DslEndsNoCase(std::u16string_view s, std::u16string_view suffix)
{
    return s.size() >= suffix.size() && DslLower(s.substr(s.size() - suffix.size())) == suffix;
}

static bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (ToLowerAscii(c) >= u'a' && ToLowerAscii(c) <= u'f'); }
static bool IsLetter(char16_t c) { return ToLowerAscii(c) >= u'a' && ToLowerAscii(c) <= u'z'; }

// The colour of a [c …] tag as it may stand in an attribute, or empty.
std::u16string DslColour(std::u16string_view v)
{
    while (!v.empty() && v.front() == u' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == u' ')
        v.remove_suffix(1);
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.substr(1, v.size() - 2);
    if (v.empty() || v.size() > 32)
        return u"";
    if (v[0] == u'#') {
        const size_t n = v.size() - 1;
        if ((n == 3 || n == 6) && std::all_of(v.begin() + 1, v.end(), IsHex))
            return std::u16string(v);
        return u"";
    }
    return std::all_of(v.begin(), v.end(), IsLetter) ? std::u16string(v) : u"";
}

// The value of name="…" in a tag's arguments, or empty.
std::u16string DslAttrValue(std::u16string_view args, std::u16string_view name)
{
    const std::u16string low = DslLower(args);
    size_t p = low.find(name);
    if (p == std::u16string::npos)
        return u"";
    p += name.size();
    while (p < args.size() && args[p] == u' ')
        ++p;
    if (p >= args.size() || args[p] != u'=')
        return u"";
    ++p;
    while (p < args.size() && args[p] == u' ')
        ++p;
    if (p < args.size() && args[p] == u'"') {
        const size_t e = args.find(u'"', p + 1);
        return std::u16string(args.substr(p + 1, (e == std::u16string_view::npos ? args.size() : e) - p - 1));
    }
    const size_t e = args.find(u' ', p);
    return std::u16string(args.substr(p, (e == std::u16string_view::npos ? args.size() : e) - p));
}

// Plain text of a word taken from between tags: markup, braces and
// comments dropped, escapes resolved.
std::u16string DslPlainWord(std::u16string_view s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (c == u'[') {
            const size_t e = s.find(u']', i);
            if (e == std::u16string_view::npos)
                break;
            i = e;
        } else if (c == u'{' || c == u'}') {
            continue;
        } else if (c == u'\r' || c == u'\n' || c == u'\t') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out.size() > kDslMaxName ? out.substr(0, kDslMaxName) : out;
}

// An address a link may carry, or empty.
std::u16string DslUrlTarget(std::u16string_view s)
{
    std::u16string u(s);
    while (!u.empty() && u.front() == u' ')
        u.erase(0, 1);
    while (!u.empty() && u.back() == u' ')
        u.pop_back();
    if (u.empty())
        return u"";
    const std::u16string low = DslLower(u);
    const size_t colon = low.find(u':');
    const size_t slash = low.find(u'/');
    if (colon != std::u16string::npos && colon > 0 && (slash == std::u16string::npos || colon < slash) &&
        std::all_of(low.begin(), low.begin() + colon, IsLetter)) {
        const std::u16string scheme = low.substr(0, colon);
        if (scheme != u"http" && scheme != u"https" && scheme != u"ftp" && scheme != u"mailto")
            return u"";
        return u;
    }
    return u"http://" + u;
}
