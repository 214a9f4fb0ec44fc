// FieldHtml.cpp -- record fields' pieces to HTML, part by part. A part
// fits while its UTF-8 bytes are at most those left; the first one that
// does not fit ends the unit.
#include "html/FieldHtml.h"

#include "text/HtmlEscape.h"
#include "text/PathText.h"

namespace {

// Text with & < > (and " under kHtmlQuote) as references, and each LF a
// break when bBreaks; every reference and break one part.
void PutEscaped(CUtf8Room& room, std::u16string_view s, unsigned flags, bool bBreaks)
{
    // The characters below 64 written as markup, as bits.
    const uint64_t nMarkup = uint64_t(1) << '&' | uint64_t(1) << '<' | uint64_t(1) << '>' |
                             (flags & kHtmlQuote ? uint64_t(1) << '"' : 0) | (bBreaks ? uint64_t(1) << '\n' : 0);
    // A character becomes at most 6 bytes ("&quot;"): a text that surely
    // fits is written at once.
    std::u16string* const pOut = room.Room(6 * s.size());
    size_t nRun = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 64 || !(nMarkup >> c & 1))
            continue;
        const char* szMarkup = c == u'\n' ? "<br/>" : HtmlReference(c, flags);
        if (pOut) {
            pOut->append(s.substr(nRun, i - nRun));
            AppendAscii(*pOut, szMarkup);
        } else {
            room.PutText(s.substr(nRun, i - nRun));
            room.PutMarkup(szMarkup);
            if (room.Full())
                return;
        }
        nRun = i + 1;
    }
    if (pOut)
        pOut->append(s.substr(nRun));
    else
        room.PutText(s.substr(nRun));
}

}  // namespace

CUtf8Room::CUtf8Room(std::u16string& out, size_t nBytes) : m_out(out), m_nLimit(nBytes), m_nMeasured(out.size()) {}

CUtf8Room::~CUtf8Room() = default;

bool CUtf8Room::Fits(size_t nBytes)
{
    if (m_nLimit == SIZE_MAX)
        return true;
    // What is written never takes more than the limit, so neither does
    // what is counted of it.
    const size_t nUnmeasured = m_out.size() - m_nMeasured;
    if (nUnmeasured <= (m_nLimit - m_nKnown) / 3 && nBytes <= m_nLimit - m_nKnown - 3 * nUnmeasured)
        return true;
    if (nUnmeasured > 0) {
        m_nKnown += Utf8Length(std::u16string_view(m_out).substr(m_nMeasured));
        m_nMeasured = m_out.size();
    }
    return nBytes <= m_nLimit - m_nKnown;
}

void CUtf8Room::PutMarkup(std::string_view ascii)
{
    if (m_bFull)
        return;
    if (!Fits(ascii.size())) {
        m_bFull = true;
        return;
    }
    AppendAscii(m_out, ascii);
}

void CUtf8Room::PutWhole(std::u16string_view html)
{
    if (m_bFull)
        return;
    if (!Fits(3 * html.size()) && !Fits(Utf8Length(html))) {
        m_bFull = true;
        return;
    }
    m_out += html;
}

void CUtf8Room::PutText(std::u16string_view s)
{
    if (m_bFull || s.empty())
        return;
    if (Fits(3 * s.size()) || Fits(Utf8Length(s))) {
        m_out += s;
        return;
    }
    for (size_t i = 0; i < s.size();) {
        const size_t nUnits =
            s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF ? 2 : 1;
        const std::u16string_view c = s.substr(i, nUnits);
        if (!Fits(Utf8Length(c))) {
            m_bFull = true;
            return;
        }
        m_out += c;
        i += nUnits;
    }
}

bool IsFieldPiece(PIECE kind)
{
    return kind >= PIECE::kHtmlTag && kind <= PIECE::kWordGroupsEnd;
}

void PutFieldPiece(CUtf8Room& room, const ENTRY_PIECE& piece)
{
    switch (piece.kind) {
    case PIECE::kHtmlTag:
        room.PutWhole(piece.text);
        break;
    case PIECE::kHtmlRun:
        room.PutText(piece.text);
        break;
    case PIECE::kFieldParagraph:
        room.PutMarkup("<p>");
        break;
    case PIECE::kFieldParagraphEnd:
        room.PutMarkup("</p>");
        break;
    case PIECE::kFieldText:
        PutEscaped(room, piece.text, kHtmlText, true);
        break;
    case PIECE::kFieldPhonetic:
    case PIECE::kFieldPhoneticEnd:
        room.PutMarkup("/");
        break;
    case PIECE::kFieldPicture:
        room.PutMarkup("<img src=\"");
        PutEscaped(room, piece.text, kHtmlQuote, false);
        room.PutMarkup("\"/>");
        break;
    case PIECE::kFieldSound:
        room.PutMarkup("<a href=\"");
        PutEscaped(room, piece.text, kHtmlQuote, false);
        room.PutMarkup("\"/>&#x266A;</a>");
        break;
    case PIECE::kWordGroup:
    case PIECE::kWordGloss:
        room.PutMarkup("<div>");
        break;
    case PIECE::kWordGroupEnd:
    case PIECE::kWordGlossEnd:
        room.PutMarkup("</div>\n");
        break;
    case PIECE::kWord:
        room.PutMarkup(piece.nValue == kWordNext ? ", <span style=\"color: #00b\">" : " <span style=\"color: #00b\">");
        break;
    case PIECE::kWordEnd:
        room.PutMarkup("</span>");
        break;
    case PIECE::kWordType:
        room.PutMarkup("<i>");
        break;
    case PIECE::kWordTypeEnd:
        room.PutMarkup("</i>");
        break;
    case PIECE::kWordGroupsEnd:
        room.PutMarkup("<p/>");
        break;
    default:
        break;
    }
}
