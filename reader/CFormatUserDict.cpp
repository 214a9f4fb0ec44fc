// CFormatUserDict.cpp -- a user dictionary behind the book reader: opening,
// searches, hits, the catalog record and the dump (entry text in
// CFormatUserDictText.cpp). Queries arrive in UTF-16 and go to the store as
// they are (always bound as values there).
//
// Search methods and store modes:
//   forward 0 -> mode 1 (word prefix)      exact 2   -> mode 0
//   backward 1 -> mode 4, with mask bit 4  keyword 3 -> mode 16, with bit 16
//   cross 4 -> mode 32, with mask bit 32   others: nothing
#include "reader/CFormatUserDict.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "reader/CCatalog.h"
#include "formats/CDSLIndexer.h"
#include "reader/CUserDslSource.h"
#include "reader/DslIndexBuild.h"
#include "reader/FormatTable.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"
#include "text/AsciiCase.h"
#include "text/CharBytes.h"

namespace fs = std::filesystem;

namespace {

// Store search modes and index mask bits.
constexpr int kModeExact = 0;
constexpr int kModeWord = 1;
constexpr int kModeEndWord = 4;
constexpr int kModeKeyword = 16;
constexpr int kModeCross = 32;
constexpr int kMaskComplex = 64;
constexpr int kMaskMenu = 128;
constexpr int kMethodComplex = 7;
constexpr int kMethodMenu = 8;
// Index mask of a DSL source indexed at its first open: word and exact
// search through the index, as `quillex dsl index` makes it by default.
constexpr int kDslFirstUseMask = 1;

bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && EqualsNoCaseAscii(s.substr(s.size() - suffix.size()), suffix);
}

// Content type of a DSL index.
constexpr int kContentDslIndex = 4;
// Size of the store's information dump, in bytes.
constexpr int kDumpBytes = 8192;
// Title bytes of the catalog record, and of its directory name.
constexpr size_t kTitleBytes = 79;
constexpr size_t kDirBytes = 8;

}  // namespace

CFormatUserDict::CFormatUserDict() = default;

CFormatUserDict::~CFormatUserDict()
{
    Close();
}

int CFormatUserDict::IsDslSource(const fs::path& path)
{
    const std::string name = path.filename().string();
    return EndsWithNoCase(name, ".dsl") || EndsWithNoCase(name, ".dsl.dz") ? 1 : 0;
}

int CFormatUserDict::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    // A DSL source's name comes from its header, read without indexing it.
    std::u16string dslTitle;
    CSQLIO store;
    std::u16string_view title;
    if (IsDslSource(path)) {
        CDSLIndexer header;
        if (header.ReadHeader(path) != 0)
            return 0;
        dslTitle = header.Info().name;
        if (dslTitle.empty())
            dslTitle = ToU16Path(DslIndexBesidePath(path).stem().stem());
        title = dslTitle;
    } else {
        if (store.Open(ToU16Path(path).c_str()) != 0)
            return 0;
        const SQL_HEADER* pHeader = store.GetHeader();
        if (pHeader)
            title = FieldText(pHeader->booktitle, std::size(pHeader->booktitle), kMaxWordUnits);
    }
    info = SUBBOOK_INFO();
    info.bookType = 0;
    info.charCode = 1;
    info.indexPage = 1;
    Utf16ToCp932(info.title, kTitleBytes + 1, title.data(), title.size());
    // The first bytes of the title, never half a double-byte character.
    size_t nDir = 0;
    while (nDir < kDirBytes && info.title[nDir]) {
        const uint8_t c = uint8_t(info.title[nDir]);
        const size_t nChar = IsSjisLead(c) ? 2 : 1;
        if (nDir + nChar > kDirBytes)
            break;
        nDir += nChar;
    }
    std::memcpy(info.dirName, info.title, nDir);
    info.dirName[nDir] = 0;
    info.szName = std::u16string(title);
    store.Close();
    return 1;
}

