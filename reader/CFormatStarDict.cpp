// CFormatStarDict.cpp -- a StarDict dictionary (.ifo) behind the book reader.
// Queries arrive in UTF-16 and are handed to the format as UTF-8; the text at
// an address is addressed by data offset and size; the title is the headword of
// the side record.
// Side records (STAR_HIT) carry the reader's instance number, the entry's
// offset in the .idx and its record's offset and size in the data, so a hit
// is read back without a search; a record of another instance (another
// dictionary, or this one before it was reopened) is not this dictionary's.
// The entries of hit k are those from k on that share its dictionary and
// headword (one headword with several records): each goes to the page
// builder as one unit, its headword (escaped with quotes) and the record's
// pieces, cut by the page builder to the room the page has left.
#include "reader/CFormatStarDict.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CStarDict.h"
#include "reader/CCatalog.h"
#include "reader/FormatProgress.h"
#include "reader/FormatHits.h"
#include "reader/FormatTable.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "text/CharBytes.h"
#include "text/HtmlEscape.h"

namespace {

// Most bytes the information dump fills.
constexpr size_t kInfoBytes = 8192;
// Most UTF-8 bytes of a query (longer words are cut at a character).
constexpr size_t kQueryBytes = 256;


const STAR_HIT* SideRecord(const CItemList& list, uint32_t k)
{
    const STAR_HIT* p = list.GetSide<STAR_HIT>(kDictTypeStarDict);
    return p && k < uint32_t(list.GetSideCount(kDictTypeStarDict)) ? &p[k] : nullptr;
}

// The query in UTF-8, cut at a character boundary to kQueryBytes.
std::string QueryUtf8(const char16_t* szQuery)
{
    std::string q = Utf16ToUtf8(szQuery);
    q.resize(Utf8Head(q, kQueryBytes));
    return q;
}

// The headword as HTML text: & < > " as references.
void AppendEscaped(std::string& out, std::string_view s)
{
    AppendHtmlEscaped(out, s, kHtmlQuote);
}

// Copies text into the caller's buffer (nCapacity units, 0 included).
int Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity)
{
    return CopyUtf16(text, pBuffer, nCapacity);
}

}  // namespace

CFormatStarDict::CFormatStarDict() = default;

CFormatStarDict::~CFormatStarDict() = default;

int CFormatStarDict::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    // The .ifo alone: a listing looks for none of the other files.
    CStarDictIfo ifo;
    if (!ifo.Read(path))
        return 0;
    info = SUBBOOK_INFO();
    info.charCode = 1;
    info.indexPage = 1;
    // The book name in UTF-8, cut at a character to the record's 79 bytes.
    std::string name = ifo.szBookName;
    const size_t n = Utf8Head(name, sizeof(info.title) - 2);
    std::memcpy(info.title, name.data(), n);
    const std::u16string stem = ToU16Path(path.stem());
    Utf16ToCp932(info.dirName, sizeof(info.dirName), stem.data(), stem.size());
    info.szName = Utf8ToUtf16(name);
    info.szDirName = stem;
    return 1;
}

uint32_t CFormatStarDict::HostPage(const CItemList& list, uint32_t k)
{
    const STAR_HIT* p = SideRecord(list, k);
    return p ? p->dataOffset : 0;
}

int CFormatStarDict::HostOffs(const CItemList& list, uint32_t k)
{
    const STAR_HIT* p = SideRecord(list, k);
    return p ? int(p->dataSize) : 0;
}

int CFormatStarDict::Open(const std::filesystem::path& path)
{
    Close();
    auto pDict = std::make_unique<CStarDict>();
    pDict->SetCacheFolder(m_cacheFolder);
    if (!pDict->Open(path))
        return 0;
    m_pDict = std::move(pDict);
    return 1;
}

void CFormatStarDict::Close()
{
    m_pDict.reset();
    m_bTruncated = 0;
}

