// CFtsTextScan.cpp -- the text of a book as n-grams and entry starts.
//
// The text area is read as big-endian 16-bit codes from its first page up
// to the end of its last page; the position of a code is (page - first
// page) * 2048 + offset, noted before the code is read.
//   0x0000                        skipped
//   0x2121-0x7EFF, low byte < 0x80  a character (JIS X 0208)
//   0x1Fxx                        an escape code; its arguments are skipped
//                                 by the table in Handle()
//   anything else (gaiji 0xA121-0xFE7E, ...)  skipped
// Entry starts: an indent 0x1F09 of level 1 starts an entry; until the first
// such indent every 0x1F02 (text start) and 0x1F41 (keyword) does.
//
// A character becomes a Shift_JIS value, in narrow passages (0x1F04 ...
// 0x1F05) its half-width form when it has one; A-Z are lowered. It forms
// a bigram with the character kept before it when that one lies right
// before it (2 bytes), else that one stands alone as a unigram; so no
// n-gram spans a dropped character, a skipped code or an escape sequence,
// and the last character of the area gets no n-gram.
#include "ftsbuild/CFtsTextScan.h"

#include "fts/CFtsNgramTable.h"
#include "fts/CFtsWriter.h"
#include "fts/FtsLayout.h"
#include "fts/FtsProgress.h"
#include "reader/CBlockCursor.h"
#include "text/jclib.h"

namespace {

constexpr uint32_t kPage = FtsLayout::kPageSize;
constexpr uint16_t kIdeoSpace = 0x2121;
constexpr uint16_t kSjisSymbolsFirst = 0x8140;
constexpr uint16_t kSjisSymbolsLast = 0x81FC;
constexpr uint16_t kSjisHiraganaFirst = 0x829F;

bool IsAsciiAlnum(uint16_t s)
{
    return (s >= '0' && s <= '9') || (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z');
}

}  // namespace

CFtsTextScan::CFtsTextScan(CBlockCursor* pCursor, CFtsNgramTable* pTable, CFtsWriter* pWriter,
                           FTS_PROGRESS* pProgress)
    : m_pCursor(pCursor), m_pTable(pTable), m_pWriter(pWriter), m_pProgress(pProgress)
{
}

CFtsTextScan::~CFtsTextScan() = default;

bool CFtsTextScan::AtEnd() const
{
    const uint32_t nPage = m_pCursor->GetPage();
    return nPage > m_area.nLastPage || (nPage == m_area.nLastPage && m_pCursor->GetOffset() >= int(kPage));
}

uint32_t CFtsTextScan::Position() const
{
    return (m_pCursor->GetPage() - m_area.nFirstPage) * kPage + uint32_t(m_pCursor->GetOffset());
}

void CFtsTextScan::Skip(int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        m_pCursor->ReadByte();
}

int CFtsTextScan::Run(const FTS_SCAN_AREA& area)
{
    m_area = area;
    m_bNarrow = false;
    m_bIndentStarts = false;
    m_bHavePrev = false;
    if (area.nFirstPage == 0 || area.nLastPage < area.nFirstPage)
        return 1;
    m_pCursor->SetPage(area.nFirstPage);
    uint32_t nShown = 0;   // progress is published once per page
    while (!AtEnd()) {
        if (m_pProgress->bAbort.load(std::memory_order_relaxed))
            return 0;
        const uint32_t nPos = Position();
        if (m_pCursor->GetPage() != nShown) {
            nShown = m_pCursor->GetPage();
            m_pProgress->nDone.store(int(nShown - area.nFirstPage));
        }
        Handle(m_pCursor->ReadWord(), nPos);
    }
    return 1;
}

void CFtsTextScan::Handle(uint16_t code, uint32_t nPos)
{
    for (;;) {
        if (code == 0)
            return;
        if ((code >> 8) != 0x1F) {
            if (code >= 0x2121 && code <= 0x7EFF && (code & 0xFF) < 0x80)
                AddChar(code, nPos);
            return;
        }
        switch (code) {
        case 0x1F09:
            if (m_pCursor->ReadWord() == 1) {
                m_pWriter->AddTitle(nPos);
                m_bIndentStarts = true;
            }
            return;
        case 0x1F02:
            if (!m_bIndentStarts)
                m_pWriter->AddTitle(nPos);
            return;
        case 0x1F41:
            if (!m_bIndentStarts)
                m_pWriter->AddTitle(nPos);
            Skip(2);
            return;
        case 0x1F04:
            m_bNarrow = true;
            return;
        case 0x1F05:
            m_bNarrow = false;
            return;
        case 0x1F45: case 0x1FE0: case 0x1FE2: case 0x1F1A: case 0x1F1B: case 0x1F1E: case 0x1F1F:
        case 0x1F4C:
            Skip(2);
            return;
        case 0x1F1C:
            if (!m_area.bEBFamily) {
                Skip(2);
                return;
            }
            while (!AtEnd() && !m_pProgress->bAbort.load() && m_pCursor->ReadWord() != 0x1F1D) {
            }
            return;
        case 0x1F1D:
            if (!m_area.bEBFamily)
                Skip(2);
            return;
        case 0x1F14:
        case 0x1F67: {
            uint16_t w = m_pCursor->ReadWord();
            while ((w >> 8) == 0x1E && !AtEnd() && !m_pProgress->bAbort.load())
                w = m_pCursor->ReadWord();
            if ((w >> 8) == 0x1E)
                return;
            code = w;     // handled as the next code, at the position of the escape
            continue;
        }
        case 0x1F15: {
            const uint16_t w = m_pCursor->ReadWord();
            if ((w >> 8) != 0x1F)
                return;
            code = w;
            continue;
        }
        case 0x1F31: case 0x1F4B: case 0x1F51: case 0x1F52: case 0x1F5F: case 0x1F62: case 0x1F63:
        case 0x1F64: case 0x1F66:
            Skip(6);
            return;
        case 0x1F35:
            Skip(4);
            while (!AtEnd() && m_pCursor->ReadByte() != 0x1F) {
            }
            Skip(1);
            return;
        case 0x1F39:
            Skip(22);
            return;
        case 0x1F3C:
        case 0x1F4D:
            Skip(18);
            return;
        case 0x1F44:
            Skip(10);
            return;
        case 0x1F4A:
            Skip(16);
            return;
        case 0x1F4F:
            Skip(32);
            return;
        case 0x1F53:
            Skip(8);
            return;
        default:
            return;
        }
    }
}

void CFtsTextScan::AddChar(uint16_t code, uint32_t nPos)
{
    if (code == kIdeoSpace && !(m_area.nIndexMask & FtsLayout::kMaskIdeoSpace))
        return;
    uint16_t s = jclib::JisToSjis(code);
    if (m_bNarrow && s < kSjisHiraganaFirst)
        s = jclib::ToHalfWidth(s);
    if (m_area.nIndexMask & FtsLayout::kMaskNoSymbols) {
        if (s <= 0xFF && !IsAsciiAlnum(s))
            return;
        if (s >= kSjisSymbolsFirst && s <= kSjisSymbolsLast)
            return;
    }
    if (s >= 'A' && s <= 'Z')
        s = uint16_t(s - 'A' + 'a');
    if (m_bHavePrev) {
        const bool bAdjacent = nPos - m_nPrevPos == 2;
        m_pTable->Add(CFtsNgramTable::MakeKey(m_prev, bAdjacent ? s : 0), m_nPrevPos);
    }
    m_prev = s;
    m_nPrevPos = nPos;
    m_bHavePrev = true;
}
