// PDicText.cpp -- tagged entry text of PDIC records.
//
// PDIC translations carry a little HTML-like markup: b, i, u, s, font with a
// colour "#RRGGBB", big and small. Colours become <COL=BBGGRR> (blue, green,
// red, as the text renderer expects them). An address ends before the first
// character that is not printable ASCII, a space, ">" or "<" (a tag right
// after an address is not part of it, and the tags must not nest across
// </URL>).
#include "formats/PDicText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/CPDicReader.h"
#include "text/HtmlEscape.h"

namespace {

// Lays out PDIC entries as tagged text in a buffer of fixed size. PDicEntryText and PDicTextAt
// have the reader fill a PDIC_ENTRY, build a string with EntryLayout, whose texts go through
// AppendPDicText, and leave copying and termination to Deliver. PDicHeadwordText needs no layout
// and shortens a long headword instead of dropping it. PDicEntryText relies on the reader's
// position: ReadHit comes first, and ReadNext then steps on from there.
constexpr size_t kEntrySlack = 50;
constexpr std::u16string_view kCR = u"\r";

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// True when t at i begins with the ASCII word w, case ignored.
bool StartsWithNoCase(std::u16string_view t, size_t i, std::string_view w)
{
    // Needs i <= t.size(), as the unsigned subtraction would wrap otherwise. Only t is lowered, so
    // w must be given in lower case.
    if (t.size() - i < w.size())
        return false;
    for (size_t k = 0; k < w.size(); ++k)
        if (Lower(t[i + k]) != char16_t(w[k]))
            return false;
    return true;
}

bool StartsUrl(std::u16string_view t, size_t i)
{
    return StartsWithNoCase(t, i, "http:") || StartsWithNoCase(t, i, "https:") || StartsWithNoCase(t, i, "file:");
}

bool EndsUrl(char16_t c)
{
    return c >= 0x80 || c < 0x20 || c == 0x7F || c == u' ' || c == u'>' || c == u'<';
}

bool IsAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = Lower(c);
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The colour of a font tag's attributes as <COL=BBGGRR>.
std::u16string FontColour(std::u16string_view tag)
{
    // Stays black, <COL=000000>, when no usable colour is found, so that the later </COL> still
    // has a partner.
    unsigned r = 0, g = 0, b = 0;
    for (size_t i = 0; i < tag.size(); ++i) {
        if (!StartsWithNoCase(tag, i, "color"))
            continue;
        size_t p = i + 5;
        while (p < tag.size() && tag[p] == u' ')
            ++p;
        if (p >= tag.size() || tag[p] != u'=')
            continue;
        ++p;
        while (p < tag.size() && tag[p] == u' ')
            ++p;
        if (p < tag.size() && (tag[p] == u'"' || tag[p] == u'\''))
            ++p;
        // Seven units are "#" and six digits; p never exceeds tag.size() here, so the subtraction
        // cannot wrap. A malformed value resumes the search for a later "color".
        if (tag.size() - p < 7 || tag[p] != u'#')
            continue;
        int v[6];
        bool bOk = true;
        // Once a digit fails, the && skips the remaining ones and leaves their v unset; v is read
        // only when all six are valid.
        for (int k = 0; k < 6; ++k)
            bOk = bOk && (v[k] = HexValue(tag[p + 1 + k])) >= 0;
        if (!bOk)
            continue;
        r = unsigned(v[0] * 16 + v[1]);
        g = unsigned(v[2] * 16 + v[3]);
        b = unsigned(v[4] * 16 + v[5]);
        break;
    }
    char buf[16];
    // The bytes are written in reverse: "#FF8000" gives r=255, g=128, b=0 and so <COL=0080FF>.
    std::snprintf(buf, sizeof(buf), "<COL=%02X%02X%02X>", b, g, r);
    return std::u16string(buf, buf + std::strlen(buf));
}

// The markup tag at t[i] (a "<"): appends its tagged form and returns the
// units it covers, or 0 when it is not one of PDIC's tags.
size_t MarkupTag(std::u16string_view t, size_t i, std::u16string* pOut)
{
    struct SIMPLE
    {
        const char* szTag;
        const char16_t* szOut;
    };
    // These match only without attributes or inner blanks. The empty output for big drops the tag
    // but still returns its length, so it does not show up as "&lt;big>".
    static const SIMPLE kSimple[] = {
        {"<b>", u"<B>"},   {"</b>", u"</B>"},   {"<i>", u"<I>"},         {"</i>", u"</I>"},
        {"<u>", u"<U>"},   {"</u>", u"</U>"},   {"<s>", u"<S>"},         {"</s>", u"</S>"},
        {"<big>", u""},    {"</big>", u""},     {"<small>", u"<SUB>"},   {"</small>", u"</SUB>"},
    };
    for (const SIMPLE& s : kSimple) {
        if (StartsWithNoCase(t, i, s.szTag)) {
            pOut->append(s.szOut);
            return std::strlen(s.szTag);
        }
    }
    const bool bOpen = StartsWithNoCase(t, i, "<font");
    const bool bClose = !bOpen && StartsWithNoCase(t, i, "</font");
    if (!bOpen && !bClose)
        return 0;
    const size_t nName = bOpen ? 5 : 6;
    // A letter or digit here means a longer name, such as "<fontx>", which is not a font tag.
    if (i + nName < t.size() && IsAlnum(t[i + nName]))
        return 0;
    const size_t nEnd = t.find(u'>', i);
    // An unclosed tag returns before anything is appended, so the caller can write its "<" as
    // text.
    if (nEnd == std::u16string_view::npos)
        return 0;
    if (bOpen)
        pOut->append(FontColour(t.substr(i, nEnd - i)));
    else
        pOut->append(u"</COL>");
    return nEnd - i + 1;
}

std::u16string Tagged(std::u16string_view text, bool bMarkup)
{
    std::u16string s;
    AppendPDicText(&s, text, bMarkup);
    return s;
}

// One entry laid out as tagged text.
std::u16string EntryLayout(const CPDicReader& reader, const PDIC_ENTRY& e, bool bPhonetic)
{
    std::u16string_view head = e.head;
    if (reader.MajorVersion() >= 6) {
        const size_t nTab = head.find(u'\t');
        if (nTab != std::u16string_view::npos)
            head.remove_prefix(nTab + 1);
    }
    std::u16string s;
    if (!head.empty()) {
        s += u"<INDENT=01><HEAD>";
        s += Tagged(head, false);
        s += u"</HEAD>";
        s += kCR;
    }
    // Written even when the headword is empty, so the body keeps its own indent.
    s += u"<INDENT=02>";
    if (bPhonetic && !e.pron.empty()) {
        s += u"/<PHO>";
        s += Tagged(e.pron, false);
        s += u"</PHO>/";
        s += kCR;
        s += u"<BR>";
    }
    for (const std::u16string* pText : {&e.trans, &e.example}) {
        if (pText->empty())
            continue;
        s += Tagged(*pText, true);
        s += kCR;
        s += u"<BR>";
    }
    if (e.nLevel > 0) {
        s += u"【レベル】";
        const std::string level = std::to_string(e.nLevel);
        s.append(level.begin(), level.end());
        s += kCR;
        s += u"<BR>";
    }
    return s;
}

size_t Deliver(const std::u16string& s, char16_t* pOut, size_t nCap)
{
    // Even an empty result writes the terminator, unless there is no buffer or no room for one.
    if (!pOut || nCap == 0)
        return 0;
    const size_t n = std::min(s.size(), nCap - 1);
    std::copy(s.begin(), s.begin() + n, pOut);
    pOut[n] = 0;
    return n;
}

size_t EntryFootprint(const PDIC_ENTRY& e)
{
    // Counts the source units before conversion. Entities and tags can make the layout longer than
    // this, so callers also check the finished piece.
    return e.head.size() + e.trans.size() + e.example.size() + e.pron.size() + kEntrySlack;
}

}  // namespace

