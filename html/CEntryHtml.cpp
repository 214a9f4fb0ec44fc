// CEntryHtml.cpp -- pieces of entry text to HTML. The markup of the pieces
// is the host's: the headword class the viewer's style sheet knows, the
// "<BR>" breaks and the "$row(N)" addresses the host's web view and editor
// read, the row id and pronunciation as HTML elements with a class, the
// "i1"/"i2" indent classes. Web addresses stay text.
#include "html/CEntryHtml.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "html/FieldHtml.h"
#include "reader/TaggedText.h"
#include "text/HtmlEscape.h"
#include "text/PathText.h"
#include "text/PlainTextHtml.h"

namespace {

// Widens each byte through unsigned char, so a byte above 0x7F would not be sign-extended to
// 0xFFxx. Nothing is decoded: only ASCII comes out as the character meant, which is why entry text
// goes through the escaping functions and not through here.
void PutAscii(std::u16string& out, std::string_view s)
{
    for (const char c : s)
        out += char16_t(static_cast<unsigned char>(c));
}

void PutNumber(std::u16string& out, int64_t n)
{
    PutAscii(out, std::to_string(n));
}

// Text of a block that keeps its layout: & < > " as references, CR
// dropped, each LF a break.
void PutLayoutText(std::u16string& out, std::u16string_view text)
{
    // CR is tested before LF, so "a\r\nb" gives "a<br>b" with a single break; a CR without an LF
    // vanishes and breaks nothing.
    for (const char16_t c : text) {
        if (c == u'\r')
            continue;
        if (c == u'\n')
            PutAscii(out, "<br>");
        else if (const char* szRef = HtmlReference(c, kHtmlQuote))
            PutAscii(out, szRef);
        else
            out += c;
    }
}

// The word of a link in an address: its UTF-8 bytes, all but unreserved
// ASCII percent-encoded.
void PutPercentEncoded(std::u16string& out, std::u16string_view word)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Works on bytes, not characters: U+3042 is E3 81 82 in UTF-8 and comes out as "%E3%81%82".
    // The unsigned copy keeps c >> 4 within 0-15, the range of kHex.
    for (const char ch : Utf16ToUtf8(word)) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char16_t(c);
        } else {
            out += u'%';
            out += char16_t(kHex[c >> 4]);
            out += char16_t(kHex[c & 15]);
        }
    }
}

// A value for a double-quoted attribute: & < > " as references, line ends
// and TABs as blanks.
void PutAttribute(std::u16string& out, std::u16string_view s)
{
    for (const char16_t c : s) {
        // Replaced one for one, so a CR LF pair leaves two blanks. Tested before the references,
        // since these characters must not reach the attribute as they are.
        if (c == u'\r' || c == u'\n' || c == u'\t')
            out += u' ';
        else if (const char* szRef = HtmlReference(c, kHtmlQuote))
            PutAscii(out, szRef);
        else
            out += c;
    }
}

// The markup that begins and ends a span of a card's style.
struct STYLE_MARKUP
{
    const char* szOpen;
    const char* szClose;
};

// Indexed by the nValue of kCardStyle and kCardStyleEnd, so the order is part of the piece format
// and new styles belong at the end. The last entry opens nothing and only closes a font element:
// its opening half is written by kCardColour, which has to carry the colour.
constexpr STYLE_MARKUP kStyles[] = {
    {"<B>", "</B>"},
    {"<I>", "</I>"},
    {"<U>", "</U>"},
    {"<SUB>", "</SUB>"},
    {"<SUP>", "</SUP>"},
    {"<I><font color=\"green\">", "</font></I>"},
    {"<font color=\"gray\">", "</font>"},
    {"<font color=\"gray\">", "</font>"},
    {"", "</font>"},
};

const STYLE_MARKUP* Style(int n)
{
    // The sign is tested before the cast, as a negative n would turn into a huge size_t. Null
    // makes both the opening and the closing piece write nothing, so an unknown style leaves the
    // markup balanced.
    return n >= 0 && size_t(n) < std::size(kStyles) ? &kStyles[n] : nullptr;
}

}  // namespace