int CFormatUserDict::RowId(const CItemList& list, uint32_t k)
{
    const USER_HIT* p = list.GetSide<USER_HIT>(kDictTypeUser);
    return p && k < uint32_t(list.GetSideCount(kDictTypeUser)) ? int(p[k].rowId) : -1;
}

uint32_t CFormatUserDict::HostPage(const CItemList& list, uint32_t k)
{
    const int nRowId = RowId(list, k);
    return nRowId < 0 ? 0 : uint32_t(nRowId);
}

int CFormatUserDict::Open(const fs::path& path)
{
    Close();
    if (!IsDslSource(path))
        return OpenStore(path, path);
    // A DSL source: its index, made now when missing or stale.
    const fs::path index = DslIndexPathOf(path, m_cacheFolder);
    if (index.empty())
        return 0;
    // Another program indexing it now is waited for. An index made again
    // keeps the mask of the one it replaces (`quillex dsl index --mask`).
    int nMask = kDslFirstUseMask;
    if (!DslIndexIsCurrent(index, path, &nMask) &&
        BuildDslIndex(path, index, nMask > 0 ? nMask : kDslFirstUseMask, nullptr, nullptr, true) != 0)
        return 0;
    return OpenStore(index, path);
}

int CFormatUserDict::OpenStore(const fs::path& path, const fs::path& sourceAnchor)
{
    auto pStore = std::make_unique<CSQLIO>();
    const std::u16string name = ToU16Path(path);
    if (pStore->Open(name.c_str()) != 0)
        return 0;
    const SQL_HEADER* pHeader = pStore->GetHeader();
    if (!pHeader)
        return 0;
    const std::u16string_view field =
        FieldText(pHeader->filename, std::size(pHeader->filename), kMaxWordUnits);
    if (pHeader->contenttype == kContentDslIndex && !field.empty()) {
        // An index made with a stamp of its source opens only with that
        // source unchanged.
        std::array<int64_t, 4> stamp{};
        const int nStamp = pStore->ReadSourceStamp(stamp);
        auto pSource = std::make_unique<CUserDslSource>();
        if (nStamp < 0 || !pSource->Open(sourceAnchor, field, nStamp == 1 ? &stamp : nullptr))
            return 0;   // the store is released with pStore
        m_pSource = std::move(pSource);
    }
    m_nContentType = pHeader->contenttype;
    m_nIndexMask = pHeader->indexmask;
    m_pStore = std::move(pStore);
    return 1;
}

void CFormatUserDict::Close()
{
    if (m_pStore)
        m_pStore->Close();
    m_pStore.reset();
    m_pSource.reset();
    m_nContentType = 0;
    m_nIndexMask = 0;
    m_bTruncated = 0;
    m_nHits = 0;
}

int CFormatUserDict::IsOpen() const
{
    return m_pStore ? 1 : 0;
}

int CFormatUserDict::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    m_bTruncated = 0;
    m_nHits = 0;
    if (!m_pStore || !szQuery)
        return 0;
    int nMode = -1;
    switch (nMethod) {
    case kSearchForward:
        nMode = kModeWord;
        break;
    case kSearchExact:
        nMode = kModeExact;
        break;
    case kSearchBackward:
    case kSearchKeyword:
    case kSearchCross:
        if (HaveSearchMethod(nMethod))
            nMode = nMethod == kSearchBackward ? kModeEndWord
                    : nMethod == kSearchKeyword ? kModeKeyword : kModeCross;
        break;
    default:
        break;
    }
    if (nMode < 0)
        return 0;
    m_nHits = m_pStore->Search(szQuery, nMode, nLimit, &m_bTruncated);
    if (m_nHits < 0) {
        m_nHits = 0;
        return -1;
    }
    return m_nHits;
}

int CFormatUserDict::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext,
                                    int nLimit, const std::atomic<int>& stop)
{
    m_bTruncated = 0;
    m_nHits = 0;
    if (!m_pStore || !szQuery)
        return 0;
    m_nHits = m_pStore->SearchText(szQuery, nLimit, &m_bTruncated, stop, pfnProgress, pContext);
    if (m_nHits < 0) {
        m_nHits = 0;
        return -1;
    }
    return m_nHits;
}