void AppendPDicText(std::u16string* pOut, std::u16string_view t, bool bMarkup)
{
    bool bUrl = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        // The address is closed before c is handled, so a tag or entity made from c lands after
        // </URL>. The start test below then runs on the same character.
        if (bUrl && EndsUrl(c)) {
            pOut->append(u"</URL>");
            bUrl = false;
        }
        if (!bUrl && StartsUrl(t, i)) {
            pOut->append(u"<URL>");
            bUrl = true;
        }
        switch (c) {
        case u'&':
        case u'>':
            for (const char* szRef = HtmlReference(c); *szRef; ++szRef)
                pOut->push_back(char16_t(*szRef));
            break;
        case u'\t': pOut->push_back(u' '); break;
        case u'<': {
            const size_t nTag = bMarkup ? MarkupTag(t, i, pOut) : 0;
            if (nTag == 0)
                pOut->append(u"&lt;");
            else
                i += nTag - 1;
            break;
        }
        default: pOut->push_back(c); break;
        }
    }
    if (bUrl)
        pOut->append(u"</URL>");
}

size_t PDicEntryText(CPDicReader& reader, const PDIC_HIT& hit, char16_t* pOut, size_t nCap,
                     const PDIC_TEXT_OPTIONS& options)
{
    std::u16string text;
    PDIC_ENTRY e;
    if (nCap > 0 && reader.ReadHit(hit, &e, options.pPhonetic) == 0) {
        for (size_t n = 0;; ++n) {
            const size_t nNeed = text.size() + EntryFootprint(e);
            // The soft limit spares the first entry, so a long hit is still shown. With 100 units
            // so far and an entry of 30, nNeed is 180 and an nCap of 179 ends the loop.
            if (nNeed > nCap || (n > 0 && options.nSoftLimit > 0 && nNeed > options.nSoftLimit))
                break;
            const std::u16string piece = EntryLayout(reader, e, options.bPhonetic);
            // Text never exceeds nCap - 1 units, so this cannot wrap. A piece that is too long
            // ends the loop; shorter entries after it are not tried.
            if (nCap - 1 - text.size() < piece.size())
                break;
            text += piece;
            // Tested after the append, so a stop flag that is already set still lets the first
            // entry through.
            if (options.bOneEntry || (options.pStop && options.pStop->load()))
                break;
            if (reader.ReadNext(&e, options.pPhonetic) != 0)
                break;
        }
    }
    return Deliver(text, pOut, nCap);
}

