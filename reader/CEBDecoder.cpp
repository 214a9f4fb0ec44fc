// CEBDecoder.cpp -- the decoding loop of book text.
// Book text is a stream of big-endian 16-bit codes:
//   0x2121-0x7EFE  JIS X 0208 characters (in an EB-family book a second byte
//                  with bit 7 set makes a GB 2312 character)
//   0xA121-0xFE7E  gaiji, narrow or wide by the book's font ranges
//   0x1Fxx         escape codes with arguments (CEBEscapes)
//   0x0000         filler, skipped
// EBG books mix in single-byte characters: a byte is a code of its own unless
// it is 0x1F or the first byte of a narrow gaiji.
// An entry begins with a keyword code 0x1F41 (often after an indent 0x1F09
// 0x0001); the decoder takes the first such code as the entry's stop code and
// ends the entry at the next one, so that the next entry starts right there.
#include "reader/CEBDecoder.h"

#include <algorithm>

#include "reader/CBookView.h"
#include "reader/EBEmitters.h"

namespace {

constexpr uint16_t kKeyword = 0x1F41;
constexpr uint16_t kIndent = 0x1F09;
constexpr uint16_t kBodyBegin = 0x1F02;
constexpr uint16_t kBlank = 0x1F42;   // a replacement to 0x1F42 writes a blank first
constexpr int kStopCodeSize = 4;      // a stop code and its argument word
constexpr int kPhraseLookBack = 64;   // bytes examined for the start of a phrase
constexpr size_t kMaxRules = 31;

int InFont(const FONT_INFO& font, uint16_t code)
{
    return font.lastCode != 0 && code >= font.firstCode && code <= font.lastCode;
}

int IsTextArea(const AREA_INFO* pArea)
{
    return pArea != nullptr && (pArea->id == 0x00 || pArea->id == 0x01 || pArea->id == 0x20);
}

// A word of packed decimal: 0-9999, or -1 when a digit is above 9.
int BcdWord(uint16_t w)
{
    int n = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        int d = (w >> shift) & 0xF;
        if (d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

ADDRPTR Advance(ADDRPTR a, int nBytes)
{
    int offs = a.offs + nBytes;
    while (offs < 0) {
        offs += CBlockCursor::kBlockSize;
        --a.page;
    }
    while (offs >= CBlockCursor::kBlockSize) {
        offs -= CBlockCursor::kBlockSize;
        ++a.page;
    }
    a.offs = int16_t(offs);
    return a;
}

}  // namespace

CEBDecoder::CEBDecoder(CBookView* pBook)
    : m_pBook(pBook), m_run(pBook), m_escapes(&m_run)
{
}

CEBDecoder::~CEBDecoder() = default;

void CEBDecoder::SetStopCode(uint16_t w0, uint16_t w1)
{
    m_stopCode[0] = w0;
    m_stopCode[1] = w1;
}

void CEBDecoder::SetStopCount(int nCount)
{
    m_nStopCount = nCount < 1 ? 1 : nCount;
}

void CEBDecoder::SetCodeRules(const CODE_RULE* pRules)
{
    m_rules.clear();
    for (; pRules != nullptr && pRules->code != 0 && m_rules.size() < kMaxRules; ++pRules)
        m_rules.push_back(RULE{pRules->code, pRules->value, pRules->kind});
}

void CEBDecoder::SetHalfWidth(int nHankaku)
{
    m_nHalfWidth = nHankaku;
}

size_t CEBDecoder::ReadText(char* pBuffer, size_t nCapacity, size_t* pnLength,
                            int bStopAtEntryEnd, uint32_t nPageLimit)
{
    return Decode(TextEmitters(), pBuffer, nCapacity, pnLength, bStopAtEntryEnd, nPageLimit);
}

size_t CEBDecoder::ReadHeading(char* pBuffer, size_t nCapacity, size_t* pnLength)
{
    return Decode(HeadingEmitters(), pBuffer, nCapacity, pnLength, 1, 0);
}

size_t CEBDecoder::Decode(const EMITTER_TABLE& table, char* pBuffer, size_t nCapacity,
                          size_t* pnLength, int bStopAtEntryEnd, uint32_t nPageLimit)
{
    if (pnLength != nullptr)
        *pnLength = 0;
    if (pBuffer != nullptr && nCapacity > 0)
        pBuffer[0] = 0;
    m_nTextLength = 0;
    int nType = m_pBook->GetType();
    if ((nType != kDictTypeEB && nType != kDictTypeEPWING) || !m_pBook->IsOpened() ||
        m_pBook->Cursor().GetPage() == 0)
        return 0;

    // The area of the start gives the last page and the area id.
    ADDRPTR start = m_run.Tell();
    const AREA_INFO* pArea = m_pBook->FindArea(start.page, start.offs);
    uint32_t nEndPage = m_run.LastPageAt(start);
    m_nLimitPage = nEndPage;
    if (nPageLimit > 0)
        m_nLimitPage = uint32_t(std::min<uint64_t>(nEndPage, uint64_t(start.page) + nPageLimit - 1));
    m_run.Begin(table, pBuffer, nCapacity, nEndPage, pArea ? int64_t(pArea->id) : -1, m_nHalfWidth);
    m_escapes.Reset();
    m_textStart = start;
    m_textEnd = start;
    m_bStopAtEnd = bStopAtEntryEnd;

    // The stop code: the profile's, else the entry's own first code.
    uint16_t w[4];
    for (uint16_t& v : w)
        v = m_pBook->Cursor().ReadWord();
    m_run.Seek(start);
    if (m_stopCode[0] != 0) {
        m_curStop[0] = m_stopCode[0];
        m_curStop[1] = m_stopCode[1];
        m_nStopSeen = (w[0] == m_stopCode[0] && w[1] == m_stopCode[1]) ? -1 : 0;
    } else if (w[0] == kIndent && w[1] == 1 && w[2] == kKeyword) {
        m_curStop[0] = kKeyword;
        m_curStop[1] = w[3];
        m_nStopSeen = -1;
    } else if (w[0] == kIndent || w[0] == kKeyword) {
        m_curStop[0] = w[0];
        m_curStop[1] = w[1];
        m_nStopSeen = -1;
    } else {
        m_curStop[0] = kIndent;
        m_curStop[1] = 1;
        m_nStopSeen = 0;
    }

    // A start inside a phrase of the text area moves back to its beginning.
    if (pArea != nullptr && pArea->id == 0x00 && !m_pBook->IsEBG() && w[0] >= 0x2121 && start.offs >= 2)
        m_run.Seek(PhraseStart(start));

    while (!m_run.Stopped() && !m_run.PastEnd()) {
        ADDRPTR codeStart = m_run.Tell();
        uint16_t code = m_run.ReadCode();
        if ((code >> 8) == 0x1F)
            Escape(code, codeStart);
        else
            Character(code);
    }

    m_textEnd = Advance(m_run.Tell(), -m_run.EndBack());
    m_nTextLength = m_run.Context().out.nLen;
    if (pnLength != nullptr)
        *pnLength = m_nTextLength;
    return m_nTextLength;
}

// Examines the pairs of bytes before the start, nearest first: a keyword or
// indent code before the pair, an escape code, or a byte below 0x21 (the
// phrase begins after it) ends the search.
ADDRPTR CEBDecoder::PhraseStart(const ADDRPTR& start)
{
    int nAvail = std::min<int>(kPhraseLookBack, start.offs) & ~1;
    uint8_t bytes[kPhraseLookBack];
    ADDRPTR from = start;
    from.offs = int16_t(start.offs - nAvail);
    m_run.Seek(from);
    m_pBook->Cursor().ReadBytes(bytes, nAvail);
    for (int k = 1; 2 * k <= nAvail; ++k) {
        int i = nAvail - 2 * k;
        if (i >= 2 && bytes[i - 2] == 0x1F && (bytes[i - 1] == 0x41 || bytes[i - 1] == 0x09))
            return Advance(start, -2 * k - 2);
        if (bytes[i] == 0x1F)
            return Advance(start, -2 * k);
        if (bytes[i] < 0x21 || bytes[i + 1] < 0x21)
            return k == 1 ? start : Advance(start, -2 * k + 2);
    }
    return start;
}

void CEBDecoder::Character(uint16_t code)
{
    DECODE_CONTEXT& ctx = m_run.Context();
    ctx.arg = code;
    if (code == 0)
        return;
    if (m_pBook->IsEBG()) {
        m_run.Emit(code >= 0x0101 && code <= 0x1E1E ? kEmitNarrowGaiji : kEmitChar);
        return;
    }
    if (code >= 0x2121 && code <= 0x7EFE) {
        m_run.Emit(m_pBook->GetType() == kDictTypeEB && (code & 0x80) != 0 ? kEmitGb2312 : kEmitChar);
        return;
    }
    if (code >= 0xA121 && code <= 0xFE7E) {
        int bNarrow = InFont(m_pBook->GetFont(0), code);
        int bWide = InFont(m_pBook->GetFont(1), code);
        if ((bNarrow && !bWide) || ctx.bNarrow)
            m_run.Emit(kEmitNarrowGaiji);
        else if (m_pBook->IsSebxa() && code == 0xA427 && !bWide)
            m_escapes.SebxaSound();
        else
            m_run.Emit(kEmitWideGaiji);
    }
}

void CEBDecoder::Escape(uint16_t code, const ADDRPTR& codeStart)
{
    for (const RULE& rule : m_rules) {
        if (rule.code != code)
            continue;
        if (rule.kind == kRuleSkip) {
            for (int i = 0; i < rule.value; ++i)
                m_pBook->Cursor().ReadByte();
            return;
        }
        if (rule.kind == kRuleReplace) {
            if (rule.value == kBlank) {
                m_run.Context().arg = ' ';
                m_run.Emit(kEmitChar);
            }
            code = rule.value;
        }
        break;
    }

    if (code == kKeyword) {
        uint16_t arg = m_run.ReadWord();
        if (!StopRule(code, arg, codeStart))
            m_run.Emit(kEmitHead);
        return;
    }
    if (code == kIndent) {
        uint16_t arg = m_run.ReadWord();
        if (m_run.AreaId() == 0x00 && StopRule(code, arg, codeStart))
            return;
        m_run.Context().arg = uint32_t(BcdWord(arg));
        m_run.Emit(kEmitIndent);
        return;
    }
    m_escapes.Handle(code, codeStart);
}

int CEBDecoder::StopRule(uint16_t code, uint16_t arg, const ADDRPTR& codeStart)
{
    if (code != m_curStop[0] || arg != m_curStop[1])
        return 0;
    if (++m_nStopSeen < m_nStopCount)
        return 0;
    m_nStopSeen = 0;
    m_run.Emit(kEmitPage);
    int bEnd = m_run.Stopped();
    if (m_bStopAtEnd)
        bEnd = bEnd || m_run.Context().nTextBytes > 0;
    else
        bEnd = bEnd || codeStart.page > m_nLimitPage;
    if (bEnd)
        m_run.End(kStopCodeSize);
    return bEnd;
}

ADDRPTR CEBDecoder::NextTextAddress() const
{
    int nType = m_pBook->GetType();
    if (nType != kDictTypeEB && nType != kDictTypeEPWING)
        return ADDRPTR();
    if (!IsTextArea(m_pBook->FindArea(m_textEnd.page, m_textEnd.offs)))
        return ADDRPTR();
    return m_textEnd;
}

ADDRPTR CEBDecoder::PrevTextAddress()
{
    int nType = m_pBook->GetType();
    if ((nType != kDictTypeEB && nType != kDictTypeEPWING) || m_textStart.page == 0)
        return ADDRPTR();
    m_run.Seek(m_textStart);
    uint16_t w0 = m_pBook->Cursor().ReadWord();
    uint16_t w1 = m_pBook->Cursor().ReadWord();
    if (w0 == kBodyBegin)
        return m_textStart;

    uint8_t stop[4] = {0, 0, 0, 0};
    int bStop = 1;
    if (m_stopCode[0] != 0) {
        w0 = m_stopCode[0];
        w1 = m_stopCode[1];
    } else if (w0 != kKeyword && w0 != kIndent) {
        bStop = 0;
    }
    stop[0] = uint8_t(w0 >> 8);
    stop[1] = uint8_t(w0);
    stop[2] = uint8_t(w1 >> 8);
    stop[3] = uint8_t(w1);

    // Back two bytes at a time while the position is in a text area; a page
    // of zero bytes (a start past the end of the file) ends the search too.
    ADDRPTR pos = m_textStart;
    int nZeroRun = 0;
    for (;;) {
        if (pos.page <= 1 && pos.offs < 2)
            return ADDRPTR();
        pos = Advance(pos, -2);
        if (!IsTextArea(m_pBook->FindArea(pos.page, pos.offs)))
            return m_textStart;
        m_run.Seek(pos);
        uint8_t b[4];
        m_pBook->Cursor().ReadBytes(b, 4);
        if (b[0] == 0x1F && b[1] == 0x02)
            return Advance(pos, 2);
        if (!bStop && b[0] == 0x1F && b[1] == 0x41)
            return pos;
        if (bStop && std::equal(b, b + 4, stop))
            return pos;
        nZeroRun = (b[0] == 0 && b[1] == 0) ? nZeroRun + 1 : 0;
        if (nZeroRun >= CTextRun::kMaxZeroRun)
            return m_textStart;
    }
}
