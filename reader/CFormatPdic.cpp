// CFormatPdic.cpp -- a PDIC dictionary (.DIC) behind the book reader. Queries
// arrive in UTF-16 and are handed to the format as UTF-16; the text at an
// address is addressed by index entry and record position (the PDIC block and
// position); the title is the headword of the side record, read from the hit
// list's joined PDIC pool.
// The hits of a search stay in the PDIC reader until DeliverHits copies them
// (records and pool) into the hit list; a new search or Close drops them.
#include "reader/CFormatPdic.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicText.h"
#include "reader/CCatalog.h"
#include "reader/FormatProgress.h"
#include "reader/FormatTable.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

// Most bytes the information dump of a PDIC header fills.
constexpr size_t kInfoBytes = 8192;

// The side record k of the list, or null.
const PDIC_HIT* SideRecord(const CItemList& list, uint32_t k)
{
    const PDIC_HIT* p = list.GetSide<PDIC_HIT>(kDictTypePDIC);
    return p && k < uint32_t(list.GetSideCount(kDictTypePDIC)) ? &p[k] : nullptr;
}

}  // namespace

CFormatPdic::CFormatPdic() = default;

CFormatPdic::~CFormatPdic() = default;

int CFormatPdic::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    CPDicReader reader;
    if (reader.Open(ToU16Path(path)) != 0)
        return 0;
    info = SUBBOOK_INFO();
    info.charCode = 1;
    info.indexPage = 1;
    const std::u16string stem = ToU16Path(path.stem());
    Utf16ToCp932(info.title, sizeof(info.title) - 1, stem.data(), stem.size());
    info.szName = stem;
    return 1;
}

uint32_t CFormatPdic::HostPage(const CItemList& list, uint32_t k)
{
    const PDIC_HIT* p = SideRecord(list, k);
    return p ? p->nIndex : 0;
}

int CFormatPdic::HostOffs(const CItemList& list, uint32_t k)
{
    const PDIC_HIT* p = SideRecord(list, k);
    return p ? int(p->nPos) : 0;
}

int CFormatPdic::Open(const std::filesystem::path& path)
{
    Close();
    auto pReader = std::make_unique<CPDicReader>();
    if (pReader->Open(ToU16Path(path)) != 0)
        return 0;
    m_pReader = std::move(pReader);
    return 1;
}

void CFormatPdic::Close()
{
    m_pReader.reset();
    m_nHits = 0;
    m_bTruncated = 0;
}

int CFormatPdic::IsOpen() const
{
    return m_pReader ? 1 : 0;
}

int CFormatPdic::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    m_nHits = 0;
    m_bTruncated = 0;
    if (!m_pReader || !szQuery)
        return 0;
    m_pReader->ClearHits();
    // The combined search of a word dictionary is its forward search.
    if (nMethod != kSearchForward && nMethod != kSearchExact && nMethod != kSearchCombined)
        return 0;
    bool bLimit = false;
    m_nHits = std::max(0, m_pReader->Search(szQuery, nMethod == kSearchExact, nLimit, &bLimit));
    m_bTruncated = bLimit ? 1 : 0;
    return m_nHits;
}

int CFormatPdic::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                                const std::atomic<int>& stop)
{
    m_nHits = 0;
    m_bTruncated = 0;
    if (!m_pReader || !szQuery)
        return 0;
    m_pReader->ClearHits();
    FORMAT_PROGRESS<bool> relay(pfnProgress, pContext, stop);
    bool bLimit = false;
    m_nHits = std::max(0, m_pReader->FullTextSearch(szQuery, nLimit, &bLimit, &relay.abort,
                                                    &FORMAT_PROGRESS<bool>::Relay, &relay,
                                                    kPDicInHead | kPDicInTrans | kPDicInExample));
    m_bTruncated = bLimit || relay.abort.load() ? 1 : 0;
    return m_nHits;
}

int CFormatPdic::IsTruncated() const
{
    return m_bTruncated;
}

int CFormatPdic::DeliverHits(CItemList* pList)
{
    if (!m_pReader || !pList || m_nHits <= 0)
        return 0;
    int nCount = 0;
    const PDIC_HIT* pHits = m_pReader->GetHits(&nCount);
    size_t nPool = 0;
    const uint8_t* pPool = m_pReader->GetPool(&nPool);
    if (!pHits || nCount <= 0 || nPool > size_t(INT32_MAX)) {
        m_pReader->ClearHits();
        m_nHits = 0;
        return 0;
    }
    const int nOld = pList->GetCount();
    const uint32_t nSide = uint32_t(pList->GetSideCount(kDictTypePDIC));
    if (pList->SetCount(nOld + nCount) != nOld + nCount ||
        pList->AppendSide(kDictTypePDIC, pHits, nCount, pPool, int(nPool), &PDIC_HIT::nHeadOffs) !=
            int(nSide) + nCount) {
        pList->SetCount(nOld);
        m_pReader->ClearHits();
        m_nHits = 0;
        return 0;
    }
    HIT_ITEM* pItems = pList->GetHits() + nOld;
    for (int i = 0; i < nCount; ++i) {
        pItems[i] = HIT_ITEM();
        pItems[i].head.page = pItems[i].text.page = nSide + uint32_t(i);
        pItems[i].valid = 1;
    }
    m_pReader->ClearHits();
    m_nHits = 0;
    return nCount;
}

int CFormatPdic::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity, int bOneEntry,
                            int)
{
    const PDIC_HIT* pHit = SideRecord(list, k);
    if (!m_pReader || !pHit)
        return 0;
    PDIC_TEXT_OPTIONS options;
    options.bOneEntry = bOneEntry != 0;
    options.bPhonetic = m_bPhonetic != 0;
    options.nSoftLimit = size_t(std::max(0, m_nEntryLimit));
    return int(PDicEntryText(*m_pReader, *pHit, pBuffer, size_t(nCapacity), options));
}

int CFormatPdic::GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity)
{
    if (!m_pReader || nOffset < 0)
        return 0;
    PDIC_TEXT_OPTIONS options;
    options.bOneEntry = true;
    options.bPhonetic = m_bPhonetic != 0;
    return int(PDicTextAt(*m_pReader, nPage, uint32_t(nOffset), pBuffer, size_t(nCapacity), options));
}

int CFormatPdic::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    const PDIC_HIT* pHit = SideRecord(list, k);
    if (!m_pReader || !pHit)
        return 0;
    return int(PDicHeadwordText(*m_pReader, *pHit, list.GetSidePool(kDictTypePDIC),
                                size_t(list.GetSidePoolSize(kDictTypePDIC)), pBuffer,
                                size_t(nCapacity)));
}

int CFormatPdic::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!m_pReader)
        return 0;
    std::vector<char> info(kInfoBytes, 0);
    const int n = m_pReader->DumpInfo(info.data(), info.size());
    if (n <= 0)
        return 0;
    return int(Cp932ToUtf16(pBuffer, size_t(nCapacity), info.data(), size_t(n)));
}

int CFormatPdic::GetCopyright(char16_t*, int)
{
    return 0;   // a PDIC dictionary carries no copyright page
}

int CFormatPdic::GetMenu(char16_t*, int)
{
    return 0;   // a PDIC dictionary has no menu
}

int CFormatPdic::HaveSearchMethod(int nMethod) const
{
    // PDIC dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}

void CFormatPdic::SetTextOptions(int bPhonetic, int nEntryLimit)
{
    m_bPhonetic = bPhonetic;
    m_nEntryLimit = nEntryLimit;
}