size_t PDicTextAt(CPDicReader& reader, uint32_t nIndex, uint32_t nPos, char16_t* pOut, size_t nCap,
                  const PDIC_TEXT_OPTIONS& options)
{
    std::u16string text;
    PDIC_ENTRY e;
    // A failed read or an entry that is too large leaves text empty, and Deliver then writes just
    // the terminator.
    if (nCap > 0 && reader.ReadAt(nIndex, nPos, &e, options.pPhonetic) == 0 && EntryFootprint(e) <= nCap) {
        const std::u16string piece = EntryLayout(reader, e, options.bPhonetic);
        if (piece.size() < nCap)
            text = piece;
    }
    return Deliver(text, pOut, nCap);
}

size_t PDicHeadwordText(const CPDicReader& reader, const PDIC_HIT& hit, const uint8_t* pPool, size_t nPool,
                        char16_t* pOut, size_t nCap)
{
    std::u16string s = reader.HitHeadword(hit, pPool, nPool);
    if (nCap > 0 && s.size() > nCap - 1) {
        // Trimmed before Deliver, whose plain cut could split a pair. With nCap 10 and 12 units n
        // is 9; if s[8] is a high surrogate, n becomes 8.
        size_t n = nCap - 1;
        if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF)
            --n;
        s.resize(n);
    }
    return Deliver(s, pOut, nCap);
}
