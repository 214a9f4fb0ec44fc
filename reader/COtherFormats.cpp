// COtherFormats.cpp -- the switch on the dictionary type. Every operation
// picks the part of the open type; with nothing open, or a buffer that
// cannot hold the terminating 0, it answers the failure value without
// calling a part. Text operations leave a terminated (possibly empty)
// string in any buffer they are given.
#include "reader/COtherFormats.h"

#include "text/PathText.h"

namespace {

// Starts a text operation: 1 when the buffer can take text, after writing
// the terminating 0 that an empty answer leaves.
int BeginText(char16_t* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity < 1)
        return 0;
    pBuffer[0] = 0;
    return 1;
}

// A part's text length bounded by the buffer, with the 0 written after it.
int EndText(char16_t* pBuffer, int nCapacity, int nLength)
{
    if (nLength < 0 || nLength >= nCapacity)
        nLength = 0;
    pBuffer[nLength] = 0;
    return nLength;
}

}  // namespace

COtherFormats::COtherFormats() = default;

COtherFormats::~COtherFormats()
{
    Close();
}

int COtherFormats::Serves(int nType)
{
    return nType == kDictTypePDIC || nType == kDictTypeUser || nType == kDictTypeStarDict ||
           nType == kDictTypeMDict || nType == kDictTypeDictd;
}

int COtherFormats::ReadCatalogRecord(int nType, const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    switch (nType) {
    case kDictTypePDIC:
        return CFormatPdic::ReadCatalogRecord(path, info);
    case kDictTypeUser:
        return CFormatUserDict::ReadCatalogRecord(path, info);
    case kDictTypeStarDict:
        return CFormatStarDict::ReadCatalogRecord(path, info);
    case kDictTypeMDict:
        return CFormatMDict::ReadCatalogRecord(path, info);
    case kDictTypeDictd:
        return CFormatDictd::ReadCatalogRecord(path, info);
    default:
        return 0;
    }
}

int COtherFormats::Open(int nType, const std::filesystem::path& path)
{
    Close();
    int bOpened = 0;
    switch (nType) {
    case kDictTypePDIC:
        bOpened = m_pdic.Open(path);
        break;
    case kDictTypeUser:
        bOpened = m_user.Open(path);
        break;
    case kDictTypeStarDict:
        bOpened = m_star.Open(path);
        break;
    case kDictTypeMDict:
        bOpened = m_mdict.Open(path);
        break;
    case kDictTypeDictd:
        bOpened = m_dictd.Open(path);
        break;
    default:
        break;
    }
    if (bOpened > 0)
        m_nType = nType;
    return bOpened > 0 ? 1 : 0;
}

void COtherFormats::Close()
{
    OnPart([&](auto& part) { part.Close(); return 0; }, 0);
    m_nType = kDictTypeData;
}

int COtherFormats::IsOpen() const
{
    return m_nType != kDictTypeData;
}

int COtherFormats::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    if (!szQuery)
        return 0;
    if (nLimit < 1)
        nLimit = 0;
    return OnPart([&](auto& part) { return part.WordSearch(szQuery, nMethod, nLimit); }, 0);
}

int COtherFormats::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext,
                                  int nLimit)
{
    if (!szQuery)
        return 0;
    if (nLimit < 1)
        nLimit = 0;
    return OnPart([&](auto& part) { return part.FullTextSearch(szQuery, pfnProgress, pContext, nLimit, m_nStop); }, 0);
}

int COtherFormats::IsTruncated() const
{
    return OnPart([&](auto& part) { return part.IsTruncated(); }, 0);
}

int COtherFormats::DeliverHits(CItemList* pList)
{
    if (!pList)
        return 0;
    return OnPart([&](auto& part) { return part.DeliverHits(pList); }, 0);
}

int COtherFormats::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity,
                              int bOneEntry, int bHead)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetHitText(list, k, pBuffer, nCapacity, bOneEntry, bHead); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetTextAt(nPage, nOffset, pBuffer, nCapacity); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetTitle(list, k, pBuffer, nCapacity); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetInformation(pBuffer, nCapacity); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetCopyright(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetCopyright(pBuffer, nCapacity); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetMenu(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    int n = 0;
    n = OnPart([&](auto& part) { return part.GetMenu(pBuffer, nCapacity); }, n);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::HaveSearchMethod(int nMethod) const
{
    return OnPart([&](auto& part) { return part.HaveSearchMethod(nMethod); }, 0);
}

void COtherFormats::SetResourceFolder(const std::filesystem::path& folder)
{
    m_mdict.SetResourceFolder(folder);
}

int COtherFormats::SearchById(const char16_t* szKey, int* pRowId)
{
    if (m_nType == kDictTypeUser)
        return m_user.SearchById(szKey, pRowId);
    if (pRowId)
        *pRowId = -1;
    return -1;
}

int COtherFormats::GetRowText(int nRowId, char16_t* pBuffer, int nCapacity, int bPhonetic)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    const int n = m_nType == kDictTypeUser ? m_user.GetRowText(nRowId, pBuffer, nCapacity, bPhonetic) : 0;
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::TextIsTagged() const
{
    return m_nType == kDictTypePDIC ? 1 : 0;
}

void COtherFormats::SetTextOptions(int bPhonetic, int nEntryLimit)
{
    m_pdic.SetTextOptions(bPhonetic, nEntryLimit);
    m_star.SetTextOptions(bPhonetic, nEntryLimit);
    m_dictd.SetTextOptions(bPhonetic, nEntryLimit);
}

int COtherFormats::GetPlainTextAt(uint32_t nPage, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity))
        return 0;
    const int n = m_nType == kDictTypeDictd ? m_dictd.GetPlainTextAt(nPage, pBuffer, nCapacity) : 0;
    return EndText(pBuffer, nCapacity, n);
}

uint32_t COtherFormats::DictdAddress(const CItemList& list, uint32_t k) const
{
    return m_nType == kDictTypeDictd ? m_dictd.AddressOf(list, k) : 0;
}
