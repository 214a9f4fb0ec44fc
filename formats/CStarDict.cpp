// CStarDict.cpp -- opening a StarDict dictionary, searching it and reading
// its records.
// Companion files share the .ifo's base name (the name without its last
// extension) in its folder: base.idx (or base.idx.gz), base.idx.ebi (the
// offset file this reader writes), base.syn, and base.dict or
// base.dict.dz. Each is looked for as named and then ignoring ASCII case.
// A record size is checked against the data before the read buffer grows,
// so a forged size can never allocate more than the data holds.
#include "formats/CStarDict.h"

#include <algorithm>
#include <cstring>
#include <string.h>

#include "formats/CRecordSink.h"
#include "formats/StarDictHtml.h"
#include "formats/StarDictRecord.h"
#include "storage/FileFind.h"

namespace {

std::atomic<uint32_t> g_nNextInstance{0};

constexpr std::string_view kHeadOpen = "<b><div class=\"head\">";
constexpr std::string_view kHeadClose = "</div></b>";

// folder/name when it exists, else the entry of the folder matching name
// without case, else folder/name.
std::filesystem::path Companion(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    std::filesystem::path exact = folder / name;
    if (std::filesystem::exists(exact, ec))
        return exact;
    std::filesystem::path found = FindFileNoCase(folder, name);
    return found.empty() ? exact : found;
}

// The query up to its first NUL, as a NUL-terminated string would be read.
std::string_view UpToNul(std::string_view s)
{
    const size_t n = s.find('\0');
    return n == std::string_view::npos ? s : s.substr(0, n);
}

}  // namespace

CStarDict::CStarDict() = default;

CStarDict::~CStarDict()
{
    Close();
}

int CStarDict::Init(const std::filesystem::path& ifoPath)
{
    Close();
    m_nInstance = g_nNextInstance++;
    m_ifoPath = ifoPath;
    if (!m_ifo.Read(ifoPath))
        return 0;
    const std::filesystem::path folder = ifoPath.parent_path().empty() ? "." : ifoPath.parent_path();
    const std::string base = ifoPath.stem().string();
    m_idxPath = Companion(folder, base + ".idx");
    m_idxGzPath = Companion(folder, base + ".idx.gz");
    m_ebiPath = m_idxPath;
    m_ebiPath += ".ebi";
    m_synPath = Companion(folder, base + ".syn");
    m_dataPath = Companion(folder, base + ".dict");
    std::error_code ec;
    if (!std::filesystem::exists(m_dataPath, ec))
        m_dataPath = Companion(folder, base + ".dict.dz");
    m_bOpened = true;
    return 1;
}

int CStarDict::Open(const std::filesystem::path& ifoPath)
{
    if (!Init(ifoPath))
        return 0;
    if (!m_index.Load(m_idxPath, m_idxGzPath, m_ebiPath, m_ifo.nWordCount, m_ifo.nIdxFileSize,
                      m_ifo.nIdxOffsetBits)) {
        Close();
        return 0;
    }
    m_sWarning = m_index.Warning();
    m_bHaveSyn = m_syn.Load(m_synPath, m_index.Count()) == 1;
    m_data.Open(m_dataPath, 1);
    ClearHits();
    return 1;
}

void CStarDict::Close()
{
    m_index.Close();
    m_syn.Close();
    m_data.Close();
    m_bHaveSyn = false;
    m_bOpened = false;
    m_nCurrent = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    std::vector<STARDICT_HIT>().swap(m_hits);
    m_sWarning.clear();
}

void CStarDict::ClearHits()
{
    // The array keeps its room for the next search; Close frees it.
    m_hits.clear();
}

int64_t CStarDict::FindFirst(std::string_view query, bool bExact, STARDICT_ENTRY* pEntry)
{
    query = UpToNul(query);
    const CStarDictWordList& words = m_index.Words();
    const uint32_t i = words.LowerBound(query, bExact);
    if (i >= words.Count() || words.Compare(i, query, bExact) != 0)
        return -1;
    m_nCurrent = i;
    if (pEntry)
        m_index.Entry(i, pEntry);
    return i;
}

int64_t CStarDict::FindNext(std::string_view query, bool bExact, STARDICT_ENTRY* pEntry)
{
    query = UpToNul(query);
    if (m_nCurrent < 0 || uint64_t(m_nCurrent) + 1 >= m_index.Count())
        return -1;
    const uint32_t i = uint32_t(m_nCurrent + 1);
    if (m_index.Words().Compare(i, query, bExact) != 0)
        return -1;
    m_nCurrent = i;
    if (pEntry)
        m_index.Entry(i, pEntry);
    return i;
}

void CStarDict::AddHit(uint32_t nEntry)
{
    STARDICT_ENTRY e;
    if (!m_index.Entry(nEntry, &e))
        return;
    if (m_hits.capacity() == 0)
        m_hits.reserve(1024);
    m_hits.push_back(STARDICT_HIT{m_nInstance, nEntry, e.nIdxOffset, e.nDataSize, e.nDataOffset});
}