std::string CFormatStarDict::Warning() const
{
    if (!m_pDict || m_pDict->Warning().empty())
        return std::string();
    const std::string name = m_pDict->IdxPath().filename().string();
    // The dictionary says "FILE.dict.dz: damaged at byte N" of its data;
    // those entries are gone while the others still read.
    const std::string damaged = m_pDict->DataPath().filename().string() + ": damaged at byte ";
    std::string out;
    size_t nAt = 0;
    const std::string& w = m_pDict->Warning();
    while (nAt < w.size()) {
        size_t nEnd = w.find('\n', nAt);
        if (nEnd == std::string::npos)
            nEnd = w.size();
        if (!out.empty())
            out += '\n';
        const std::string line = w.substr(nAt, nEnd - nAt);
        if (line.rfind(damaged, 0) == 0)
            out += "damaged: " + m_pDict->DataPath().string() + " at byte " + line.substr(damaged.size()) +
                   "; showing what could be read";
        else
            out += name + ": " + line;
        nAt = nEnd + 1;
    }
    return out;
}

int CFormatStarDict::IsOpen() const
{
    return m_pDict ? 1 : 0;
}

int CFormatStarDict::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    m_bTruncated = 0;
    if (!m_pDict || !szQuery)
        return 0;
    if (nMethod == kSearchCombined)
        nMethod = kSearchForward;
    if (nMethod != kSearchForward && nMethod != kSearchExact) {
        m_pDict->ClearHits();
        return 0;
    }
    int bLimit = 0;
    const int n = m_pDict->Search(QueryUtf8(szQuery), nMethod, nLimit, &bLimit);
    m_bTruncated = bLimit ? 1 : 0;
    return std::max(0, n);
}

int CFormatStarDict::WordSearchAt(const char16_t* szWord, const uint64_t* pPlaces, size_t nPlaces, int nLimit)
{
    m_bTruncated = 0;
    if (!m_pDict || !szWord)
        return 0;
    std::string q = Utf16ToUtf8(szWord);
    int bLimit = 0;
    // A word cut to the query's most bytes is searched as WordSearch cuts it.
    const size_t nHead = Utf8Head(q, kQueryBytes);
    int n = 0;
    if (nHead < q.size()) {
        q.resize(nHead);
        n = m_pDict->Search(q, kSearchExact, nLimit, &bLimit);
    } else {
        n = m_pDict->SearchAt(q, pPlaces, nPlaces, nLimit, &bLimit);
    }
    m_bTruncated = bLimit ? 1 : 0;
    return std::max(0, n);
}

void CFormatStarDict::PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const
{
    if (m_pDict)
        m_pDict->PrefetchPlaces(pPlaces, nPlaces);
}

int CFormatStarDict::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                                    const std::atomic<int>& stop)
{
    m_bTruncated = 0;
    if (!m_pDict || !szQuery)
        return 0;
    const std::string q = QueryUtf8(szQuery);
    if (q.empty()) {
        m_pDict->ClearHits();
        return 0;
    }
    FORMAT_PROGRESS<uint16_t> relay(pfnProgress, pContext, stop);
    int bLimit = 0;
    const int n = m_pDict->FullTextSearch(q, nLimit, &bLimit, &relay.abort, &FORMAT_PROGRESS<uint16_t>::Relay,
                                          &relay);
    m_bTruncated = bLimit ? 1 : 0;
    return std::max(0, n);
}

int CFormatStarDict::IsTruncated() const
{
    return m_bTruncated;
}

int CFormatStarDict::DeliverHits(CItemList* pList)
{
    if (!m_pDict || !pList)
        return 0;
    const std::vector<STARDICT_HIT>& hits = m_pDict->GetHits();
    const int nCount = int(hits.size());
    if (nCount <= 0)
        return 0;
    std::vector<STAR_HIT> records;
    records.reserve(hits.size());
    for (const STARDICT_HIT& h : hits) {
        // Records lie below 4 GiB: an index with 64-bit offsets is refused.
        records.push_back(STAR_HIT{h.nInstance, h.nIdxOffset, uint32_t(h.nDataOffset), h.nDataSize});
    }
    const int n = AppendSideHits(pList, kDictTypeStarDict, records);
    m_pDict->ClearHits();
    return n;
}

