// CFormatDictd.cpp -- a dictd database behind the book reader.
// Side records (DICTD_HIT, in the hit list's slot of type kDictTypeDictd)
// carry this part's open number (a record of another database or of an
// earlier open is not this one's) and the entry's number in the index. The
// entries of hit k are those from k on with the same headword, each body a
// unit of pieces for the page builder in its own block; bodies begin with
// their headword, so no heading is added.
#include "reader/CFormatDictd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/CDictdReader.h"
#include "formats/DictdText.h"
#include "reader/CCatalog.h"
#include "reader/FormatHits.h"
#include "reader/FormatTable.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

constexpr size_t kQueryBytes = 256;
// Starts at 1, so the 0 a DICTD_HIT holds by default is not the number of the first open. Being
// shared by all objects and atomic, it gives different numbers to databases opened side by side,
// even from two threads.
std::atomic<uint32_t> g_nNextInstance{1};

// The limit counts UTF-8 bytes, not characters. A longer query is cut at a character's start: with
// a three-byte character at bytes 254 to 256, q[256] and q[255] are continuation bytes, so n falls
// to 254 and the whole character goes.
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

// Counts UTF-16 units: at most nCapacity - 1 are copied, the last place is kept for the
// terminator, and the result leaves the terminator out.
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

// Needs no open database, and leaves info untouched when it returns 0.
int CFormatDictd::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    const std::string name = CDictdReader::ReadShortName(path);
    if (name.empty())
        return 0;
    info = SUBBOOK_INFO();
    info.charCode = 1;
    info.indexPage = 1;
    // The copy below writes no terminator; at least two bytes of the title stay as the reset of
    // info left them. The loop steps back to a character's start only when the name was really
    // shortened.
    size_t n = std::min(name.size(), sizeof(info.title) - 2);
    while (n > 0 && n < name.size() && (uint8_t(name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(info.title, name.data(), n);
    const std::u16string stem = ToU16Path(path.stem());
    Utf16ToCp932(info.dirName, sizeof(info.dirName), stem.data(), stem.size());
    return 1;
}

// A failed open leaves nothing open, since the previous database is closed first. Each success
// takes a new number, so side records of an earlier open stop matching in EntryOf even when the
// path is the same.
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

// Returns only the count; the hits wait in the database reader until DeliverHits takes them. A
// combined search runs as a forward one, and a negative result counts as no hits.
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
    std::vector<DICTD_HIT> records;
    records.reserve(hits.size());
    for (uint32_t h : hits)
        records.push_back(DICTD_HIT{m_nInstance, h});
    const int n = AppendSideHits(pList, kDictTypeDictd, records);
    // Cleared whatever the append returned, so the same hits are not delivered twice.
    m_pDb->ClearHits();
    return n;
}

// The gate for every use of a side record: the list may hold records of other databases, and only
// a matching open number makes nEntry an index into this one. The 64-bit result keeps -1 apart
// from all entry numbers.
int64_t CFormatDictd::EntryOf(const CItemList& list, uint32_t k) const
{
    const DICTD_HIT* p = list.GetSide<DICTD_HIT>(kDictTypeDictd);
    if (!m_pDb || !p || k >= uint32_t(list.GetSideCount(kDictTypeDictd)))
        return -1;
    if (p[k].nInstance != m_nInstance || p[k].nEntry >= m_pDb->Count())
        return -1;
    return p[k].nEntry;
}

uint32_t CFormatDictd::HostPage(const CItemList& list, uint32_t k)
{
    const DICTD_HIT* p = list.GetSide<DICTD_HIT>(kDictTypeDictd);
    // UINT32_MAX + 1 would wrap to 0, the value that stands for no page.
    if (!p || k >= uint32_t(list.GetSideCount(kDictTypeDictd)) || p[k].nEntry == UINT32_MAX)
        return 0;
    return p[k].nEntry + 1;
}

int CFormatDictd::PutBody(const std::string& body, const ENTRY_SINK& sink, bool bCut)
{
    const std::vector<DICTD_SPAN> spans = DictdSpans(body);
    std::vector<std::u16string> texts;
    std::vector<std::u16string> targets;
    // With room reserved for every span, the strings do not move as the vectors grow, so a piece
    // referring to one stays valid until the sink has taken it.
    texts.reserve(spans.size());
    targets.reserve(spans.size());
    std::vector<ENTRY_PIECE> pieces;
    pieces.reserve(spans.size() + 2);
    pieces.push_back({PIECE::kLayoutBlock, 0, u"dictd", {}});
    for (const DICTD_SPAN& span : spans) {
        texts.push_back(Utf8ToUtf16(span.text));
        targets.push_back(Utf8ToUtf16(span.target));
        if (span.target.empty())
            pieces.push_back({PIECE::kLayoutText, 0, texts.back(), {}});
        else
            pieces.push_back({PIECE::kWordLink, 0, texts.back(), targets.back()});
    }
    pieces.push_back({PIECE::kBlockEnd, 0, {}, {}});
    return bCut ? sink.PutCut(pieces) : sink.Put(pieces);
}

// Gathers only an unbroken run of hits with the same headword. For hits cat, cat, dog, cat, k = 0
// gives two entries and k = 1 gives one.
int CFormatDictd::GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                                int bOneEntry, int)
{
    const int64_t nFirst = EntryOf(list, k);
    if (nFirst < 0 || nCapacity < 1)
        return 0;
    const std::string key = m_pDb->Headword(uint32_t(nFirst));
    int nEntries = 0;
    for (uint32_t i = k; i < uint32_t(list.GetSideCount(kDictTypeDictd)); ++i) {
        const int64_t n = EntryOf(list, i);
        if (i > k) {
            if (bOneEntry || n < 0 || m_pDb->Headword(uint32_t(n)) != key)
                break;
            // Tested only before a further entry, so the first is always tried and the last one
            // put may pass the limit: with a limit of 1000 and 990 written, one more is still
            // tried. Zero or less means no limit.
            if (m_nEntryLimit > 0 && sink.Written() >= size_t(m_nEntryLimit))
                break;
        }
        if (n < 0)
            continue;
        bool bRead = false;
        const std::string body = m_pDb->Body(uint32_t(n), &bRead);
        if (!bRead)
            continue;   // in a damaged part of the data (Warning())
        // An entry that does not fit whole ends the run; those already put stay.
        if (!PutBody(body, sink, false))
            break;
        ++nEntries;
    }
    return nEntries;
}

