// CTagConverter.cpp -- the conversion loop of the page builder.
//
// Input: tagged entry text, 8-bit. Line breaks (CR, LF, or a pair of them)
// become "<br/>\n"; '<' starts a tag that runs to the first '>' within
// kMaxTagScan bytes; '&' starts an entity that runs to the first ';' within
// kMaxEntityScan bytes; everything else is a text run converted as Shift_JIS
// (or byte for byte in single-byte books). Tags and entities that match
// nothing write nothing. Every length is clamped to the bytes that remain,
// so a cut or garbled text never makes the loop read past its input.
//
// Links: "<LINK>" and "<MENU>" write an anchor whose callback holds the
// placeholder "XXXXXXXX:XXXX:ddd" (a 'd' for each digit of the dictionary
// number, at least three) and remember where it starts; the closing tag,
// which carries the target, patches page, offset and dictionary number
// into it. A hyperlink's address comes from the book: it keeps its quotes
// only as entities, and only web and mail addresses are kept.
#include "html/CTagConverter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "html/CGb2312Table.h"
#include "html/CHtmlWriter.h"
#include "html/CWebkit.h"
#include "html/TagFields.h"
#include "html/TagLexer.h"
#include "library/CColorTbl.h"
#include "reader/CEBMedia.h"
#include "reader/TaggedText.h"
#include "text/PathText.h"
#include "text/AsciiCase.h"
#include "text/CharBytes.h"
#include "text/HtmlEscape.h"

using namespace tagfields;

namespace {

constexpr char kLinkAnchor[] = "<a href=\"\" onclick=\"window.external.notify('jumpPage,";
// The placeholder of page and offset, then one 'd' per digit of the
// dictionary number (at least three).
constexpr char kLinkPlaceholder[] = "XXXXXXXX:XXXX:";
constexpr char kDictPlaceholder[] = "dddddddddd";
constexpr char kLinkAnchorEnd[] = "')\">";
// The end of a table of a Wikipedia book.
constexpr char kTableClose[] = "</td></tr>\n</table>\n";
// The character U+25A1 written for GB 2312 codes without a value.
constexpr unsigned kMissingGb2312 = 9633;
// Map areas of EB books without a size get this size, inside a picture of
// kMapWidth x kMapHeight.
constexpr int kAreaSize = 16;
constexpr int kMapWidth = 256;
constexpr int kMapHeight = 200;

// The dictionary number of a callback: three digits, more when it has more.
unsigned DictNumber(int nDictNo)
{
    return nDictNo > 0 ? unsigned(nDictNo) : 0u;
}

bool IsAreaLinkOnly(int nAreaKind)
{
    return nAreaKind == CWebkit::kAreaLinkOnly1 || nAreaKind == CWebkit::kAreaLinkOnly2;
}

// True when the n bytes at p begin with a web or mail address scheme.
bool IsWebAddress(const char* p, size_t n)
{
    static const char* const kSchemes[] = {"http://", "https://", "ftp://", "mailto:"};
    for (const char* szScheme : kSchemes) {
        const size_t k = std::strlen(szScheme);
        if (n < k)
            continue;
        if (StartsWithNoCaseAscii(std::string_view(p, n), std::string_view(szScheme, k)))
            return true;
    }
    return false;
}

// "<A href=\"address\">" with every quote of the address written as an
// entity, so that an address from the book stays inside its attribute, and
// with an empty address unless it is a web or mail address (a script
// address would run in the host's view when clicked). An anchor of any
// other shape, above all one cut before its end because its address is
// longer than a tag, gets an empty address: copied, it would leave its
// attribute open and the text after it would become its markup.
std::string HyperlinkTag(const char* p, size_t n)
{
    const size_t nHead = std::strlen(tagged::kHref);
    const size_t nTail = std::strlen(tagged::kHrefMid);
    std::string tag(tagged::kHref);
    if (n < nHead + nTail || !StartsWith(p, n, tagged::kHref) ||
        std::memcmp(p + n - nTail, tagged::kHrefMid, nTail) != 0)
        return tag + tagged::kHrefMid;
    if (!IsWebAddress(p + nHead, n - nHead - nTail))
        return tag + tagged::kHrefMid;
    for (size_t i = nHead; i < n - nTail; ++i) {
        if (p[i] == '"')
            tag += "&quot;";
        else if (p[i] == '\'')
            tag += "&#39;";
        else
            tag += p[i];
    }
    return tag + tagged::kHrefMid;
}

}  // namespace