// Knows no capacity: it adds to whatever out holds. The members of CEntryHtml therefore build a
// unit in m_unit first and move it to the page only after checking its size.
void AppendPieceHtml(std::u16string& out, const ENTRY_PIECE& piece)
{
    switch (piece.kind) {
    case PIECE::kText:
        AppendHtmlEscaped(out, piece.text);
        break;
    case PIECE::kPlain:
        AppendPlainTextHtml(out, piece.text, false);
        break;
    case PIECE::kPlainLines:
        AppendPlainTextHtml(out, piece.text, true);
        break;
    case PIECE::kHead:
        PutAscii(out, tagged::kHeadHtml);
        // kHeadQuoted is tested first and wins when both flags are set. With neither flag the text
        // is treated as plain text.
        if (piece.nValue & kHeadQuoted)
            AppendHtmlEscaped(out, piece.text, kHtmlQuote);
        else if (piece.nValue & kHeadText)
            AppendHtmlEscaped(out, piece.text);
        else
            AppendPlainTextHtml(out, piece.text, false);
        PutAscii(out, tagged::kHeadHtmlEnd);
        break;
    case PIECE::kPhonetic:
        PutAscii(out, "/<span class=\"pho\">");
        AppendPlainTextHtml(out, piece.text, false);
        PutAscii(out, "</span>/");
        break;
    case PIECE::kHtml:
        AppendSafeMarkupHtml(out, piece.text);
        break;
    case PIECE::kRowLink:
        PutAscii(out, "<A href=\"$row(");
        PutNumber(out, piece.nValue);
        PutAscii(out, ")\">");
        AppendPlainTextHtml(out, piece.text, false);
        PutAscii(out, "</A>");
        break;
    case PIECE::kRowId:
        // An HTML element, not a tag of its own: a web view shows nothing of
        // it and a host finds the row in its attribute.
        PutAscii(out, "<span class=\"row\" data-row=\"");
        PutNumber(out, piece.nValue);
        PutAscii(out, "\"></span>");
        break;
    case PIECE::kBreak:
        PutAscii(out, "\r<BR>");
        break;
    case PIECE::kLineEnd:
        out += u'\r';
        break;
    case PIECE::kBlock:
        PutAscii(out, "<div class=\"i");
        PutNumber(out, piece.nValue);
        PutAscii(out, "\">");
        break;
    case PIECE::kBlockEnd:
        PutAscii(out, "</div>");
        break;
    case PIECE::kLayoutBlock:
        PutAscii(out, "<div class=\"");
        AppendHtmlEscaped(out, piece.text, kHtmlAttribute);
        PutAscii(out, "\" style=\"white-space:pre-wrap\">");
        break;
    case PIECE::kLayoutText:
        PutLayoutText(out, piece.text);
        break;
    case PIECE::kWordLink:
        PutAscii(out, "<a href=\"#");
        PutPercentEncoded(out, piece.target);
        PutAscii(out, "\">");
        PutLayoutText(out, piece.text);
        PutAscii(out, "</a>");
        break;
    case PIECE::kHtmlRecord:
        PutAscii(out, piece.nValue == kRecordText ? "<p></p><div><pre>" : "<p></p><div>");
        out += piece.text;
        PutAscii(out, piece.nValue == kRecordText ? "</pre></div>\n" : "</div>\n");
        break;
    case PIECE::kCardStyle:
        if (const STYLE_MARKUP* p = Style(piece.nValue))
            PutAscii(out, p->szOpen);
        break;
    case PIECE::kCardStyleEnd:
        if (const STYLE_MARKUP* p = Style(piece.nValue))
            PutAscii(out, p->szClose);
        break;
    case PIECE::kCardColour:
        // An empty colour still opens a font element, because the closing piece that follows
        // writes "</font>" without knowing whether a colour was given.
        if (piece.text.empty()) {
            PutAscii(out, "<font>");
        } else {
            PutAscii(out, "<font color=\"");
            PutAttribute(out, piece.text);
            PutAscii(out, "\">");
        }
        break;
    case PIECE::kCardBreak:
        PutAscii(out, "<br/>\r\n");
        break;
    case PIECE::kCardLineEnd:
        PutAscii(out, "\r\n");
        break;
    case PIECE::kPicture:
        PutAscii(out, "<IMG SRC=\"");
        PutAttribute(out, piece.text);
        PutAscii(out, "\"/>");
        break;
    case PIECE::kSound:
        PutAscii(out, "<A HREF=\"");
        PutAttribute(out, piece.text);
        PutAscii(out, "\">&#x266A;</a>");
        break;
    case PIECE::kCardLink:
        // With nValue 0 the target becomes a fragment of the page ("#" and the word); with another
        // value it is the whole address. Unlike kWordLink, the target is escaped as an attribute
        // but not percent-encoded.
        PutAscii(out, piece.nValue == 0 ? "<A HREF=\"#" : "<A HREF=\"");
        PutAttribute(out, piece.target);
        PutAscii(out, "\">");
        AppendHtmlEscaped(out, piece.text);
        PutAscii(out, "</a>");
        break;
    // Kinds laid out by FieldHtml. They are written through a room on out, here without a byte
    // limit; PutUtf8Cut gives the same function a room that has one.
    case PIECE::kHtmlTag:
    case PIECE::kHtmlRun:
    case PIECE::kFieldParagraph:
    case PIECE::kFieldParagraphEnd:
    case PIECE::kFieldText:
    case PIECE::kFieldPhonetic:
    case PIECE::kFieldPhoneticEnd:
    case PIECE::kFieldPicture:
    case PIECE::kFieldSound:
    case PIECE::kWordGroup:
    case PIECE::kWordGroupEnd:
    case PIECE::kWord:
    case PIECE::kWordEnd:
    case PIECE::kWordType:
    case PIECE::kWordTypeEnd:
    case PIECE::kWordGloss:
    case PIECE::kWordGlossEnd:
    case PIECE::kWordGroupsEnd: {
        CUtf8Room room(out);
        PutFieldPiece(room, piece);
        break;
    }
    }
}

