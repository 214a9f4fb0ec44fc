// CStarDict.cpp -- opening a StarDict dictionary, searching it and reading
// its records.
// Companion files share the .ifo's base name (the name without its last
// extension) in its folder: base.idx (or base.idx.gz), base.idx.ebi (the
// offset file this reader writes; in the cache folder when the folder
// takes no files), base.syn (and base.syn.ebi, its offset file, placed
// the same way), and base.dict or
// base.dict.dz. Each is looked for as named and then ignoring ASCII case.
// A record size is checked against the data before the read buffer grows,
// so a forged size can never allocate more than the data holds.
#include "formats/CStarDict.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string.h>
#include <strings.h>
#include <vector>

#include "formats/StarDictRecord.h"
#include "storage/DerivedFile.h"
#include "storage/FileFind.h"

namespace {

uint64_t ReadBE(const uint8_t* p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Each Init takes a fresh number from this counter, shared by all dictionaries, so a hit found
// before a reopen no longer matches even the object that made it. Atomic, so dictionaries opened
// on different threads still get different numbers.
std::atomic<uint32_t> g_nNextInstance{0};

// The companion files of one .ifo: folder/name when it exists, else the
// entry of the folder matching name without case (the folder is listed once,
// at the first name that is not there as named), else folder/name;
// *pbFound (when given) says whether it was there.
class CCompanions
{
public:
    explicit CCompanions(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::filesystem::path Find(const std::string& name, bool* pbFound = nullptr)
    {
        std::error_code ec;
        std::filesystem::path exact = m_folder / name;
        bool bFound = true;
        if (!pbFound)
            pbFound = &bFound;
        *pbFound = true;
        if (std::filesystem::exists(exact, ec))
            return exact;
        if (!m_bListed) {
            m_bListed = true;
            for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
                m_names.push_back(it->path().filename().string());
        }
        for (const std::string& entry : m_names)
            if (entry.size() == name.size() && strncasecmp(entry.c_str(), name.c_str(), name.size()) == 0)
                return m_folder / entry;
        *pbFound = false;
        return exact;
    }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
    bool m_bListed = false;
};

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
    CCompanions companions(folder);
    m_idxPath = companions.Find(base + ".idx", &m_bIdxFound);
    // The gzipped index is read only when there is no plain one.
    m_idxGzPath = m_bIdxFound ? folder / (base + ".idx.gz") : companions.Find(base + ".idx.gz");
    m_ebiPath = m_idxPath;
    m_ebiPath += ".ebi";
    m_synPath = companions.Find(base + ".syn", &m_bSynFound);
    bool bDict = false;
    m_dataPath = companions.Find(base + ".dict", &bDict);
    if (!bDict)
        m_dataPath = companions.Find(base + ".dict.dz");
    m_bOpened = true;
    return 1;
}

int CStarDict::Open(const std::filesystem::path& ifoPath)
{
    if (!Init(ifoPath))
        return 0;
    // The offset file goes beside the index, or to the cache folder when
    // that folder takes no files (the listing's Init does not ask). The
    // folder beside is there: only the cache folder may need making.
    std::error_code ec;
    const std::filesystem::path& indexFile = m_bIdxFound ? m_idxPath : m_idxGzPath;
    const auto placed = [](const std::filesystem::path& derived, const std::filesystem::path& source) {
        return !derived.empty() && (derived.parent_path() == source.parent_path() || MakeFolderOf(derived));
    };
    m_ebiPath = DerivedFileOf(m_ebiPath, indexFile, m_cacheFolder);
    if (!placed(m_ebiPath, indexFile))
        m_ebiPath = std::filesystem::path(m_idxPath) += ".ebi";
    if (!m_index.Load(m_idxPath, m_idxGzPath, m_ebiPath, m_ifo.nWordCount, m_ifo.nIdxFileSize,
                      m_ifo.nIdxOffsetBits)) {
        Close();
        return 0;
    }
    m_sWarning = m_index.Warning();
    // The .syn's page table is kept like the index's, beside it or in the
    // cache folder.
    std::filesystem::path synEbi;
    if (m_bSynFound) {
        synEbi = DerivedFileOf(std::filesystem::path(m_synPath) += ".ebi", m_synPath, m_cacheFolder);
        if (!placed(synEbi, m_synPath))
            synEbi.clear();
    }
    m_bHaveSyn = !synEbi.empty() ? m_syn.Load(m_synPath, m_index.Count(), synEbi) == 1
                                 : m_syn.Load(m_synPath, m_index.Count()) == 1;
    // A ".dz" must be gzip: one whose first bytes are damaged is not shown
    // as text.
    const std::string name = m_dataPath.filename().string();
    const bool bDz = name.size() > 3 && name.compare(name.size() - 3, 3, ".dz") == 0;
    // A plain .dict has nothing to say at the open: it is opened at the
    // first read of a record (a lookup that shows no text never opens it).
    m_bDataPending = !bDz;
    if (bDz && !m_data.Open(m_dataPath, 0) && std::filesystem::exists(m_dataPath, ec))
        Warn(name + ": not a gzip file (damaged at byte 0); the entries cannot be read");
    else if (m_data.Truncated())
        Warn(name + ": truncated; the entries past byte " + std::to_string(m_data.Header().nFileSize) +
             " are missing");
    ClearHits();
    return 1;
}

void CStarDict::Close()
{
    m_index.Close();
    m_syn.Close();
    m_data.Close();
    m_bDataPending = false;
    m_bHaveSyn = false;
    m_bOpened = false;
    m_nCurrent = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    std::vector<STARDICT_HIT>().swap(m_hits);
    m_sWarning.clear();
    m_nDataMessages = 0;
}

void CStarDict::Warn(const std::string& line)
{
    // Each message once, and a few of them: a scan over a damaged file
    // repeats itself.
    constexpr size_t kMaxWarnings = 8;
    size_t nLines = 0;
    for (size_t at = 0; at < m_sWarning.size(); at = m_sWarning.find('\n', at) + 1) {
        ++nLines;
        const size_t nEnd = m_sWarning.find('\n', at);
        if (m_sWarning.compare(at, (nEnd == std::string::npos ? m_sWarning.size() : nEnd) - at, line) == 0)
            return;
        if (nEnd == std::string::npos)
            break;
    }
    if (nLines >= kMaxWarnings)
        return;
    if (!m_sWarning.empty())
        m_sWarning += '\n';
    m_sWarning += line;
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
    // The index is sorted, so matches form one run and the lower bound is its first entry if there
    // is one; Compare decides that. A miss leaves m_nCurrent alone, so FindNext is meaningful only
    // after a successful FindFirst.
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
    // Stopping at the first mismatch relies on that run being unbroken, so the query and bExact
    // must be the ones given to FindFirst.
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
    // Only numbers are copied, no view of the word, so a hit can be kept after Close.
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
    // The headwords that match, walked in order with a cursor.
    const CStarDictWordList& words = m_index.Words();
    STARDICT_CURSOR c;
    bool bMainLeft = words.At(words.LowerBound(query, bExact), &c) == 1 &&
                     CStarDictWordList::CompareWord(c.pWord, query, bExact) == 0;
    size_t s = 0;
    for (;;) {
        const bool bMain = bMainLeft && (s == viaSyn.size() || c.nIndex <= viaSyn[s]);
        if (!bMain && s == viaSyn.size())
            break;
        if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
            if (pbLimit)
                *pbLimit = 1;  // one more matches than fits
            break;
        }
        if (bMain) {
            if (s < viaSyn.size() && viaSyn[s] == c.nIndex)
                ++s;
            AddHitAt(c);
            bMainLeft = words.Next(&c) == 1 && CStarDictWordList::CompareWord(c.pWord, query, bExact) == 0;
        } else {
            AddHit(viaSyn[s++]);
        }
    }
    return int(m_hits.size());
}

void CStarDict::AddHitAt(const STARDICT_CURSOR& c)
{
    const size_t nTailOffset = m_ifo.nIdxOffsetBits == 64 ? 8 : 4;
    const uint8_t* t = c.pWord + c.nLen + 1;
    if (m_hits.capacity() == 0)
        m_hits.reserve(1024);
    m_hits.push_back(
        STARDICT_HIT{m_nInstance, c.nIndex, c.nOffset, uint32_t(ReadBE(t + nTailOffset, 4)), ReadBE(t, nTailOffset)});
}

int CStarDict::SearchAt(std::string_view query, const uint64_t* pPlaces, size_t nPlaces, int nMax, int* pbLimit)
{
    if (m_bHaveSyn || (!pPlaces && nPlaces > 0))
        return Search(query, kSearchExact, nMax, pbLimit);
    ClearHits();
    query = UpToNul(query);
    if (!m_bOpened)
        return 0;
    // In index order, as the search gives them: the entry number leads.
    // A word has a place or two: those sort on the stack.
    uint64_t few[8];
    std::vector<uint64_t> many;
    uint64_t* pAt = few;
    if (nPlaces > std::size(few)) {
        many.assign(pPlaces, pPlaces + nPlaces);
        pAt = many.data();
    } else {
        std::copy(pPlaces, pPlaces + nPlaces, few);
    }
    std::sort(pAt, pAt + nPlaces);
    const size_t nAt = size_t(std::unique(pAt, pAt + nPlaces) - pAt);
    const CStarDictWordList& words = m_index.Words();
    STARDICT_CURSOR c;
    for (uint64_t place : std::span<const uint64_t>(pAt, nAt)) {
        if (!words.AtPlace(uint32_t(place >> 32), uint32_t(place), &c) ||
            CStarDictWordList::CompareWord(c.pWord, query, true) != 0)
            continue;
        if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
        AddHitAt(c);
    }
    return int(m_hits.size());
}

void CStarDict::PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const
{
    if (m_bHaveSyn || !m_bOpened || !pPlaces)
        return;
    const CStarDictWordList& words = m_index.Words();
    for (size_t k = 0; k < nPlaces && k < 8; ++k)
        words.PrefetchPlace(uint32_t(pPlaces[k] >> 32), uint32_t(pPlaces[k]));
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
        // The explicit length lets the match run past NUL bytes inside a record. An unreadable
        // record is skipped and the scan goes on.
        if (pData && e.nDataSize >= query.size() &&
            memmem(pData, e.nDataSize, query.data(), query.size()) != nullptr)
            AddHit(i);
        // Unlike Search, this reports the limit as soon as nMax hits exist, without looking for
        // another match.
        if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
        // Called before the stop test, so a callback that sets the flag ends the scan at this same
        // entry.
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
    // The instance rejects hits of another dictionary or an earlier opening; the offset must also
    // agree with the entry number, which catches a kept hit whose fields do not belong together.
    if (hit.nInstance != m_nInstance || !m_index.Entry(hit.nEntry, &e) || e.nIdxOffset != hit.nIdxOffset)
        return {};
    return e.word;
}

void CStarDict::OpenData()
{
    if (m_bDataPending) {
        m_bDataPending = false;
        m_data.Open(m_dataPath, 1);
    }
}

int CStarDict::DataKind()
{
    OpenData();
    return m_data.Kind();
}

const char* CStarDict::ReadData(uint64_t nOffset, uint32_t nSize)
{
    OpenData();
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
        if (m_data.Messages() != m_nDataMessages) {
            m_nDataMessages = m_data.Messages();
            Warn(m_dataPath.filename().string() + ": " + m_data.Message());
        }
        return nullptr;
    }
    m_buffer[nSize] = 0;
    return m_buffer.data();
}