std::string CFormatUserDict::Problem() const
{
    return m_pStore ? m_pStore->Problem() : std::string();
}

int CFormatUserDict::IsTruncated() const
{
    return m_bTruncated;
}

int CFormatUserDict::DeliverHits(CItemList* pList)
{
    const SQL_HIT* pRecords = nullptr;
    int n = 0;
    // Only the hits of the last search, once: a search that did not run
    // leaves the store's hits of an earlier one.
    if (!pList || !m_pStore || m_nHits <= 0 || m_pStore->GetHits(&pRecords, &n) != 0 || n <= 0)
        return 0;
    n = std::min(n, m_nHits);
    m_nHits = 0;
    std::vector<USER_HIT> side(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        side[size_t(i)].bookNo = pRecords[i].bookno;
        side[size_t(i)].rowId = pRecords[i].rowid;
        side[size_t(i)].poolOffset = pRecords[i].poolOffset;
        side[size_t(i)].headLength = uint16_t(std::min<uint32_t>(pRecords[i].length, 0xFFFE));
    }
    const int nFirstSide = pList->GetSideCount(kDictTypeUser);
    const int nFirstHit = pList->GetCount();
    if (pList->AppendSide(kDictTypeUser, side.data(), n, m_pStore->GetHitPool(), m_pStore->GetHitPoolSize(),
                          &USER_HIT::poolOffset) != nFirstSide + n)
        return 0;
    if (pList->SetCount(nFirstHit + n) != nFirstHit + n)
        return 0;
    HIT_ITEM* pHits = pList->GetHits();
    for (int i = 0; i < n; ++i) {
        HIT_ITEM& hit = pHits[nFirstHit + i];
        hit.head.page = hit.text.page = uint32_t(nFirstSide + i);
        hit.head.offs = hit.text.offs = 0;
        hit.valid = 1;
        hit.matched = 0;
        hit.dictNo = 0;
    }
    return n;
}

int CFormatUserDict::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!m_pStore || !pBuffer || nCapacity < 1)
        return 0;
    std::vector<char> dump(kDumpBytes);
    const int nBytes = m_pStore->Dump(dump.data(), kDumpBytes);
    if (nBytes <= 0)
        return 0;
    const std::u16string text = Cp932ToU16String(std::string_view(dump.data(), size_t(nBytes)));
    // Whole lines only.
    size_t n = text.size();
    if (n >= size_t(nCapacity)) {
        n = text.rfind(u'\n', size_t(nCapacity - 2));
        n = n == std::u16string::npos ? 0 : n + 1;
    }
    return Deliver(text.substr(0, n), pBuffer, nCapacity);
}

int CFormatUserDict::GetCopyright(char16_t*, int)
{
    return 0;
}

int CFormatUserDict::GetMenu(char16_t*, int)
{
    return 0;
}

int CFormatUserDict::HaveSearchMethod(int nMethod) const
{
    switch (nMethod) {
    case kSearchForward:
    case kSearchExact:
        return 1;
    case kSearchBackward:
        return m_nIndexMask & kModeEndWord ? 1 : 0;
    case kSearchKeyword:
        return m_nIndexMask & kModeKeyword ? 1 : 0;
    case kSearchCross:
        return m_nIndexMask & kModeCross ? 1 : 0;
    case kMethodComplex:
        return m_nIndexMask & kMaskComplex ? 1 : 0;
    case kMethodMenu:
        return m_nIndexMask & kMaskMenu ? 1 : 0;
    default:
        return 0;
    }
}

int CFormatUserDict::SearchById(const char16_t* szKey, int* pRowId)
{
    if (pRowId)
        *pRowId = -1;
    if (!m_pStore || !szKey)
        return -1;
    const int n = m_pStore->SearchById(szKey);
    const SQL_HIT* pRecords = nullptr;
    int nCount = 0;
    if (n < 1 || m_pStore->GetHits(&pRecords, &nCount) != 0 || nCount < 1)
        return -1;
    if (pRowId)
        *pRowId = int(pRecords[0].rowid);
    return n;
}
