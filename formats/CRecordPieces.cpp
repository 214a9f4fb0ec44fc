// CRecordPieces.cpp -- collecting a record's pieces. Texts are appended to
// one UTF-16 buffer and the pieces made from their places only when asked
// for, since the buffer moves as it grows.
#include "formats/CRecordPieces.h"

#include "text/CharBytes.h"
#include "text/PathText.h"

CRecordPieces::CRecordPieces() = default;

CRecordPieces::~CRecordPieces() = default;

void CRecordPieces::Clear()
{
    m_text.clear();
    m_spans.clear();
    m_pieces.clear();
    m_nLimit = SIZE_MAX;
    m_nTextBytes = 0;
}

void CRecordPieces::Add(PIECE kind, int64_t nValue, std::string_view utf8)
{
    if (Full() || (kind == PIECE::kHtmlRun && utf8.empty()))
        return;
    if (utf8.size() > m_nLimit - m_nTextBytes) {
        // Past the limit: a head of more bytes than are left, ending before
        // a byte that is no continuation, shows as the whole would (bytes
        // that are no UTF-8 become U+FFFD one by one either way).
        size_t n = m_nLimit - m_nTextBytes + 1;
        while (n < utf8.size() && IsUtf8Continuation(uint8_t(utf8[n])))
            ++n;
        utf8 = utf8.substr(0, n);
    }
    m_nTextBytes += utf8.size();
    const size_t nBegin = m_text.size();
    AppendUtf8ToUtf16(m_text, utf8);
    if (kind == PIECE::kHtmlRun && !m_spans.empty() && m_spans.back().kind == PIECE::kHtmlRun &&
        m_spans.back().nBegin + m_spans.back().nLength == nBegin) {
        m_spans.back().nLength += m_text.size() - nBegin;
        return;
    }
    m_spans.push_back(SPAN{kind, nValue, nBegin, m_text.size() - nBegin});
}

std::span<const ENTRY_PIECE> CRecordPieces::Pieces()
{
    m_pieces.clear();
    m_pieces.reserve(m_spans.size());
    const std::u16string_view text(m_text);
    for (const SPAN& s : m_spans)
        m_pieces.push_back(ENTRY_PIECE{s.kind, s.nValue, text.substr(s.nBegin, s.nLength), {}});
    return m_pieces;
}
