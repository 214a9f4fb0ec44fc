// CTextRun.cpp -- reading codes and arguments of book text and handing events
// to the emitters. Arguments are big-endian words and packed decimal numbers
// (two digits a byte, high digit first); text addresses are a 4-byte page and
// a 2-byte offset, both packed decimal.
#include "reader/CTextRun.h"

#include "reader/CBookView.h"

CTextRun::CTextRun(CBookView* pBook) : m_pBook(pBook) {}

CTextRun::~CTextRun() = default;

void CTextRun::Begin(const EMITTER_TABLE& table, char* pBuffer, size_t nCapacity,
                     uint32_t nEndPage, int64_t nAreaId, int bHalfWidth)
{
    m_pTable = &table;
    m_ctx = DECODE_CONTEXT();
    m_ctx.out.pBuf = pBuffer;
    m_ctx.out.nCap = pBuffer ? nCapacity : 0;
    m_ctx.bHalfWidth = bHalfWidth;
    if (m_ctx.out.nCap > 0)
        pBuffer[0] = 0;
    m_nEndPage = nEndPage;
    m_nAreaId = nAreaId;
    m_nZeroRun = 0;
    m_nEndBack = 0;
}

int CTextRun::IsEpwing() const { return m_pBook->GetType() == kDictTypeEPWING; }
int CTextRun::IsSebxa() const { return m_pBook->IsSebxa(); }
int CTextRun::IsEBG() const { return m_pBook->IsEBG(); }

int CTextRun::InMenuArea() const
{
    switch (m_nAreaId) {
    case 0x0E: case 0x0F: case 0x10: case 0x11: case 0xEE: case 0xEF:
        return 1;
    default:
        return 0;
    }
}

uint16_t CTextRun::ReadCode()
{
    if (!IsEBG())
        return ReadWord();
    uint8_t b = m_pBook->Cursor().ReadByte();
    FONT_INFO narrow = m_pBook->GetFont(0);
    int bTwoBytes = b == 0x1F ||
                    (narrow.lastCode != 0 && b >= (narrow.firstCode >> 8) && b <= (narrow.lastCode >> 8));
    uint16_t code = bTwoBytes ? uint16_t(b << 8 | m_pBook->Cursor().ReadByte()) : b;
    m_nZeroRun = code == 0 ? m_nZeroRun + 1 : 0;
    return code;
}

// Zero words count towards the zero run too: past the end of a file every
// read gives zeros, and loops over arguments must end there as well.
uint16_t CTextRun::ReadWord()
{
    uint16_t w = m_pBook->Cursor().ReadWord();
    m_nZeroRun = w == 0 ? m_nZeroRun + 1 : 0;
    return w;
}
uint8_t CTextRun::ReadByte() { return m_pBook->Cursor().ReadByte(); }

int CTextRun::Bcd(int n)
{
    return int(m_pBook->Cursor().ReadBcd(n));
}

ADDRPTR CTextRun::ReadAddress()
{
    ADDRPTR a;
    a.page = uint32_t(m_pBook->Cursor().ReadBcd(4));
    a.offs = int16_t(m_pBook->Cursor().ReadBcd(2));
    return a;
}

ADDRPTR CTextRun::Tell() const
{
    ADDRPTR a;
    a.page = m_pBook->Cursor().GetPage();
    int nOffs = m_pBook->Cursor().GetOffset();
    if (nOffs >= CBlockCursor::kBlockSize) {
        ++a.page;
        nOffs = 0;
    }
    a.offs = int16_t(nOffs);
    return a;
}

// Zero codes read before a move are not in a row with those after it: a
// graphic menu that runs into empty pages must not end the text it was
// called from.
void CTextRun::Seek(const ADDRPTR& pos)
{
    m_nZeroRun = 0;
    m_pBook->Cursor().SetPage(pos.page);
    if (pos.offs > 0)
        m_pBook->Cursor().SetOffset(pos.offs);
}

int CTextRun::PastPage(uint32_t nLastPage) const
{
    return Tell().page > nLastPage || m_nZeroRun >= kMaxZeroRun;
}

uint32_t CTextRun::LastPageAt(const ADDRPTR& pos) const
{
    const AREA_INFO* pArea = m_pBook->FindArea(pos.page, pos.offs);
    if (pArea == nullptr || pArea->pageCount == 0)
        return m_pBook->Areas().GetLastPage();
    return pArea->firstPage + (pArea->pageCount - 1);
}

const AREA_INFO* CTextRun::FindTargetArea(uint32_t id) const
{
    const AREA_INFO* pArea = m_pBook->FindAreaById(id);
    if (pArea == nullptr && (id == 0x90 || id == 0x70))
        pArea = m_pBook->FindAreaById(id + 1);
    return pArea;
}

int CTextRun::Emit(int nSlot)
{
    if (nSlot < 0 || nSlot >= kEmitSlotCount || m_pTable->slots[nSlot] == nullptr)
        return 0;
    int r = m_pTable->slots[nSlot](m_ctx);
    if (r == tagged::kNoRoom)
        m_ctx.bStop = 1;
    return r;
}

int CTextRun::HasSlot(int nSlot) const
{
    return nSlot >= 0 && nSlot < kEmitSlotCount && m_pTable->slots[nSlot] != nullptr;
}

void CTextRun::End(int nBack)
{
    m_ctx.bStop = 1;
    m_nEndBack = nBack;
}
