// CFormatUserDict.cpp -- a user dictionary behind the book reader.
// Queries arrive in UTF-16 and go to the store as they are (always bound as
// values there). The text at an address is addressed by row id; the title
// is the headword of the side record.
//
// Search methods and store modes:
//   forward 0 -> mode 1 (word prefix)      exact 2   -> mode 0
//   backward 1 -> mode 4, with mask bit 4  keyword 3 -> mode 16, with bit 16
//   cross 4 -> mode 32, with mask bit 32   others: nothing
//
// Entry layout (one per row; a row is written whole or not at all):
//   <div class="i1"></div><b><span class="head">HEADWORD</span></b>
//   <ID id="ROW">  </ID> CR
//   <div class="i2">
//   [/<PHO>PRONUNCIATION</PHO>/ CR <BR>]      with the phonetic flag
//   TEXT CR <BR>                              by the content type
//   [【レベル】LEVEL CR <BR>]                  level above 0
//   </div> CR
//   {　<A href="$row(ROW)">LINKED WORD</A> CR <BR>}  each linked row that fits
// Plain texts (headword, pronunciation, linked words, plain meanings) are
// escaped; HTML and XML meanings keep their markup without script.
#include "reader/CFormatUserDict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "reader/CCatalog.h"
#include "reader/CUserDslSource.h"
#include "reader/UserEntryText.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"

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

// Content types of the header.
constexpr int kContentPlain = 0;
constexpr int kContentHtml = 1;
constexpr int kContentXml = 2;
constexpr int kContentDsl = 3;
constexpr int kContentDslIndex = 4;

// Room kept beside the three texts of an entry, and the least text read.
constexpr size_t kEntrySlack = 50;
constexpr int kMinTextRead = 16000;
// Size of the store's information dump, in bytes.
constexpr int kDumpBytes = 8192;
// Title bytes of the catalog record, and of its directory name.
constexpr size_t kTitleBytes = 79;
constexpr size_t kDirBytes = 8;

std::u16string Number(long long n)
{
    char sz[24];
    std::snprintf(sz, sizeof(sz), "%lld", n);
    return std::u16string(sz, sz + std::strlen(sz));
}

// The headword of side record k in the pool of the list; empty when the
// record or its text lies outside the list.
std::u16string_view PoolHeadword(const CItemList& list, uint32_t k)
{
    const USER_HIT* pHits = list.GetUser();
    const uint8_t* pPool = list.GetUserPool();
    if (!pHits || !pPool || k >= uint32_t(list.GetUserCount()))
        return {};
    const USER_HIT& h = pHits[k];
    const uint64_t nEnd = uint64_t(h.poolOffset) + h.headLength;
    if (nEnd > uint64_t(list.GetUserPoolSize()) || h.poolOffset % 2 != 0)
        return {};
    return std::u16string_view(reinterpret_cast<const char16_t*>(pPool + h.poolOffset),
                               h.headLength / 2);
}

// Cuts s to at most nMax units, before a character reference or tag that
// would be cut in two.
void CutWhole(std::u16string& s, size_t nMax)
{
    if (s.size() <= nMax)
        return;
    size_t nSafe = 0;
    bool bInside = false;
    for (size_t i = 0; i < nMax; ++i) {
        if (!bInside)
            nSafe = i;
        if (s[i] == u'&' || s[i] == u'<')
            bInside = true;
        else if (s[i] == u';' || s[i] == u'>')
            bInside = false;
    }
    s.resize(bInside ? nSafe : nMax);
}

}  // namespace

CFormatUserDict::CFormatUserDict() = default;

CFormatUserDict::~CFormatUserDict()
{
    Close();
}

int CFormatUserDict::ReadCatalogRecord(const std::u16string& path, SUBBOOK_INFO& info)
{
    CSQLIO store;
    if (store.Open(path.c_str()) != 0)
        return 0;
    const SQL_HEADER* pHeader = store.GetHeader();
    const std::u16string_view title =
        pHeader ? FieldText(pHeader->booktitle, std::size(pHeader->booktitle), kMaxWordUnits)
                : std::u16string_view();
    info = SUBBOOK_INFO();
    info.bookType = 0;
    info.charCode = 1;
    info.indexPage = 1;
    Utf16ToCp932(info.title, kTitleBytes + 1, title.data(), title.size());
    // The first bytes of the title, never half a double-byte character.
    size_t nDir = 0;
    while (nDir < kDirBytes && info.title[nDir]) {
        const uint8_t c = uint8_t(info.title[nDir]);
        const size_t nChar = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
        if (nDir + nChar > kDirBytes)
            break;
        nDir += nChar;
    }
    std::memcpy(info.dirName, info.title, nDir);
    info.dirName[nDir] = 0;
    store.Close();
    return 1;
}

