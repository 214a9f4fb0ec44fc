// CFormatDictd.cpp -- a dictd database behind the book reader.
// Side records are kept in the hit list's STAR_HIT list, which holds what a
// dictd hit needs too: instance is this part's open number (a record of
// another database or of an earlier open is not this one's), idxOffset the
// entry's number in the index, dataOffset and dataSize its body. The text
// of hit k holds the entries from k on with the same headword, each body in
// its own block; bodies begin with their headword, so no heading is added.
#include "reader/CFormatDictd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/CDictdReader.h"
#include "formats/DictdHtml.h"
#include "reader/CCatalog.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

constexpr size_t kQueryBytes = 256;
std::atomic<uint32_t> g_nNextInstance{1};

std::string QueryUtf8(const char16_t* szQuery)
{
    std::string q = Utf16ToUtf8(szQuery);
    if (q.size() > kQueryBytes) {
        size_t n = kQueryBytes;
        while (n > 0 && (uint8_t(q[n]) & 0xC0) == 0x80)
            --n;
        q.resize(n);
    }
    return q;
}

int Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity < 1)
        return 0;
    const size_t n = std::min(text.size(), size_t(nCapacity - 1));
    std::copy_n(text.data(), n, pBuffer);
    pBuffer[n] = 0;
    return int(n);
}

}  // namespace

CFormatDictd::CFormatDictd() = default;

CFormatDictd::~CFormatDictd() = default;

int CFormatDictd::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    const std::string name = CDictdReader::ReadShortName(path);
    if (name.empty())
        return 0;
    info = SUBBOOK_INFO();
    info.charCode = 1;
    info.indexPage = 1;
    size_t n = std::min(name.size(), sizeof(info.title) - 2);
    while (n > 0 && n < name.size() && (uint8_t(name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(info.title, name.data(), n);
    const std::u16string stem = ToU16Path(path.stem());
    Utf16ToCp932(info.dirName, sizeof(info.dirName), stem.data(), stem.size());
    return 1;
}

int CFormatDictd::Open(const std::filesystem::path& path)
{
    Close();
    auto pDb = std::make_unique<CDictdReader>();
    if (!pDb->Open(path))
        return 0;
    m_pDb = std::move(pDb);
    m_nInstance = g_nNextInstance++;
    return 1;
}

void CFormatDictd::Close()
{
    m_pDb.reset();
    m_bTruncated = 0;
}

int CFormatDictd::IsOpen() const
{
    return m_pDb ? 1 : 0;
}

int CFormatDictd::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    m_bTruncated = 0;
    if (!m_pDb || !szQuery)
        return 0;
    if (nMethod == kSearchCombined)
        nMethod = kSearchForward;
    int bLimit = 0;
    const int n = m_pDb->Search(QueryUtf8(szQuery), nMethod, nLimit, &bLimit);
    m_bTruncated = bLimit ? 1 : 0;
    return std::max(0, n);
}

int CFormatDictd::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                                 const std::atomic<int>& stop)
{
    m_bTruncated = 0;
    if (!m_pDb || !szQuery)
        return 0;
    int bLimit = 0;
    const int n = m_pDb->FullTextSearch(QueryUtf8(szQuery), nLimit, &bLimit, &stop, pfnProgress, pContext);
    m_bTruncated = bLimit ? 1 : 0;
    return std::max(0, n);
}

int CFormatDictd::IsTruncated() const
{
    return m_bTruncated;
}

int CFormatDictd::DeliverHits(CItemList* pList)
{
    if (!m_pDb || !pList)
        return 0;
    const std::vector<uint32_t>& hits = m_pDb->Hits();
    const int nCount = int(hits.size());
    if (nCount <= 0)
        return 0;
    std::vector<STAR_HIT> records;
    records.reserve(hits.size());
    for (uint32_t h : hits) {
        const DICTD_ENTRY& e = m_pDb->Index().At(h);
        records.push_back(STAR_HIT{m_nInstance, h, uint32_t(std::min<uint64_t>(e.nOffset, UINT32_MAX)), e.nSize});
    }
    const int nOld = pList->GetCount();
    const uint32_t nSide = uint32_t(pList->GetStarCount());
    if (pList->SetCount(nOld + nCount) != nOld + nCount ||
        pList->AppendStar(records.data(), nCount) != int(nSide) + nCount) {
        pList->SetCount(nOld);
        m_pDb->ClearHits();
        return 0;
    }
    HIT_ITEM* pItems = pList->GetHits() + nOld;
    for (int i = 0; i < nCount; ++i) {
        pItems[i] = HIT_ITEM();
        pItems[i].head.page = pItems[i].text.page = nSide + uint32_t(i);
        pItems[i].valid = 1;
    }
    m_pDb->ClearHits();
    return nCount;
}