// The capacity is only a limit to compare with, nothing is reserved. With a capacity of 0 each of
// the three put methods returns 0, as not even the terminating 0 has a place.
CEntryHtml::CEntryHtml(size_t nCapacity) : m_nCapacity(nCapacity) {}

CEntryHtml::~CEntryHtml() = default;

// The sink carries a bare pointer to this object, so it does not follow a copy or a move of it.
// The lambdas capture nothing, which lets them convert to plain function pointers.
ENTRY_SINK CEntryHtml::Sink()
{
    ENTRY_SINK sink;
    sink.pContext = this;
    sink.pfnPut = &CEntryHtml::PutThunk;
    sink.pfnPutCut = [](void* p, std::span<const ENTRY_PIECE> pieces) {
        return static_cast<CEntryHtml*>(p)->PutCut(pieces);
    };
    sink.pfnPutUtf8Cut = [](void* p, std::span<const ENTRY_PIECE> pieces, size_t nWhole, size_t nBytes) {
        return static_cast<CEntryHtml*>(p)->PutUtf8Cut(pieces, nWhole, nBytes);
    };
    // Counts UTF-16 units of the finished page, without the terminating 0, whereas the measure
    // below counts UTF-8 bytes.
    sink.pfnWritten = [](const void* p) { return static_cast<const CEntryHtml*>(p)->m_text.size(); };
    sink.pfnMeasureUtf8 = [](const void*, std::span<const ENTRY_PIECE> pieces) {
        // Rendered into a string of its own: measuring takes no context and so leaves the page and
        // m_unit alone.
        std::u16string html;
        for (const ENTRY_PIECE& piece : pieces)
            AppendPieceHtml(html, piece);
        return Utf16ToUtf8(html).size();
    };
    return sink;
}