int CFormatStarDict::PutEntry(const STAR_HIT& r, int bHead, const ENTRY_SINK& sink, size_t nCapacity)
{
    const size_t nWritten = sink.Written();
    if (nWritten + 1 >= nCapacity)
        return 0;
    std::string_view word;
    if (bHead) {
        if (r.instance != m_pDict->Instance())
            return 0;
        word = m_pDict->GetWord(r.idxOffset);
        if (word.data() == nullptr)
            return 0;
    }
    const char* pData = m_pDict->ReadData(r.dataOffset, r.dataSize);
    if (!pData)
        return 0;
    // The unit's HTML takes at most as many UTF-8 bytes as the page has
    // units left: UTF-8 never takes fewer bytes than UTF-16 takes units,
    // so what is written fits.
    const size_t nRoom = nCapacity - 1 - nWritten;
    CRecordPieces pieces;
    pieces.SetLimit(nRoom);
    if (bHead)
        pieces.Add(PIECE::kHead, kHeadQuoted, word);
    m_pDict->ConvertRecord(pData, r.dataSize, pieces);
    return sink.PutUtf8Cut(pieces.Pieces(), bHead ? 1 : 0, nRoom);
}

int CFormatStarDict::GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                                   int bOneEntry, int)
{
    const STAR_HIT* pFirst = SideRecord(list, k);
    if (!m_pDict || !pFirst || pFirst->instance != m_pDict->Instance() || nCapacity < 1)
        return 0;
    const std::string_view key = m_pDict->GetWord(pFirst->idxOffset);
    const size_t nCap = size_t(nCapacity);
    int nEntries = 0;
    for (uint32_t i = k; i < uint32_t(list.GetSideCount(kDictTypeStarDict)); ++i) {
        const STAR_HIT& r = *SideRecord(list, i);
        if (i > k) {
            if (bOneEntry || r.instance != pFirst->instance || m_pDict->GetWord(r.idxOffset) != key)
                break;
            if (m_nEntryLimit > 0 && sink.Written() >= size_t(m_nEntryLimit))
                break;
        }
        nEntries += PutEntry(r, 1, sink, nCap);   // a record that cannot be read is skipped
    }
    return nEntries;
}

int CFormatStarDict::GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity)
{
    if (!m_pDict || nOffset <= 0 || nCapacity < 1)
        return 0;
    return PutEntry(STAR_HIT{m_pDict->Instance(), 0, nPage, uint32_t(nOffset)}, 0, sink, size_t(nCapacity));
}

int CFormatStarDict::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    const STAR_HIT* pHit = SideRecord(list, k);
    if (!m_pDict || !pHit || pHit->instance != m_pDict->Instance())
        return 0;
    std::string_view word = m_pDict->GetWord(pHit->idxOffset);
    word = word.substr(0, Utf8Head(word, 255));
    return Deliver(Utf8ToUtf16(word), pBuffer, nCapacity);
}

int CFormatStarDict::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!m_pDict)
        return 0;
    std::vector<char> info(kInfoBytes, 0);
    const size_t n = m_pDict->DumpInfo(info.data(), info.size());
    return Deliver(Utf8ToUtf16(std::string_view(info.data(), std::min(n, info.size() - 1))), pBuffer, nCapacity);
}

int CFormatStarDict::GetCopyright(char16_t* pBuffer, int nCapacity)
{
    if (!m_pDict)
        return 0;
    // The dictionary's name, at most 260 characters.
    std::u16string name = Utf16Head(Utf8ToUtf16(m_pDict->BookName()), 260);
    std::string html;
    AppendEscaped(html, Utf16ToUtf8(name));
    return Deliver(Utf8ToUtf16(html), pBuffer, nCapacity);
}

int CFormatStarDict::GetMenu(char16_t*, int)
{
    return 0;   // a StarDict dictionary has no menu
}

int CFormatStarDict::HaveSearchMethod(int nMethod) const
{
    // StarDict dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}

void CFormatStarDict::SetTextOptions(int, int nEntryLimit)
{
    m_nEntryLimit = nEntryLimit;
}
