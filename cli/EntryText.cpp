// EntryText.cpp -- HTML of entry pages to terminal text.
// The reduction knows the markup the page builder writes: <br/>, <div>,
// <p>, <hr/>, <table> rows and cells, <span class="head"> around headings,
// <img> for pictures and gaiji (told apart by the files they show),
// <script> and <style> whose content is no text. Anything else is dropped
// as a tag and keeps its content. Control characters, written or as
// entities, are dropped: the text goes to a terminal.
#include "EntryText.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "text/PathText.h"
#include "text/AsciiCase.h"

namespace {

// Control characters other than tab and line end, which a terminal would
// take as commands.
bool IsControl(uint32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

// c as UTF-8; NUL, a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendChar(std::string& out, uint32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    AppendUtf8(out, c);
}

// The entity at html[i] ('&'); appends its text and returns the position
// after it, or appends '&' and returns i + 1 when it is none.
size_t DecodeEntity(const std::string& html, size_t i, std::string& out)
{
    size_t semi = html.find(';', i);
    if (semi == std::string::npos || semi - i > 10) {
        out += '&';
        return i + 1;
    }
    std::string name = html.substr(i + 1, semi - i - 1);
    struct NAMED { const char* szName; uint32_t c; };
    static const NAMED kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'},
                                   {"apos", '\''}, {"nbsp", 0xA0}};
    for (const NAMED& n : kNamed) {
        if (name == n.szName) {
            AppendChar(out, n.c);
            return semi + 1;
        }
    }
    if (name.size() >= 2 && name[0] == '#') {
        bool bHex = name[1] == 'x' || name[1] == 'X';
        // At most 8 digits (the entity is 10 bytes at most): no overflow.
        std::string digits = name.substr(bHex ? 2 : 1);
        uint32_t v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, bHex ? 16 : 10);
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
            if (v == 0 || !IsControl(uint32_t(v)))
                AppendChar(out, uint32_t(v > 0x10FFFF ? 0xFFFD : v));
            return semi + 1;
        }
    }
    out += '&';
    return i + 1;
}

// Lower-case name of the tag whose text is t ("/div" for a closing tag).
std::string TagName(const std::string& t)
{
    std::string name;
    for (char c : t) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || (c == '/' && !name.empty()))
            break;
        name += ToLowerAscii(c);
    }
    return name;
}

// Value of attribute attr in the tag text t (quoted either way), or "".
std::string Attribute(const std::string& t, const std::string& attr)
{
    size_t p = 0;
    while ((p = t.find(attr + "=", p)) != std::string::npos) {
        if (p > 0 && t[p - 1] != ' ' && t[p - 1] != '\t') {
            ++p;
            continue;
        }
        size_t v = p + attr.size() + 1;
        if (v < t.size() && (t[v] == '"' || t[v] == '\'')) {
            size_t e = t.find(t[v], v + 1);
            return t.substr(v + 1, e == std::string::npos ? std::string::npos : e - v - 1);
        }
        size_t e = t.find_first_of(" \t>/", v);
        return t.substr(v, e == std::string::npos ? std::string::npos : e - v);
    }
    return "";
}

// The position after the end tag of element name (script, style) whose
// content starts at i; the end of html when it is not closed.
size_t SkipElement(const std::string& html, size_t i, const std::string& name)
{
    std::string close = "</" + name;
    for (size_t p = i; p + close.size() <= html.size(); ++p) {
        size_t k = 0;
        while (k < close.size() && ToLowerAscii(html[p + k]) == close[k])
            ++k;
        if (k == close.size()) {
            size_t end = html.find('>', p);
            return end == std::string::npos ? html.size() : end + 1;
        }
    }
    return html.size();
}

bool IsUpperHex(const std::string& s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return !s.empty();
}

bool IsDigits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

// The last nBack-th component of a "/"-separated path (0: the file name).
std::string PathComponent(const std::string& path, int nBack)
{
    size_t end = path.size();
    for (;;) {
        const size_t slash = end == 0 ? std::string::npos : path.rfind('/', end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (nBack-- == 0)
            return path.substr(start, end - start);
        if (slash == std::string::npos)
            return "";
        end = slash;
    }
}

// What a picture without alt text stands for, by the file it shows. The page
// builder draws a gaiji it has no character for as the book's glyph,
// "files/NNN/hXXXX.bmp" or "zXXXX.bmp" (NNN the dictionary's number), or
// as "Templates/XXXX.png" of an S-EBXA book; sounds and movies carry the
// icons "files/sound.png" and "files/movie.png".
std::string PictureText(const std::string& src)
{
    const std::string name = PathComponent(src, 0);
    const std::string parent = PathComponent(src, 1);
    if (name.size() == 9 && (name[0] == 'h' || name[0] == 'z') && IsUpperHex(name.substr(1, 4)) &&
        name.compare(5, 4, ".bmp") == 0 && parent.size() == 3 && IsDigits(parent) &&
        PathComponent(src, 2) == "files")
        return "[?]";
    if (name.size() == 8 && IsUpperHex(name.substr(0, 4)) && name.compare(4, 4, ".png") == 0 &&
        parent == "Templates")
        return "[?]";
    if (parent == "files" && name == "sound.png")
        return "[sound]";
    if (parent == "files" && name == "movie.png")
        return "[movie]";
    return "[picture]";
}

void NewLine(std::string& out)
{
    if (!out.empty() && out.back() != '\n')
        out += '\n';
}

}  // namespace

std::string HtmlToText(const std::string& html, bool bMarkHeadings)
{
    std::string out;
    std::vector<bool> spans;   // open spans: true for a heading
    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            std::string t = html.substr(i + 1, end - i - 1);
            std::string name = TagName(t);
            i = end + 1;
            if (name == "script" || name == "style") {
                i = SkipElement(html, i, name);
                continue;
            }
            if (name == "br") {
                out += '\n';
            } else if (name == "/p" || name == "p" || name == "div" || name == "/div" ||
                name == "tr" || name == "/table" || name == "li") {
                NewLine(out);
            } else if (name == "hr") {
                NewLine(out);
                out += "----\n";
            } else if (name == "td" || name == "th") {
                if (!out.empty() && out.back() != '\n')
                    out += '\t';
            } else if (name == "img") {
                std::string alt = Attribute(t, "alt");
                out += alt.empty() ? PictureText(Attribute(t, "src")) : alt;
            } else if (name == "span") {
                bool bHead = bMarkHeadings && Attribute(t, "class") == "head";
                spans.push_back(bHead);
                if (bHead) {
                    NewLine(out);
                    out += "## ";
                }
            } else if (name == "/span" && !spans.empty()) {
                if (spans.back())
                    out += '\n';
                spans.pop_back();
            }
            continue;
        }
        if (c == '&') {
            i = DecodeEntity(html, i, out);
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            // Line ends in the markup are layout; the tags carry the breaks.
            ++i;
            continue;
        }
        if (uint8_t(c) < 0x80 && IsControl(uint8_t(c))) {
            ++i;
            continue;
        }
        if (uint8_t(c) == 0xC2 && i + 1 < html.size() && IsControl(uint8_t(html[i + 1]))) {
            i += 2;   // U+0080-U+009F in UTF-8
            continue;
        }
        out += c;
        ++i;
    }
    std::string text;
    int nBlank = 0;
    size_t start = 0;
    while (start <= out.size()) {
        size_t nl = out.find('\n', start);
        std::string line = out.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty()) {
            ++nBlank;
        } else {
            if (!text.empty())
                text += nBlank > 0 ? "\n\n" : "\n";
            text += line;
            nBlank = 0;
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return text;
}