int CEntryHtml::PutThunk(void* pContext, std::span<const ENTRY_PIECE> pieces, size_t nNeed)
{
    return static_cast<CEntryHtml*>(pContext)->Put(pieces, nNeed);
}

// Checks twice: first the caller's estimate, which saves rendering a unit that cannot fit, then
// the real size, since the estimate may be too low. On 0 the page is as it was before the call.
int CEntryHtml::Put(std::span<const ENTRY_PIECE> pieces, size_t nNeed)
{
    // Compared by subtraction: the estimate may be of any size.
    if (m_text.size() >= m_nCapacity || nNeed >= m_nCapacity - m_text.size())
        return 0;
    m_unit.clear();
    for (const ENTRY_PIECE& piece : pieces)
        AppendPieceHtml(m_unit, piece);
    // The comparison is >= because the terminating 0 needs a unit too: with a capacity of 10 and 4
    // units of text, a unit of 5 fits and one of 6 is refused. The subtraction cannot wrap, as the
    // first test showed the text to be shorter than the capacity.
    if (m_unit.size() >= m_nCapacity - m_text.size())
        return 0;
    m_text += m_unit;
    return 1;
}

int CEntryHtml::PutCut(std::span<const ENTRY_PIECE> pieces)
{
    // Asks for room for one unit besides the terminating 0. With a capacity of 10, a text of 8
    // passes and leaves 10 - 1 - 8 = 1 unit for the cut below; a text of 9 is refused.
    if (m_text.size() + 1 >= m_nCapacity)
        return 0;
    m_unit.clear();
    for (const ENTRY_PIECE& piece : pieces)
        AppendPieceHtml(m_unit, piece);
    if (m_unit.empty())
        return 0;
    // Cuts the rendered HTML, not the pieces, so the cut can fall inside markup and drop closing
    // tags.
    m_text += Utf16Head(m_unit, m_nCapacity - 1 - m_text.size());
    return 1;
}

int CEntryHtml::PutUtf8Cut(std::span<const ENTRY_PIECE> pieces, size_t nWhole, size_t nBytes)
{
    if (m_text.size() >= m_nCapacity)
        return 0;
    m_unit.clear();
    // first() and subspan() are undefined for a count beyond the span, so a larger nWhole is taken
    // to mean all pieces.
    nWhole = std::min(nWhole, pieces.size());
    for (const ENTRY_PIECE& piece : pieces.first(nWhole))
        AppendPieceHtml(m_unit, piece);
    // Measured after rendering, so markup and references count as well. The test against nBytes
    // must come before the subtraction, which would wrap otherwise: of 100 bytes, whole pieces of
    // 60 leave 40 for the rest.
    const size_t nWholeBytes = Utf8Length(m_unit);
    if (nWholeBytes > nBytes)
        return 0;
    // The room writes to the end of m_unit, straight after the whole pieces.
    CUtf8Room room(m_unit, nBytes - nWholeBytes);
    std::u16string html;
    for (const ENTRY_PIECE& piece : pieces.subspan(nWhole)) {
        if (room.Full())
            break;
        if (IsFieldPiece(piece.kind)) {
            PutFieldPiece(room, piece);
        } else {
            // Rendered aside and offered in one go, so that the byte limit does not split a piece
            // that FieldHtml cannot divide.
            html.clear();
            AppendPieceHtml(html, piece);
            room.PutWhole(html);
        }
    }
    // The cut serves the byte limit only. The page's own limit, in UTF-16 units, still takes the
    // unit entirely or refuses it and leaves the page unchanged.
    if (m_unit.size() >= m_nCapacity - m_text.size())
        return 0;
    m_text += m_unit;
    return 1;
}

int CEntryHtml::CopyTo(char16_t* pOut, int nCap) const
{
    return CopyUtf16(m_text, pOut, nCap);
}