CTagConverter::CTagConverter(CHtmlWriter& writer, const TAG_CONVERT& settings, uint8_t& bTableMode)
    : m_writer(writer), m_set(settings), m_media(writer, *settings.pBook, settings.pMedia), m_bTableMode(bTableMode)
{
}

int CTagConverter::Run(const char* pText, size_t n)
{
    size_t i = 0;
    while (pText != nullptr && i < n && pText[i] != 0 && !m_bStop) {
        const char c = pText[i];
        size_t nRest = n - i;
        if (c == '\r' || c == '\n') {
            m_writer.AppendBytes("<br/>\n");
            ++i;
            if (i < n && (pText[i] == '\r' || pText[i] == '\n'))
                ++i;
        } else if (c == '<') {
            size_t nTag = 0;
            for (size_t j = 1; j <= kMaxTagScan && j < nRest && pText[i + j] != 0; ++j) {
                if (pText[i + j] == '>') {
                    nTag = j + 1;
                    break;
                }
            }
            if (nTag == 0)
                nTag = std::min(kUnclosedTag, nRest);
            Tag(pText + i, nTag);
            i += nTag;
        } else if (c == '&') {
            size_t nEntity = 0;
            for (size_t j = 1; j <= kMaxEntityScan && j < nRest && pText[i + j] != 0; ++j) {
                if (pText[i + j] == ';') {
                    nEntity = j + 1;
                    break;
                }
            }
            if (nEntity == 0)
                nEntity = std::min(kUnclosedEntity, nRest);
            Entity(pText + i, nEntity);
            i += nEntity;
        } else {
            size_t j = i;
            while (j < n && pText[j] != 0 && pText[j] != '&' && pText[j] != '<' && pText[j] != '\r' &&
                   pText[j] != '\n')
                ++j;
            Text(pText + i, j - i);
            i = j;
        }
    }
    if (m_bLinkStored)
        return 0;
    Finish();
    return static_cast<int>(m_writer.Count());
}

void CTagConverter::Text(const char* p, size_t n)
{
    if (m_set.bWikipedia)
        WikiText(p, n);
    else if (m_set.pBook->bSingleByte)
        m_writer.AppendBytes(p, n);
    else
        m_writer.AppendSjis(p, n);
    const bool bBlank = p[0] == ' ' || p[0] == '\t';
    const bool bIdeoSpace = n >= 2 && uint8_t(p[0]) == 0x81 && uint8_t(p[1]) == 0x40;
    if (!bBlank && !bIdeoSpace)
        m_bPageStart = false;
}

// Wikipedia books draw tables with bracket characters: U+3010 opens a table,
// U+3011 closes it, and inside it vertical bars separate the rows.
void CTagConverter::WikiText(const char* p, size_t n)
{
    size_t nStart = 0;
    size_t i = 0;
    while (i < n) {
        uint8_t b = uint8_t(p[i]);
        bool bDouble = IsSjisLead(b) && i + 1 < n;
        unsigned code = bDouble ? (unsigned(b) << 8) | uint8_t(p[i + 1]) : b;
        size_t nLen = bDouble ? 2 : 1;
        const char* szMarkup = nullptr;
        if (code == 0x8179) {
            szMarkup = "<table>\n<tr><td class='th'>";
        } else if (code == 0x817A) {
            szMarkup = kTableClose;
        } else if (m_bTableMode && (code == '|' || code == 0x8162 || code == 0x84A0 || code == 0x84AB)) {
            szMarkup = "</td></tr>\n<tr><td>";
        }
        if (szMarkup != nullptr) {
            m_writer.AppendSjis(p + nStart, i - nStart);
            m_writer.AppendBytes(szMarkup);
            if (code == 0x8179)
                m_bTableMode = 1;
            else if (code == 0x817A)
                m_bTableMode = 0;
            nStart = i + nLen;
        }
        i += nLen;
    }
    m_writer.AppendSjis(p + nStart, n - nStart);
}