int CStarDict::Search(std::string_view query, int nMethod, int nMax, int* pbLimit)
{
    ClearHits();
    query = UpToNul(query);
    if (!m_bOpened || (nMethod != kSearchForward && nMethod != kSearchExact))
        return 0;
    const bool bExact = nMethod == kSearchExact;
    // Entries reached through synonyms, merged in index order with the
    // entries whose own headword matches; an entry found both ways counts once.
    std::vector<uint32_t> viaSyn;
    if (m_bHaveSyn) {
        m_syn.Find(query, bExact, viaSyn);
        std::sort(viaSyn.begin(), viaSyn.end());
        viaSyn.erase(std::unique(viaSyn.begin(), viaSyn.end()), viaSyn.end());
    }
    int64_t nMain = FindFirst(query, bExact, nullptr);
    size_t s = 0;
    for (;;) {
        uint32_t nEntry;
        if (nMain >= 0 && (s == viaSyn.size() || uint64_t(nMain) <= viaSyn[s])) {
            nEntry = uint32_t(nMain);
            if (s < viaSyn.size() && viaSyn[s] == nEntry)
                ++s;
            nMain = FindNext(query, bExact, nullptr);
        } else if (s < viaSyn.size()) {
            nEntry = viaSyn[s++];
        } else {
            break;
        }
        if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
            if (pbLimit)
                *pbLimit = 1;  // one more matches than fits
            break;
        }
        AddHit(nEntry);
    }
    return int(m_hits.size());
}

int CStarDict::FullTextSearch(std::string_view query, int nMax, int* pbLimit, const std::atomic<uint16_t>* pStop,
                              EB_PROGRESS pfnProgress, void* pContext)
{
    ClearHits();
    query = UpToNul(query);
    if (!m_bOpened || query.empty())
        return 0;
    const uint32_t nCount = m_index.Count();
    for (uint32_t i = 0; i < nCount; ++i) {
        STARDICT_ENTRY e;
        m_index.Entry(i, &e);
        const char* pData = ReadData(e.nDataOffset, e.nDataSize);
        if (pData && e.nDataSize >= query.size() &&
            memmem(pData, e.nDataSize, query.data(), query.size()) != nullptr)
            AddHit(i);
        if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
        if (pfnProgress)
            pfnProgress(pContext, int(m_hits.size()), int(nCount), int(i));
        if (pStop && pStop->load() != 0) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
    }
    return int(m_hits.size());
}

std::string_view CStarDict::GetWord(uint32_t nIdxOffset) const
{
    const int64_t i = m_index.IndexOfOffset(nIdxOffset);
    if (i < 0)
        return {};
    return m_index.Words().Word(uint32_t(i));
}

std::string_view CStarDict::GetHeadword(const STARDICT_HIT& hit) const
{
    STARDICT_ENTRY e;
    if (hit.nInstance != m_nInstance || !m_index.Entry(hit.nEntry, &e) || e.nIdxOffset != hit.nIdxOffset)
        return {};
    return e.word;
}

const char* CStarDict::ReadData(uint64_t nOffset, uint32_t nSize)
{
    if (!m_bOpened || m_data.Kind() == kDzNone)
        return nullptr;
    const uint64_t nAll = m_data.Size();
    if (nOffset > nAll || nAll - nOffset < nSize)
        return nullptr;
    if (m_buffer.size() < size_t(nSize) + 1)
        m_buffer.resize(size_t(nSize) + 1);
    m_buffer[0] = 0;
    if (!m_data.Read(nOffset, nSize, reinterpret_cast<uint8_t*>(m_buffer.data()))) {
        m_buffer[0] = 0;
        return nullptr;
    }
    m_buffer[nSize] = 0;
    return m_buffer.data();
}

int CStarDict::GetText(const STARDICT_HIT& hit, std::string_view* pWord, const char** pszData)
{
    const std::string_view word = GetHeadword(hit);
    if (word.data() == nullptr)
        return 0;
    const char* pData = ReadData(hit.nDataOffset, hit.nDataSize);
    if (!pData)
        return 0;
    if (pWord)
        *pWord = word;
    if (pszData)
        *pszData = pData;
    return 1;
}

size_t CStarDict::ConvertRecord(const char* pData, size_t nSize, char* szOut, size_t nCap) const
{
    return ConvertStarDictRecord(pData, nSize, m_ifo.szSameTypeSequence, szOut, nCap);
}

size_t CStarDict::GetEntryText(const STARDICT_HIT& hit, int bHead, char* szOut, size_t nCap)
{
    if (!szOut || nCap == 0)
        return 0;
    szOut[0] = 0;
    std::string_view word;
    const char* pData = nullptr;
    if (!GetText(hit, &word, &pData))
        return 0;
    size_t nLen = 0;
    if (bHead) {
        // The headword is text: & < > are written as references so that a
        // word such as "a<b" shows as it is.
        CRecordSink head(szOut, nCap);
        head.Put(kHeadOpen);
        PutAttributeText(word, head);
        head.Put(kHeadClose);
        if (head.Full()) {
            szOut[0] = 0;
            return 0;
        }
        nLen = head.Length();
    }
    return nLen + ConvertRecord(pData, hit.nDataSize, szOut + nLen, nCap - nLen);
}

size_t CStarDict::GetTextAt(uint64_t nOffset, uint32_t nSize, char* szOut, size_t nCap)
{
    if (!szOut || nCap == 0)
        return 0;
    szOut[0] = 0;
    const char* pData = ReadData(nOffset, nSize);
    if (!pData)
        return 0;
    return ConvertRecord(pData, nSize, szOut, nCap);
}

size_t CStarDict::DumpInfo(char* szOut, size_t nCap) const
{
    return CStarDictIfo::DumpInfo(m_ifoPath, szOut, nCap);
}
