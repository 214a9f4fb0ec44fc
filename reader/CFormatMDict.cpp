// CFormatMDict.cpp -- an MDict dictionary (.mdx with its .mdd files) behind the
// book reader. Queries arrive in UTF-16 and go to the format as UTF-8; the
// records come in UTF-8 from CMDictBook (HTML records keep their markup,
// cleaned of scripts there) and leave as pieces for the page builder, each
// entry its headword and its record. The text at an address is addressed
// by record offset (the low 32 bits, as GetPage hands them out); the title
// is the headword of the side record.
//
// The format polls a 16-bit stop flag of its own; the seam's flag is copied
// into it from the progress callback, which the scan calls after every key
// just before it polls the flag, so a stop ends the scan after one more key.
#include "reader/CFormatMDict.h"

#include <cstring>
#include <system_error>

#include "formats/CMDict.h"
#include "formats/CMDictBook.h"
#include "formats/MDictResources.h"
#include "reader/CCatalog.h"
#include "reader/FormatHits.h"
#include "reader/FormatTable.h"
#include "text/PathText.h"
#include "text/CharBytes.h"
#include "text/HtmlEscape.h"

namespace {

constexpr size_t kCatalogTitleBytes = 79;
constexpr size_t kCatalogDirBytes = 8;
constexpr size_t kInformationBytes = 8192;

// Relays the scan's progress to the caller's callback and the caller's stop
// flag to the scan.
struct ScanRelay
{
    EB_PROGRESS pfnProgress = nullptr;
    void* pContext = nullptr;
    const std::atomic<int>* pStop = nullptr;
    std::atomic<uint16_t> nStop{0};
};

void RelayProgress(void* pContext, int nHits, int nTotal, int nDone)
{
    ScanRelay* p = static_cast<ScanRelay*>(pContext);
    if (p->pfnProgress)
        p->pfnProgress(p->pContext, nHits, nTotal, nDone);
    if (p->pStop->load() != 0)
        p->nStop.store(1);
}

MDICT_HIT ToSideRecord(const MDictHit& h)
{
    MDICT_HIT r;
    r.instance = h.nInstance;
    r.keyBlock = h.nKeyBlock;
    r.keyPos = h.nKeyPos;
    r.recordOffset = h.nRecord;
    return r;
}

MDictHit FromSideRecord(const MDICT_HIT& r)
{
    MDictHit h;
    h.nInstance = r.instance;
    h.nKeyBlock = r.keyBlock;
    h.nKeyPos = r.keyPos;
    h.nRecord = r.recordOffset;
    return h;
}

// "file://" URL of a folder, ending in '/': the path as it stands, as the
// page builder writes the folders of its pictures (so a host that maps the
// data folder's URLs finds both), with the characters that would end the
// quoted attribute or the tag written as entities.
std::string FolderUrl(const std::filesystem::path& folder)
{
    std::string url = "file://";
    AppendHtmlEscaped(url, std::string_view(folder.string()), kHtmlAttribute);
    if (url.back() != '/')
        url += '/';
    return url;
}

}  // namespace

CFormatMDict::CFormatMDict() = default;

CFormatMDict::~CFormatMDict() = default;

int CFormatMDict::ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    const std::filesystem::path& file = path;
    CMDict header;
    if (!header.OpenHeader(file))
        return 0;
    info = SUBBOOK_INFO();
    info.bookType = 0;
    info.charCode = 1;
    info.indexPage = 1;
    const std::string name = Utf16ToUtf8(ToU16Path(file.stem()));
    const size_t nTitle = Utf8Head(name, kCatalogTitleBytes);
    std::memcpy(info.title, name.data(), nTitle);
    info.title[nTitle] = 0;
    const size_t nDir = Utf8Head(name, kCatalogDirBytes);
    std::memcpy(info.dirName, name.data(), nDir);
    info.dirName[nDir] = 0;
    info.szName = ToU16Path(file.stem());
    info.szDirName = info.szName;
    return 1;
}