void CTagConverter::Tag(const char* p, size_t n)
{
    const int nKind = m_set.nAreaKind;
    const TAG_TOKEN t = LexTag(p, n);
    switch (t.kind) {
    case kTagLink:
    case kTagMenu:
        LinkStart();
        break;
    case kTagLinkEnd:
    case kTagMenuEnd:
        LinkEnd(t);
        break;
    case kTagHref: {
        const std::string tag = HyperlinkTag(p, n);
        m_writer.AppendBytes(tag.data(), tag.size());
        break;
    }
    case kTagHrefEnd:
        m_writer.AppendBytes("</A>");
        break;
    case kTagMap:
        m_writer.AppendBytes("<map name=\"gmap\">");
        m_bInMap = true;
        break;
    case kTagMapEnd:
        m_writer.AppendBytes("</map>");
        m_bInMap = false;
        break;
    case kTagArea:
        Area(t);
        break;
    case kTagFigEnd:
    case kTagInlEnd:
        m_media.Picture(t, t.kind == kTagFigEnd, m_bInMap);
        break;
    case kTagWav:
        m_media.WaveStart();
        break;
    case kTagWavEnd:
        m_media.WaveEnd(t);
        break;
    case kTagSnd:
        m_media.SoundStart();
        break;
    case kTagSndEnd:
        m_media.SoundEnd(std::string_view(p + t.nName, t.nNameLen));
        break;
    case kTagImg:
        m_media.ExternalPicture(std::string_view(p + t.nName, t.nNameLen));
        break;
    case kTagMov:
        m_media.MovieStart();
        break;
    case kTagMovEnd:
        m_media.MovieEnd(std::string_view(p + t.nName, t.nNameLen));
        break;
    case kTagHead:
        for (; m_nIndent > 1; --m_nIndent)
            m_writer.AppendBytes("</div>");
        if (!m_bInHeading) {
            // A span dropped from a full output gets no end either.
            m_bInHeading = m_writer.AppendBytes(tagged::kHeadHtml) != 0;
        }
        break;
    case kTagHeadEnd:
        CloseHeading();
        break;
    case kTagPage:
        if (m_set.bContinuous && nKind == 0 && !m_bPageStart) {
            // A table does not run on into the next entry.
            CloseTable();
            m_writer.AppendBytes("<hr/>");
            m_bPageStart = true;
        }
        break;
    case kTagIndent:
        if (t.bFields)
            Indent(t.number);
        break;
    case kTagBodyEnd:
        m_bEndOfBody = true;
        break;
    case kTagSup:
    case kTagSupEnd:
    case kTagSub:
    case kTagSubEnd:
    case kTagBr:
    case kTagBold:
    case kTagBoldEnd:
    case kTagItalic:
    case kTagItalicEnd:
        if (nKind < 3 || nKind > 15)
            m_writer.AppendBytes(p, n);
        break;
    case kTagColChart:
        if (t.bFields)
            ColourChart(t.number);
        break;
    case kTagCol:
        if (t.bFields)
            m_writer.AppendFormat("<span style=\"color:#%02X%02X%02X;\">", unsigned(t.col[2]), unsigned(t.col[1]),
                                  unsigned(t.col[0]));
        break;
    case kTagColEnd:
        m_writer.AppendBytes("</span>");
        break;
    default:
        // <FIG>, <INL>, </IMG>, <BODY>, <TABLE>, <TAB=..>, <URL>, <PHO>, <U>,
        // <S> and the tags that match nothing write nothing here.
        break;
    }
}