int CFormatUserDict::Open(const fs::path& path)
{
    Close();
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
        auto pSource = std::make_unique<CUserDslSource>();
        if (!pSource->Open(path, field))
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
    return m_nHits;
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
    const int nFirstSide = pList->GetUserCount();
    const int nFirstHit = pList->GetCount();
    if (pList->AppendUser(side.data(), n, m_pStore->GetHitPool(), m_pStore->GetHitPoolSize()) !=
        nFirstSide + n)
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

void CFormatUserDict::AppendContent(std::u16string& out, const std::u16string& meaning)
{
    switch (m_nContentType) {
    case kContentPlain:
        AppendUserPlain(out, meaning, true);
        break;
    case kContentHtml:
    case kContentXml:
        AppendUserMarkup(out, meaning);
        break;
    case kContentDsl:
        CUserDslSource::AppendDsl(out, meaning);
        break;
    case kContentDslIndex: {
        std::u16string card;
        if (m_pSource && m_pSource->ReadMeaning(meaning, card))
            CUserDslSource::AppendDsl(out, card);
        break;
    }
    default:
        // Other content types are shown as plain text.
        AppendUserPlain(out, meaning, true);
        break;
    }
}

int CFormatUserDict::AppendEntry(int nRowId, std::u16string& out, int nCapacity, int bPhonetic)
{
    SQL_ROW row;
    if (!m_pStore || nRowId <= 0 || m_pStore->ReadEntry(nRowId, &row) != 0)
        return 0;
    const size_t nTextMax = size_t(std::max(nCapacity, kMinTextRead) / 2);
    const std::u16string meaning(HeadUnits(row.meaning, nTextMax));
    if (out.size() + row.headword.size() + meaning.size() + row.phonetic.size() + kEntrySlack >=
        size_t(nCapacity))
        return 0;
    std::u16string piece = u"<div class=\"i1\"></div><b><span class=\"head\">";
    if (!row.headword.empty()) {
        AppendUserPlain(piece, row.headword, false);
        piece += u"</span></b><ID id=\"" + Number(row.id) + u"\">  </ID>\r";
    } else {
        piece += u"</span></b>";
    }
    piece += u"<div class=\"i2\">";
    if (bPhonetic && !row.phonetic.empty()) {
        piece += u"/<PHO>";
        AppendUserPlain(piece, row.phonetic, false);
        piece += u"</PHO>/\r<BR>";
    }
    AppendContent(piece, meaning);
    piece += u"\r<BR>";
    if (row.level > 0)
        piece += u"【レベル】" + Number(row.level) + u"\r<BR>";
    piece += u"</div>\r";
    if (out.size() + piece.size() >= size_t(nCapacity))
        return 0;
    out += piece;
    // Linked rows: the linked entry's headword, else the link's comment.
    int nAttribute = 0;
    int nRelid = 0;
    int nSeq = 0;
    char16_t comment[kMaxWordUnits + 1];
    for (int id = nRowId; m_pStore->ReadLink(id, &nAttribute, &nRelid, &nSeq, comment,
                                             int(std::size(comment))) == 0;
         id = 0) {
        SQL_ROW linked;
        const std::u16string word = m_pStore->ReadEntry(nRelid, &linked) == 0 && !linked.headword.empty()
                                        ? linked.headword
                                        : std::u16string(comment);
        std::u16string line = u"\u3000<A href=\"$row(" + Number(nRelid) + u")\">";
        AppendUserPlain(line, word, false);
        line += u"</A>\r<BR>";
        if (out.size() + line.size() >= size_t(nCapacity))
            break;
        out += line;
    }
    return 1;
}

int CFormatUserDict::Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity < 1)
        return 0;
    const size_t n = std::min(text.size(), size_t(nCapacity - 1));
    std::copy_n(text.data(), n, pBuffer);
    pBuffer[n] = 0;
    return int(n);
}

int CFormatUserDict::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity,
                                int bOneEntry, int bPhonetic)
{
    const USER_HIT* pHits = list.GetUser();
    const uint32_t nCount = uint32_t(list.GetUserCount());
    if (!m_pStore || !pHits || k >= nCount || !pBuffer || nCapacity < 1)
        return 0;
    std::u16string out;
    for (uint32_t i = k; i < nCount && pHits[i].bookNo == pHits[k].bookNo; ++i) {
        if (!AppendEntry(int(pHits[i].rowId), out, nCapacity, bPhonetic) || bOneEntry)
            break;
    }
    return Deliver(out, pBuffer, nCapacity);
}

int CFormatUserDict::GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity)
{
    if (nOffset != 0 || nPage > 0x7FFFFFFFu)
        return 0;
    return GetRowText(int(nPage), pBuffer, nCapacity, 0);
}

int CFormatUserDict::GetRowText(int nRowId, char16_t* pBuffer, int nCapacity, int bPhonetic)
{
    if (!m_pStore || !pBuffer || nCapacity < 1)
        return 0;
    std::u16string out;
    AppendEntry(nRowId, out, nCapacity, bPhonetic);
    return Deliver(out, pBuffer, nCapacity);
}

int CFormatUserDict::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    if (!m_pStore)
        return 0;
    std::u16string out;
    AppendUserPlain(out, PoolHeadword(list, k), false);
    if (nCapacity > 0)
        CutWhole(out, size_t(nCapacity - 1));
    return Deliver(out, pBuffer, nCapacity);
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