uint32_t CFormatMDict::HostPage(const CItemList& list, uint32_t k)
{
    const MDICT_HIT* p = list.GetSide<MDICT_HIT>(kDictTypeMDict);
    return p && k < uint32_t(list.GetSideCount(kDictTypeMDict)) ? uint32_t(p[k].recordOffset) : 0;
}

int CFormatMDict::Open(const std::filesystem::path& path)
{
    Close();
    auto pBook = std::make_unique<CMDictBook>();
    if (!pBook->Open(path))
        return 0;
    m_pBook = std::move(pBook);
    return 1;
}

void CFormatMDict::Close()
{
    m_pBook.reset();
    m_hits.clear();
    m_bTruncated = 0;
}

int CFormatMDict::IsOpen() const
{
    return m_pBook && m_pBook->IsOpen() ? 1 : 0;
}

int CFormatMDict::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    m_hits.clear();
    m_bTruncated = 0;
    if (!IsOpen() || !szQuery || (nMethod != kSearchForward && nMethod != kSearchExact))
        return 0;
    return m_pBook->Search(Utf16ToUtf8(szQuery), nMethod == kSearchExact, nLimit, &m_hits, &m_bTruncated);
}

int CFormatMDict::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                                 const std::atomic<int>& stop)
{
    m_hits.clear();
    m_bTruncated = 0;
    if (!IsOpen() || !szQuery || stop.load() != 0)
        return 0;
    ScanRelay relay;
    relay.pfnProgress = pfnProgress;
    relay.pContext = pContext;
    relay.pStop = &stop;
    return m_pBook->FullTextSearch(Utf16ToUtf8(szQuery), nLimit, &m_bTruncated, &relay.nStop, RelayProgress,
                                   &relay, &m_hits);
}

int CFormatMDict::IsTruncated() const
{
    return m_bTruncated;
}

int CFormatMDict::DeliverHits(CItemList* pList)
{
    if (!pList || m_hits.empty())
        return 0;
    std::vector<MDICT_HIT> records;
    records.reserve(m_hits.size());
    for (const MDictHit& h : m_hits)
        records.push_back(ToSideRecord(h));
    const int n = AppendSideHits(pList, kDictTypeMDict, records);
    m_hits.clear();
    return n;
}

const MDICT_HIT* CFormatMDict::SideRecord(const CItemList& list, uint32_t k) const
{
    const MDICT_HIT* p = list.GetSide<MDICT_HIT>(kDictTypeMDict);
    if (!IsOpen() || !p || k >= uint32_t(list.GetSideCount(kDictTypeMDict)) ||
        p[k].instance != m_pBook->Instance())
        return nullptr;
    return p + k;
}

void CFormatMDict::PointResources(std::string* pHtml)
{
    if (pHtml->empty() || m_resources.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(m_resources, ec);
    m_pBook->ExtractResources(pHtml, m_resources, FolderUrl(m_resources));
}

int CFormatMDict::Deliver(const std::string& text, char16_t* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity < 1)
        return 0;
    std::string s = text;
    PointResources(&s);
    // The URLs of the resources may have made the text longer than the
    // buffer: it is cut there, never inside a surrogate pair.
    return CopyUtf16(Utf8ToUtf16(s), pBuffer, nCapacity);
}

int CFormatMDict::RecordKind() const
{
    return m_pBook && m_pBook->IsTextFormat() ? kRecordText : 0;
}