void CTagConverter::LinkStart()
{
    const size_t nPos = m_writer.Count() + std::strlen(kLinkAnchor);
    const int nDigits = std::snprintf(nullptr, 0, "%03u", DictNumber(m_set.pBook->nDictNo));
    char piece[sizeof kLinkAnchor + sizeof kLinkPlaceholder + sizeof kDictPlaceholder + sizeof kLinkAnchorEnd];
    std::snprintf(piece, sizeof piece, "%s%s%.*s%s", kLinkAnchor, kLinkPlaceholder, nDigits, kDictPlaceholder,
                  kLinkAnchorEnd);
    if (m_writer.AppendBytes(piece))
        m_writer.PushAnchor(nPos);
    if (IsAreaLinkOnly(m_set.nAreaKind))
        m_writer.AppendBytes("link");
}

void CTagConverter::LinkEnd(const TAG_TOKEN& t)
{
    const uint32_t page = t.page, offs = t.offs;
    const bool bAddress = t.bFields;
    size_t nPos = 0;
    if (m_writer.PopAnchor(nPos) && bAddress) {
        char target[32];
        const int nTarget = std::snprintf(target, sizeof target, "%08X:%04X:%03u", unsigned(page), unsigned(offs),
                                          DictNumber(m_set.pBook->nDictNo));
        m_writer.Patch(nPos, target, size_t(nTarget));
    }
    m_writer.AppendBytes("</a>");
    if (!IsAreaLinkOnly(m_set.nAreaKind))
        return;
    m_bStop = true;
    if (m_set.pLink != nullptr) {
        m_set.pLink->page = page;
        m_set.pLink->offs = static_cast<int16_t>(offs);
        m_bLinkStored = true;
    }
}

// "<AREA COORDS=x,y,w,h HREF=[P:O]>" or "... SOUND=[S:E]>".
void CTagConverter::Area(const TAG_TOKEN& t)
{
    if (!t.bFields)
        return;
    int x = t.coords[0], y = t.coords[1], w = t.coords[2], h = t.coords[3];
    if (m_set.pBook->nType == kDictTypeEB && w == 0 && h == 0) {
        w = h = kAreaSize;
        x = std::max(x - kAreaSize, 0);
        y = std::max(y - kAreaSize / 2, 0);
        if (x + w > kMapWidth)
            x = kMapWidth - w;
        if (y + h > kMapHeight)
            y = kMapHeight - h;
    }
    if (t.bAreaHref) {
        m_writer.AppendFormat("<area href=\"\" onclick=\"window.external.notify('jumpPage,%08X:%04X:%03u')\" "
                              "shape=\"rect\" coords=\"%d,%d,%d,%d\" >",
                              unsigned(t.page), unsigned(t.offs), DictNumber(m_set.pBook->nDictNo), x, y, x + w, y + h);
    }
    if (t.bAreaSound)
        m_media.AreaSound(t.page, t.page2, x, y, x + w, y + h);
}

void CTagConverter::Indent(int level)
{
    // Levels below 1 are taken as 1: the outermost level has no division of
    // its own to close.
    level = std::clamp(level, 1, kMaxIndent);
    // A heading the book did not end before the indentation ends here, so
    // that its span does not straddle the division.
    CloseHeading();
    if (level > m_nIndent)
        m_writer.AppendFormat("<div class=\"i%d\">", level);
    else if (level < m_nIndent)
        m_writer.AppendBytes("</div>");
    m_nIndent = level;
}