int64_t CFormatDictd::EntryOf(const CItemList& list, uint32_t k) const
{
    if (!m_pDb || !list.GetStar() || k >= uint32_t(list.GetStarCount()))
        return -1;
    const STAR_HIT& r = list.GetStar()[k];
    if (r.instance != m_nInstance || r.idxOffset >= m_pDb->Count())
        return -1;
    return r.idxOffset;
}

uint32_t CFormatDictd::HostPage(const CItemList& list, uint32_t k)
{
    if (!list.GetStar() || k >= uint32_t(list.GetStarCount()) || list.GetStar()[k].idxOffset == UINT32_MAX)
        return 0;
    return list.GetStar()[k].idxOffset + 1;
}

int CFormatDictd::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity, int bOneEntry,
                             int)
{
    const int64_t nFirst = EntryOf(list, k);
    if (nFirst < 0 || nCapacity < 1)
        return 0;
    const std::string key = m_pDb->Headword(uint32_t(nFirst));
    std::u16string out;
    for (uint32_t i = k; i < uint32_t(list.GetStarCount()); ++i) {
        const int64_t n = EntryOf(list, i);
        if (i > k) {
            if (bOneEntry || n < 0 || m_pDb->Headword(uint32_t(n)) != key)
                break;
            if (m_nEntryLimit > 0 && out.size() >= size_t(m_nEntryLimit))
                break;
        }
        if (n < 0)
            continue;
        const std::u16string text = Utf8ToUtf16(m_pDb->EntryHtml(uint32_t(n)));
        if (out.size() + text.size() + 1 > size_t(nCapacity))
            break;
        out += text;
    }
    return Deliver(out, pBuffer, nCapacity);
}

int CFormatDictd::GetTextAt(uint32_t nPage, int, char16_t* pBuffer, int nCapacity)
{
    if (!m_pDb || nPage == 0 || nPage > m_pDb->Count())
        return 0;
    return Deliver(Utf8ToUtf16(m_pDb->EntryHtml(nPage - 1)), pBuffer, nCapacity);
}

int CFormatDictd::GetPlainTextAt(uint32_t nPage, char16_t* pBuffer, int nCapacity)
{
    if (!m_pDb || nPage == 0 || nPage > m_pDb->Count())
        return 0;
    return Deliver(Utf8ToUtf16(m_pDb->Body(nPage - 1)), pBuffer, nCapacity);
}

int CFormatDictd::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    const int64_t n = EntryOf(list, k);
    if (n < 0)
        return 0;
    return Deliver(Utf16Head(Utf8ToUtf16(m_pDb->Headword(uint32_t(n))), 255), pBuffer, nCapacity);
}

int CFormatDictd::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!m_pDb)
        return 0;
    return Deliver(Utf8ToUtf16(m_pDb->DumpInfo()), pBuffer, nCapacity);
}

int CFormatDictd::GetCopyright(char16_t* pBuffer, int nCapacity)
{
    if (!m_pDb)
        return 0;
    const std::string html = DictdBodyToHtml(m_pDb->ShortName() + "\n\n" + m_pDb->Information());
    return Deliver(Utf8ToUtf16(html), pBuffer, nCapacity);
}

int CFormatDictd::GetMenu(char16_t*, int)
{
    return 0;   // a dictd database has no menu
}

int CFormatDictd::HaveSearchMethod(int nMethod) const
{
    switch (nMethod) {
    case kSearchForward: case kSearchExact: case kSearchBackward: case kSearchKeyword: case kSearchFullText:
    case kSearchMatchSubstring: case kSearchMatchRe: case kSearchMatchRegexp: case kSearchMatchSoundex:
    case kSearchMatchLev: case kSearchMatchFirst: case kSearchMatchLast: case kSearchMatchNprefix:
        return 1;
    default:
        return 0;
    }
}

void CFormatDictd::SetTextOptions(int, int nEntryLimit)
{
    m_nEntryLimit = nEntryLimit;
}