int CStarDict::GetText(const STARDICT_HIT& hit, std::string_view* pWord, const char** pszData)
{
    const std::string_view word = GetHeadword(hit);
    // A null data pointer means failure; an empty headword in the index has a non-null one and is
    // still accepted.
    if (word.data() == nullptr)
        return 0;
    const char* pData = ReadData(hit.nDataOffset, hit.nDataSize);
    if (!pData)
        return 0;
    // Outputs are written only after both steps succeed, so on 0 the caller's variables are
    // unchanged.
    if (pWord)
        *pWord = word;
    if (pszData)
        *pszData = pData;
    return 1;
}

void CStarDict::ConvertRecord(const char* pData, size_t nSize, CRecordPieces& out) const
{
    ConvertStarDictRecord(pData, nSize, m_ifo.szSameTypeSequence, out);
}

int CStarDict::GetTextAt(uint64_t nOffset, uint32_t nSize, CRecordPieces& out)
{
    const char* pData = ReadData(nOffset, nSize);
    if (!pData)
        return 0;
    ConvertRecord(pData, nSize, out);
    return 1;
}

size_t CStarDict::DumpInfo(char* szOut, size_t nCap) const
{
    // Reads the file afresh by path, so it needs only an earlier Init, even one that returned 0,
    // and still works after Close.
    return CStarDictIfo::DumpInfo(m_ifoPath, szOut, nCap);
}