// Ends the heading's span when one is open; a heading end without its start
// writes nothing.
void CTagConverter::CloseHeading()
{
    if (!m_bInHeading)
        return;
    m_writer.AppendBytes(tagged::kHeadHtmlEnd);
    m_bInHeading = false;
}

// The chart's colour name is the code of the book's colour sample nNumber
// (area 0xE0); without one the table gives its default.
void CTagConverter::ColourChart(int nNumber)
{
    char szName[CEBMedia::kSampleCodeSize + 1] = {};
    m_media.ColourName(nNumber, szName, sizeof szName);
    int r = 255, g = 255, b = 255;
    if (m_set.pColorTbl != nullptr)
        m_set.pColorTbl->LookupColor(szName, r, g, b);
    m_writer.AppendFormat("<div style=\"background-color:#%02X%02X%02X;width:32px;height:16px; \" ></div>",
                          unsigned(r) & 0xFFu, unsigned(g) & 0xFFu, unsigned(b) & 0xFFu);
}

// "&gt;", "&lt;", "&amp;", and "&" + letter + 4 (or 5) hex digits + ";".
void CTagConverter::Entity(const char* p, size_t n)
{
    if (Equals(p, n, tagged::kGt) || Equals(p, n, tagged::kLt) || Equals(p, n, tagged::kAmp)) {
        m_writer.AppendBytes(p, n);
        return;
    }
    if (n < 2)
        return;
    const char letter = p[1];
    uint32_t code = 0;
    if (letter == 'u') {
        const bool bFive = n >= 8 && p[7] == ';';
        if (ParseHex(p, n, 2, bFive ? 5 : 4, code))
            m_writer.AppendFormat("&#%u;", unsigned(code));
        return;
    }
    if (!ParseHex(p, n, 2, 4, code))
        return;
    switch (letter) {
    case 'g': {
        uint32_t value = m_set.pGb2312->Lookup(uint16_t(code));
        m_writer.AppendFormat("&#%u;", value != 0 ? unsigned(value) : kMissingGb2312);
        break;
    }
    case 'h':
    case 'z':
        Gaiji(code, letter == 'z');
        break;
    case 'c':
        m_media.ThirdKind(code);
        break;
    default:
        break;
    }
}

void CTagConverter::Gaiji(unsigned code, int bWide)
{
    if (m_media.MappedGaiji(bWide, code))
        return;
    if (m_set.bTemplates) {
        char szName[16];
        std::snprintf(szName, sizeof szName, "/%04X.png", code);
        std::u16string path = m_set.szTemplates;
        AppendAscii(path, szName);
        std::error_code ec;
        if (std::filesystem::exists(ToFsPath(path), ec)) {
            char szHead[64];
            std::snprintf(szHead, sizeof szHead, "<img height=\"%d\" src=\"file://", m_set.nFontSize);
            std::u16string piece = AsciiToUtf16(szHead);
            // A folder name may hold any character: keep it inside the
            // attribute, and keep '>' out of it, which would end the tag
            // for the highlighting pass.
            AppendHtmlEscaped(piece, std::u16string_view(path), kHtmlQuote);
            piece += u"\"/>";
            m_writer.AppendUtf16(piece.data(), piece.size());
            return;
        }
    }
    m_media.GaijiImage(bWide, code);
}

// Ends a table of a Wikipedia book that the text left open.
void CTagConverter::CloseTable()
{
    if (!m_bTableMode)
        return;
    m_writer.AppendBytes(kTableClose);
    m_bTableMode = 0;
}

void CTagConverter::Finish()
{
    CloseTable();
    CloseHeading();
    for (; m_nIndent > 1; --m_nIndent)
        m_writer.AppendBytes("</div>");
    const int k = m_set.nAreaKind;
    if (k == 14 || k == 15 || k == 16 || k == 17 || k == 238 || k == 239 || m_bEndOfBody)
        m_writer.AppendBytes("<!-- EOF -->");
    m_writer.AppendBytes("</div>");
}