// An address carries no open number, so only its range can be checked: page 1 is entry 0, and page
// 0 is refused before the subtraction could wrap.
int CFormatDictd::GetEntriesAt(uint32_t nPage, int, const ENTRY_SINK& sink, int nCapacity)
{
    if (!m_pDb || nPage == 0 || nPage > m_pDb->Count() || nCapacity < 1)
        return 0;
    bool bRead = false;
    const std::string body = m_pDb->Body(nPage - 1, &bRead);
    return bRead ? PutBody(body, sink, true) : 0;
}

std::string CFormatDictd::Warning() const
{
    if (!m_pDb || m_pDb->DataDamage().empty())
        return std::string();
    const std::string& damage = m_pDb->DataDamage();
    const std::string kAt = "damaged at byte ";
    // A prefix test: "damaged at byte 4096" becomes "damaged: FILE at byte 4096; showing what
    // could be read". Any other description just follows the path.
    if (damage.rfind(kAt, 0) == 0)
        return "damaged: " + m_pDb->DataPath().string() + " at byte " + damage.substr(kAt.size()) +
               "; showing what could be read";
    return m_pDb->DataPath().string() + ": " + damage;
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

// Going through PutBody, references in the information text become links as in an entry.
int CFormatDictd::GetCopyrightEntries(const ENTRY_SINK& sink, int nCapacity)
{
    if (!m_pDb || nCapacity < 1)
        return 0;
    return PutBody(m_pDb->ShortName() + "\n\n" + m_pDb->Information(), sink, true);
}

int CFormatDictd::GetMenu(char16_t*, int)
{
    return 0;   // a dictd database has no menu
}

int CFormatDictd::ForEachHeadword(const std::function<int(std::u16string_view)>& fn)
{
    if (!m_pDb)
        return 0;
    int n = 0;
    for (uint32_t i = 0; i < m_pDb->Count(); ++i) {
        // Counted before the call, so the headword at which fn returns 0 is included. The text
        // passed is a temporary that ends with the call; fn must copy what it keeps.
        ++n;
        if (!fn(Utf8ToUtf16(m_pDb->Headword(i))))
            break;
    }
    return n;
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

// The phonetic option has no effect here. The limit is read by GetHitEntries and survives Close
// and Open.
void CFormatDictd::SetTextOptions(int, int nEntryLimit)
{
    m_nEntryLimit = nEntryLimit;
}
