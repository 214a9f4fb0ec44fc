// FormatTextHtml.cpp -- tagged UTF-16 entry text to HTML. A tag runs from
// "<" to the first ">" within kMaxTag units; the formats write their own
// "<" and "&" as entities, so what remains between "<" and ">" is one of the
// tags listed in the header, matched with case ignored.
#include "html/FormatTextHtml.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "html/TagLexer.h"
#include "reader/TaggedText.h"
#include "text/HtmlEscape.h"

namespace {

constexpr size_t kMaxTag = 32;
constexpr size_t kMaxEntity = 8;
constexpr int kMaxIndent = 2;
// Room kept for the end tags written at the end.
constexpr size_t kCloseReserve = 256;
// Most elements open at once; deeper ones are dropped, so the end tags
// always fit the reserve.
constexpr size_t kMaxOpen = 16;

char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool EqualsNoCase(std::u16string_view t, std::string_view w)
{
    if (t.size() != w.size())
        return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (Upper(t[i]) != Upper(char16_t(uint8_t(w[i]))))
            return false;
    return true;
}

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool StartsNoCase(std::u16string_view t, std::string_view w)
{
    return t.size() >= w.size() && EqualsNoCase(t.substr(0, w.size()), w);
}

int Hex(char16_t c)
{
    c = Upper(c);
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Elements that are copied as they are; the index is their open count slot.
struct SIMPLE_TAG
{
    TAG_KIND open;           // the tags in tagged text
    TAG_KIND close;
    const char* szHtml;      // element name written
};
constexpr std::array<SIMPLE_TAG, 6> kSimple = {{
    {kTagBold, kTagBoldEnd, "b"},
    {kTagItalic, kTagItalicEnd, "i"},
    {kTagUnderline, kTagUnderlineEnd, "u"},
    {kTagStrike, kTagStrikeEnd, "s"},
    {kTagSub, kTagSubEnd, "sub"},
    {kTagSup, kTagSupEnd, "sup"},
}};

class CFormatHtml
{
public:
    CFormatHtml(char16_t* pOut, size_t nCap) : m_pOut(pOut), m_nCap(nCap) {}

    void Run(std::u16string_view in)
    {
        size_t i = 0;
        while (i < in.size() && !m_bFull) {
            const char16_t c = in[i];
            if (c == u'\r' || c == u'\n') {
                Put("<BR>");
                i += (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ? 2 : 1;
            } else if (c == u'<') {
                const size_t nEnd = in.find(u'>', i + 1);
                if (nEnd == std::u16string_view::npos || nEnd - i > kMaxTag || nEnd == i + 1 ||
                    !(IsLetter(in[i + 1]) || in[i + 1] == u'/')) {
                    Put(HtmlReference(c));
                    ++i;
                } else {
                    Tag(in.substr(i, nEnd - i + 1));
                    i = nEnd + 1;
                }
            } else if (c == u'&') {
                const size_t n = EntityLength(in.substr(i));
                if (n > 0)
                    PutUnits(in.substr(i, n));
                else
                    Put(HtmlReference(c));
                i += n > 0 ? n : 1;
            } else if (c == u'>') {
                Put(HtmlReference(c));
                ++i;
            } else {
                // A run of plain text up to the next special unit.
                size_t j = i;
                while (j < in.size() && in[j] != u'<' && in[j] != u'&' && in[j] != u'>' && in[j] != u'\r' &&
                       in[j] != u'\n')
                    ++j;
                PutUnits(in.substr(i, j - i));
                i = j;
            }
        }
        Finish();
    }

    size_t Length() const { return m_nLen; }

private:
    static size_t EntityLength(std::u16string_view t)
    {
        for (std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;"})
            if (StartsNoCase(t, e))
                return e.size();
        // Numeric references: &#digits; or &#xhex;
        if (t.size() >= 4 && t[1] == u'#') {
            size_t k = 2;
            const bool bHex = t[k] == u'x' || t[k] == u'X';
            if (bHex)
                ++k;
            const size_t nFirst = k;
            while (k < t.size() && k < kMaxEntity + 2 && (bHex ? Hex(t[k]) >= 0 : (t[k] >= u'0' && t[k] <= u'9')))
                ++k;
            if (k > nFirst && k < t.size() && t[k] == u';')
                return k + 1;
        }
        return 0;
    }

    // Element kinds on the stack of open elements.
    enum : int
    {
        kDiv = 100,
        kHead = 101,
        kCol = 102,
    };

    // A whole tag, "<" to ">".
    void Tag(std::u16string_view tag)
    {
        const TAG_TOKEN t = LexTag(tag.data(), tag.size());
        switch (t.kind) {
        case kTagIndent:
            // A level that cannot be read is the outermost one.
            Indent(std::clamp(t.bFields ? t.number : 0, 1, kMaxIndent));
            break;
        case kTagHead:
            if (!IsOpen(kHead))
                Open(kHead, tagged::kHeadHtml);
            break;
        case kTagHeadEnd:
            CloseTo(kHead);
            break;
        case kTagCol:
            if (t.bFields) {
                char s[48];
                std::snprintf(s, sizeof s, "<span style=\"color:#%02X%02X%02X;\">", unsigned(t.col[2]),
                              unsigned(t.col[1]), unsigned(t.col[0]));
                Open(kCol, s);
            }
            break;
        case kTagColEnd:
            CloseTo(kCol);
            break;
        case kTagBr:
            Put("<BR>");
            break;
        default:
            for (size_t k = 0; k < kSimple.size(); ++k) {
                if (t.kind == kSimple[k].open)
                    Open(int(k), std::string("<") + kSimple[k].szHtml + ">");
                else if (t.kind == kSimple[k].close)
                    CloseTo(int(k));
                else
                    continue;
                return;
            }
            // <URL>, <PHO>, their ends and anything else: no markup.
            break;
        }
    }

    void Indent(int level)
    {
        // The heading does not straddle a division.
        CloseTo(kHead);
        if (level > 1 && !IsOpen(kDiv)) {
            char s[24];
            std::snprintf(s, sizeof s, "<div class=\"i%d\">", level);
            Open(kDiv, s);
        } else if (level == 1) {
            CloseTo(kDiv);
        }
    }

    // The end tag of element kind nKind.
    static std::string EndTag(int nKind)
    {
        switch (nKind) {
        case kDiv: return "</div>";
        case kHead: return tagged::kHeadHtmlEnd;
        case kCol: return "</span>";
        default: return std::string("</") + kSimple[size_t(nKind)].szHtml + ">";
        }
    }

    bool IsOpen(int nKind) const
    {
        return std::find(m_open.begin(), m_open.end(), nKind) != m_open.end();
    }

    // Opens an element unless too many are open already.
    void Open(int nKind, const std::string& tag)
    {
        if (m_open.size() < kMaxOpen && Put(tag))
            m_open.push_back(nKind);
    }

    // Closes the innermost open element of kind nKind and every element
    // opened inside it; nothing when none is open.
    void CloseTo(int nKind)
    {
        if (!IsOpen(nKind))
            return;
        while (!m_open.empty()) {
            const int k = m_open.back();
            if (!Put(EndTag(k)))
                return;
            m_open.pop_back();
            if (k == nKind)
                return;
        }
    }

    // The end tags of what is still open, in the room kept for them.
    void Finish()
    {
        m_bFinishing = true;
        while (!m_open.empty()) {
            Put(EndTag(m_open.back()));
            m_open.pop_back();
        }
        if (m_nCap > 0)
            m_pOut[m_nLen] = 0;
    }

    // Room for n more units: the terminating 0 and, before the end, the
    // end tags. A piece that does not fit stops the conversion.
    bool Fits(size_t n)
    {
        const size_t nReserve = 1 + (m_bFinishing ? 0 : kCloseReserve);
        if ((m_bFull && !m_bFinishing) || m_nCap < nReserve || m_nCap - nReserve - m_nLen < n) {
            if (!m_bFinishing)
                m_bFull = true;
            return false;
        }
        return true;
    }

    bool Put(std::string_view s)
    {
        if (!Fits(s.size()))
            return false;
        for (char c : s)
            m_pOut[m_nLen++] = char16_t(c);
        return true;
    }

    bool PutUnits(std::u16string_view s)
    {
        if (!Fits(s.size()))
            return false;
        std::copy(s.begin(), s.end(), m_pOut + m_nLen);
        m_nLen += s.size();
        return true;
    }

    char16_t* m_pOut;
    size_t m_nCap;
    size_t m_nLen = 0;
    bool m_bFull = false;
    bool m_bFinishing = false;
    std::vector<int> m_open;    // kinds of the open elements, innermost last
};

}  // namespace

size_t FormatTextToHtml(const char16_t* pIn, size_t nIn, char16_t* pOut, size_t nCap)
{
    if (!pOut || nCap < 1)
        return 0;
    size_t n = 0;
    while (pIn && n < nIn && pIn[n])
        ++n;
    CFormatHtml html(pOut, nCap);
    html.Run(std::u16string_view(pIn ? pIn : u"", n));
    return html.Length();
}
