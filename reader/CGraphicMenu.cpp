// CGraphicMenu.cpp -- reading the graphic menu of an EB-family book.
// Layout at the menu address (words big-endian, numbers packed decimal):
//   1F45 w w                    the menu begins (its word and one more skipped)
//   1F31 kind BCD2 w BCD2 h     the picture: codes up to 1F51, then its address
//   1F32 BCD2 x BCD2 y .. 1F52 address     an area linking to a picture menu
//   1F3F BCD2 x BCD2 y .. 1F5F address     an area linking to a colour picture
//   1F42 BCD2 x BCD2 y .. 1F62 address     an area linking to a text
//   1F33 BCD2 x BCD2 y .. 1F53 w BCD1 m s f BCD1 m s f   an area playing a sound
//   1F36 BCD2 x BCD2 y word id  an area linking to the first page of area id
//   1F65                        the menu ends
// The menu usually lies in an area of its own, so every loop ends past the
// last page of the area holding the menu address rather than that of the
// text: a menu without its end code cannot run on.
#include "reader/CGraphicMenu.h"

#include "reader/CBookView.h"
#include "reader/CTextRun.h"
#include "reader/EBEmitters.h"

namespace {

constexpr uint16_t kMenuBegin = 0x1F45;
constexpr uint16_t kMenuEnd = 0x1F65;

}  // namespace

CGraphicMenu::CGraphicMenu(CTextRun* pRun) : m_pRun(pRun) {}

CGraphicMenu::~CGraphicMenu() = default;

void CGraphicMenu::Read(const ADDRPTR& addr)
{
    m_picture = addr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nAreas = 0;
    m_bMenuEnd = 0;

    ADDRPTR saved = m_pRun->Tell();
    const AREA_INFO* pArea = m_pRun->Book().FindArea(saved.page, saved.offs);
    if (pArea == nullptr || pArea->id != 0x00)
        return;
    m_nLastPage = m_pRun->LastPageAt(addr);
    m_pRun->Seek(addr);
    if (m_pRun->ReadCode() == kMenuBegin) {
        m_pRun->ReadWord();
        m_pRun->ReadWord();
        ReadEntries();
    }
    m_pRun->Seek(saved);
}

int CGraphicMenu::SkipTo(uint16_t nClose)
{
    while (!m_pRun->PastPage(m_nLastPage)) {
        uint16_t code = m_pRun->ReadCode();
        if (code == nClose)
            return 1;
        if (code == kMenuEnd) {
            m_bMenuEnd = 1;
            return 0;
        }
    }
    return 0;
}

void CGraphicMenu::AddArea(const AREA& area)
{
    if (m_nAreas < kMaxAreas)
        m_areas[m_nAreas++] = area;
}

void CGraphicMenu::ReadEntries()
{
    while (!m_bMenuEnd && !m_pRun->PastPage(m_nLastPage)) {
        uint16_t code = m_pRun->ReadCode();
        AREA area;
        switch (code) {
        case kMenuEnd:
            return;
        case 0x1F31:
            m_pRun->ReadWord();
            m_nWidth = m_pRun->Bcd(2);
            m_nHeight = m_pRun->Bcd(2);
            if (SkipTo(0x1F51))
                m_picture = m_pRun->ReadAddress();
            break;
        case 0x1F32:
        case 0x1F3F:
        case 0x1F42: {
            area.x = m_pRun->Bcd(2);
            area.y = m_pRun->Bcd(2);
            uint16_t close = code == 0x1F32 ? 0x1F52 : code == 0x1F3F ? 0x1F5F : 0x1F62;
            if (SkipTo(close)) {
                area.target = m_pRun->ReadAddress();
                AddArea(area);
            }
            break;
        }
        case 0x1F33:
            area.x = m_pRun->Bcd(2);
            area.y = m_pRun->Bcd(2);
            if (SkipTo(0x1F53)) {
                m_pRun->ReadWord();
                int m1 = m_pRun->Bcd(1), s1 = m_pRun->Bcd(1), f1 = m_pRun->Bcd(1);
                int m2 = m_pRun->Bcd(1), s2 = m_pRun->Bcd(1), f2 = m_pRun->Bcd(1);
                area.bSound = 1;
                area.startFrame = uint32_t((m1 * 60 + s1) * 75 + f1 - 1);
                area.endFrame = uint32_t((m2 * 60 + s2) * 75 + f2);
                AddArea(area);
            }
            break;
        case 0x1F36: {
            area.x = m_pRun->Bcd(2);
            area.y = m_pRun->Bcd(2);
            uint16_t id = m_pRun->ReadWord();
            const AREA_INFO* pTarget = m_pRun->FindTargetArea(id);
            if (pTarget != nullptr) {
                area.target.page = pTarget->firstPage;
                area.target.offs = 0;
                AddArea(area);
            }
            break;
        }
        default:
            break;
        }
    }
}

void CGraphicMenu::Write(int nKind)
{
    DECODE_CONTEXT& ctx = m_pRun->Context();
    ctx.targetPage = m_picture.page;
    ctx.targetOffs = m_picture.offs;
    ctx.w = m_nWidth;
    ctx.h = m_nHeight;
    ctx.nKind = nKind;
    ctx.bAnchor = 0;
    m_pRun->Emit(kEmitPictureEnd);
    for (int i = 0; i < m_nAreas && !m_pRun->Stopped(); ++i) {
        const AREA& a = m_areas[i];
        ctx.x = a.x;
        ctx.y = a.y;
        ctx.w = 0;
        ctx.h = 0;
        if (a.bSound) {
            ctx.targetPage = a.startFrame;
            ctx.page2 = a.endFrame;
            m_pRun->Emit(kEmitAreaSound);
        } else {
            ctx.targetPage = a.target.page;
            ctx.targetOffs = a.target.offs;
            m_pRun->Emit(kEmitAreaHref);
        }
    }
}