int CFormatMDict::GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                                int bOneEntry, int bHead)
{
    const MDICT_HIT* pFirst = SideRecord(list, k);
    if (!pFirst || nCapacity < 1)
        return 0;
    // The records of this dictionary from k on: those of the next
    // dictionary of a search of all dictionaries are not read here.
    const MDICT_HIT* pEnd = list.GetSide<MDICT_HIT>(kDictTypeMDict) + list.GetSideCount(kDictTypeMDict);
    std::string first, head, body;
    m_pBook->GetTitle(FromSideRecord(*pFirst), &first);
    const size_t nCap = size_t(nCapacity);
    size_t nUsed = 0;   // UTF-8 bytes of the entries so far, before their resources' URLs
    int nEntries = 0;
    for (const MDICT_HIT* p = pFirst; p < pEnd && p->instance == pFirst->instance; ++p) {
        const MDictHit hit = FromSideRecord(*p);
        if (p > pFirst && (bOneEntry || !m_pBook->GetTitle(hit, &head) || head != first))
            break;
        if (!m_pBook->GetRecordHtml(hit.nRecord, SIZE_MAX, &body))
            continue;   // a record that cannot be read is skipped
        std::u16string word;
        ENTRY_PIECE pieces[2];
        size_t nPieces = 0;
        if (bHead) {
            m_pBook->GetTitle(hit, &head);
            word = Utf8ToUtf16(head);
            pieces[nPieces++] = {PIECE::kHead, kHeadText, word, {}};
        }
        pieces[nPieces++] = {PIECE::kHtmlRecord, RecordKind(), {}, {}};
        const std::span<const ENTRY_PIECE> unit(pieces, nPieces);
        const size_t nFrame = sink.MeasureUtf8(unit);
        const size_t nRoom = nCap - 1 - nUsed;
        if (nFrame > nRoom)
            break;
        if (nFrame + body.size() > nRoom) {
            if (nUsed != 0)
                break;   // later entries are shown whole or not at all
            // The first entry is cut to the room.
            m_pBook->GetRecordHtml(hit.nRecord, nRoom - nFrame + 1, &body);
        }
        nUsed += nFrame + body.size();
        PointResources(&body);
        const std::u16string html = Utf8ToUtf16(body);
        pieces[nPieces - 1].text = html;
        // The URLs of the resources may have made the entry longer than the
        // page: it is cut there.
        if (!sink.PutCut(unit))
            break;
        ++nEntries;
    }
    return nEntries;
}

int CFormatMDict::GetEntriesAt(uint32_t nPage, int, const ENTRY_SINK& sink, int nCapacity)
{
    if (!IsOpen())
        return 0;
    ENTRY_PIECE piece{PIECE::kHtmlRecord, RecordKind(), {}, {}};
    // The bytes of the record's frame; the record takes at most the rest
    // but one, for the page's end.
    const size_t nFrame = sink.MeasureUtf8({&piece, 1});
    std::string body;
    if (nCapacity <= 0 || size_t(nCapacity) <= nFrame ||
        !m_pBook->GetRecordHtml(nPage, size_t(nCapacity) - nFrame, &body))
        return 0;
    PointResources(&body);
    const std::u16string html = Utf8ToUtf16(body);
    piece.text = html;
    return sink.PutCut({&piece, 1});
}

int CFormatMDict::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    const MDICT_HIT* p = SideRecord(list, k);
    std::string head;
    if (!p || !pBuffer || nCapacity < 1 || !m_pBook->GetTitle(FromSideRecord(*p), &head))
        return 0;
    return CopyUtf16(Utf8ToUtf16(head), pBuffer, nCapacity);
}

int CFormatMDict::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!IsOpen() || !pBuffer || nCapacity < 1)
        return 0;
    return CopyUtf16(Utf8ToUtf16(m_pBook->DumpInfo(kInformationBytes)), pBuffer, nCapacity);
}

int CFormatMDict::GetCopyright(char16_t* pBuffer, int nCapacity)
{
    if (!IsOpen())
        return 0;
    const std::string description = m_pBook->Description();
    return description.empty() ? 0 : Deliver(description, pBuffer, nCapacity);
}

int CFormatMDict::GetMenu(char16_t*, int)
{
    return 0;   // an MDict dictionary has no menu page
}

int CFormatMDict::HaveSearchMethod(int nMethod) const
{
    // MDict dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}

void CFormatMDict::SetResourceFolder(const std::filesystem::path& folder)
{
    m_resources = folder;
}
