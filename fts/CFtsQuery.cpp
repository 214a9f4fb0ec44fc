// CFtsQuery.cpp -- reading the full-text index of a book.
//
// A query of L UTF-16 units (L >= 2) is cut into bigrams at character
// positions 0, 2, 4, ...; when L is odd the last bigram is the last two
// characters and overlaps the one before by one character. Every character
// of the text takes two bytes, so bigram k of a match at position p lies at
// p + 4k (the overlapping last one at p + 4(k - 1) + 2). The intersection
// starts from the two shortest lists, merged side by side into the
// candidates p (position less its bigram's distance); each further list,
// shortest first, keeps the candidates it holds, found by a galloping
// search from where the previous candidate's search ended (candidates
// rise, so no list is walked more than once and a long one is mostly
// skipped). Candidates stay in ascending order, the order of the first
// bigram's positions, so the first nMaxHit matches are those of a walk
// along the first list.
// A query of one character takes every n-gram that begins with it.
// The entry of a match is the last entry start before it, or the match
// itself when there is none (CFtsTitles). The n-gram rows are, like the
// entry starts, looked up one at a time until the lookups since the open
// would have paid for reading them all (kNgramLookupsPerLoad), then held
// in memory.
//
// Lists are read with pread straight into the arrays that are searched (a
// mapping of the file would fault on each new page of every list, at a
// greater cost than the copy). The file is hostile: a list is read only
// when its count word and all its positions lie inside the file, so a
// damaged offset or count contributes nothing and never makes a large
// allocation; a list out of order is sorted.
#include "fts/CFtsQuery.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <new>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <sqlite3.h>

#include "fts/FtsSql.h"


namespace {

// N-gram rows looked up since the open that pay for reading them all.
constexpr int64_t kNgramLookupsPerLoad = 32;
constexpr char kCountNgrams[] = "select max(rowid) from ngram_tbl;";
constexpr char kAllNgrams[] = "select ngram, offs from ngram_tbl;";
// The writer adds the lists in file order: the last row's is the file's end.
constexpr char kLastList[] = "select offs from ngram_tbl order by rowid desc limit 1;";

int64_t CountRows(sqlite3* pDb, const char* szSql)
{
    int64_t n = 0;
    if (sqlite3_stmt* p = FtsPrepare(pDb, szSql)) {
        if (sqlite3_step(p) == SQLITE_ROW)
            n = std::max<int64_t>(0, sqlite3_column_int64(p, 0));
        sqlite3_finalize(p);
    }
    return n;
}

void Rewind(sqlite3_stmt* p)
{
    sqlite3_reset(p);
    sqlite3_clear_bindings(p);
}

uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The first index from `from` on whose value is at least want (n when none).
size_t Gallop(const uint32_t* a, size_t n, size_t from, uint64_t want)
{
    if (from >= n || a[from] >= want)
        return from;
    size_t lo = from;   // a[lo] < want
    size_t step = 1;
    while (lo + step < n && a[lo + step] < want) {
        lo += step;
        step *= 2;
    }
    const size_t hi = std::min(n, lo + step + 1);
    return size_t(std::lower_bound(a + lo + 1, a + hi, want, [](uint32_t x, uint64_t w) { return x < w; }) - a);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// AVX2, where the processor has it: blocks of eight compared all against
// all (eight rotations). Moves i and j on; false when stopped.
__attribute__((target("avx2"))) bool MergeBlocks8(const uint32_t* A, size_t nA, uint32_t dA, const uint32_t* B,
                                                  size_t nB, uint32_t dB, const std::atomic<bool>& bAbort,
                                                  std::vector<uint32_t>& out, size_t& i, size_t& j)
{
    const __m256i vdA = _mm256_set1_epi32(int(dA));
    const __m256i vdB = _mm256_set1_epi32(int(dB));
    const __m256i rotate = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);
    size_t nSteps = 0;
    while (i + 8 <= nA && j + 8 <= nB) {
        const __m256i va = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(A + i)), vdA);
        __m256i vb = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(B + j)), vdB);
        __m256i m = _mm256_cmpeq_epi32(va, vb);
        for (int r = 1; r < 8; ++r) {
            vb = _mm256_permutevar8x32_epi32(vb, rotate);
            m = _mm256_or_si256(m, _mm256_cmpeq_epi32(va, vb));
        }
        for (unsigned mask = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m))); mask != 0; mask &= mask - 1)
            out.push_back(A[i + size_t(std::countr_zero(mask))] - dA);
        const uint32_t a = A[i + 7] - dA;
        const uint32_t b = B[j + 7] - dB;
        i += a <= b ? 8 : 0;
        j += b <= a ? 8 : 0;
        if ((++nSteps & 0x1FF) == 0 && bAbort.load(std::memory_order_relaxed))
            return false;
    }
    return true;
}
#endif

// The candidates p = a - dA = b - dB for a in A and b in B (both ascending),
// in ascending order, into out. Values below their list's distance are no
// candidates; the rest are compared after subtracting it, so nothing wraps.
// Blocks of eight (AVX2) or four (SSE2) of each list are compared all
// against all, and the block with the lower last value moves on; the
// scalar steps finish the tails.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// AVX2 in the processor and its registers saved by the system. Asked with
// cpuid when first needed rather than through __builtin_cpu_supports, whose
// start-up constructor asks at every process start.
bool HaveAvx2()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 6) != 6)
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}
#endif

void MergeTwo(const uint32_t* A, size_t nA, uint32_t dA, const uint32_t* B, size_t nB, uint32_t dB,
              const std::atomic<bool>& bAbort, std::vector<uint32_t>& out)
{
    size_t i = size_t(std::lower_bound(A, A + nA, dA) - A);
    size_t j = size_t(std::lower_bound(B, B + nB, dB) - B);
    size_t nSteps = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool bAvx2 = HaveAvx2();
    if (bAvx2 && !MergeBlocks8(A, nA, dA, B, nB, dB, bAbort, out, i, j))
        return;
#endif
#if defined(__SSE2__)
    const __m128i vdA = _mm_set1_epi32(int(dA));
    const __m128i vdB = _mm_set1_epi32(int(dB));
    while (i + 4 <= nA && j + 4 <= nB) {
        const __m128i va = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A + i)), vdA);
        const __m128i vb = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(B + j)), vdB);
        __m128i m = _mm_cmpeq_epi32(va, vb);
        m = _mm_or_si128(m, _mm_cmpeq_epi32(va, _mm_shuffle_epi32(vb, _MM_SHUFFLE(0, 3, 2, 1))));
        m = _mm_or_si128(m, _mm_cmpeq_epi32(va, _mm_shuffle_epi32(vb, _MM_SHUFFLE(1, 0, 3, 2))));
        m = _mm_or_si128(m, _mm_cmpeq_epi32(va, _mm_shuffle_epi32(vb, _MM_SHUFFLE(2, 1, 0, 3))));
        for (unsigned mask = unsigned(_mm_movemask_ps(_mm_castsi128_ps(m))); mask != 0; mask &= mask - 1)
            out.push_back(A[i + size_t(std::countr_zero(mask))] - dA);
        const uint32_t a = A[i + 3] - dA;
        const uint32_t b = B[j + 3] - dB;
        i += a <= b ? 4 : 0;
        j += b <= a ? 4 : 0;
        // Stopped: the candidates so far are still checked by the caller.
        if ((++nSteps & 0x3FF) == 0 && bAbort.load(std::memory_order_relaxed))
            return;
    }
#endif
    while (i < nA && j < nB) {
        const uint32_t a = A[i] - dA;
        const uint32_t b = B[j] - dB;
        if (a == b)
            out.push_back(a);
        i += a <= b;
        j += b <= a;
        if ((++nSteps & 0xFFF) == 0 && bAbort.load(std::memory_order_relaxed))
            return;
    }
}

}  // namespace

CFtsQuery::CFtsQuery() = default;

CFtsQuery::~CFtsQuery()
{
    Close();
}

int CFtsQuery::Open(const std::filesystem::path& db)
{
    Close();
    if (sqlite3_open_v2(db.c_str(), &m_pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Close();
        return -1;
    }
    // The database is read through SQLite's page cache, not mapped: a search
    // touches few of its pages, and a fresh mapping of them all would fault
    // on each one again at every open.
    const std::filesystem::path dat = db.parent_path() / FtsLayout::kDatName;
    m_fd = ::open(dat.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st = {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return -1;
    }
    m_nDatSize = int64_t(st.st_size);
    // Statements that cannot be prepared (a database without the tables)
    // leave their searches with nothing to find.
    m_pSelectNgram = FtsPrepare(m_pDb, FtsLayout::kSelectNgram);
    m_pSelectPrefix = FtsPrepare(m_pDb, FtsLayout::kSelectPrefix);
    m_titles.Open(m_pDb, &m_bAbort);
    m_nNgramRows = CountRows(m_pDb, kCountNgrams);
    if (m_nNgramRows > 0 && !DataFileWhole()) {
        Close();
        return -1;
    }
    return 0;
}

// The data file holds its magic and the list of the database's last row
// (a data file cut short, or left empty by a failed build, is refused; a
// damaged row elsewhere only finds nothing).
bool CFtsQuery::DataFileWhole() const
{
    uint8_t head[8];
    if (m_nDatSize < 8 || ::pread(m_fd, head, sizeof head, 0) != ssize_t(sizeof head) ||
        std::memcmp(head, FtsLayout::kMagic, sizeof FtsLayout::kMagic) != 0)
        return false;
    const int64_t nLast = CountRows(m_pDb, kLastList);
    uint8_t count[4];
    if (nLast < 8 || nLast + 4 > m_nDatSize || ::pread(m_fd, count, sizeof count, off_t(nLast)) != 4)
        return false;
    return nLast + 4 + 4 * int64_t(LE32(count)) <= m_nDatSize;
}

void CFtsQuery::Close()
{
    m_titles.Close();
    for (sqlite3_stmt** pp : {&m_pSelectNgram, &m_pSelectPrefix}) {
        sqlite3_finalize(*pp);
        *pp = nullptr;
    }
    if (m_pDb)
        sqlite3_close(m_pDb);
    m_pDb = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_nDatSize = 0;
    m_nNgramRows = 0;
    m_nNgramLookups = 0;
    m_bNgramsLoaded = false;
    std::unordered_map<std::u16string, NGRAM_ROWS>().swap(m_ngrams);
    std::vector<FTS_HIT>().swap(m_hits);
}

bool CFtsQuery::ReadFully(int64_t nOffs, void* pOut, size_t nBytes) const
{
    uint8_t* p = static_cast<uint8_t*>(pOut);
    while (nBytes > 0) {
        const ssize_t n = ::pread(m_fd, p, nBytes, off_t(nOffs));
        if (n <= 0)
            return false;
        p += n;
        nOffs += n;
        nBytes -= size_t(n);
    }
    return true;
}

bool CFtsQuery::AppendList(int64_t nOffs, std::vector<uint32_t>& list) const
{
    uint8_t count[4];
    if (m_fd < 0 || nOffs < FtsLayout::kHeaderSize || nOffs > m_nDatSize - 4 || !ReadFully(nOffs, count, 4))
        return false;
    const uint32_t n = LE32(count);
    if (uint64_t(n) > uint64_t(m_nDatSize - nOffs - 4) / 4)
        return false;
    const size_t nOld = list.size();
    list.resize(nOld + n);
    // Read straight into the list; a big-endian machine turns each word.
    if (n > 0 && !ReadFully(nOffs + 4, list.data() + nOld, size_t(n) * 4)) {
        list.resize(nOld);
        return false;
    }
    if constexpr (std::endian::native != std::endian::little) {
        for (size_t i = nOld; i < list.size(); ++i)
            list[i] = LE32(reinterpret_cast<const uint8_t*>(&list[i]));
    }
    return true;
}

bool CFtsQuery::LoadNgrams()
{
    sqlite3_stmt* pAll = FtsPrepare(m_pDb, kAllNgrams);
    if (!pAll)
        return false;
    std::unordered_map<std::u16string, NGRAM_ROWS> ngrams;
    ngrams.reserve(size_t(std::min<int64_t>(m_nNgramRows, m_nDatSize / 4 + 1)));
    int rc = SQLITE_ROW;
    while (!m_bAbort.load(std::memory_order_relaxed) && (rc = sqlite3_step(pAll)) == SQLITE_ROW) {
        const char16_t* p = static_cast<const char16_t*>(sqlite3_column_text16(pAll, 0));
        if (!p)
            continue;
        const size_t n = size_t(sqlite3_column_bytes16(pAll, 0)) / 2;
        ngrams[std::u16string(p, n)].offsets.push_back(sqlite3_column_int64(pAll, 1));
    }
    sqlite3_finalize(pAll);
    if (rc != SQLITE_DONE)
        return false;
    m_ngrams.swap(ngrams);
    m_bNgramsLoaded = true;
    return true;
}

void CFtsQuery::CollectLists(const std::u16string& ngram, std::vector<uint32_t>& list)
{
    std::vector<int64_t> offsets;
    NGRAM_ROWS* pRows = nullptr;
    if (!m_bNgramsLoaded && ++m_nNgramLookups * kNgramLookupsPerLoad > m_nNgramRows)
        LoadNgrams();
    if (m_bNgramsLoaded) {
        const auto it = m_ngrams.find(ngram);
        if (it != m_ngrams.end()) {
            pRows = &it->second;
            offsets = pRows->offsets;
        }
    } else if (m_pSelectNgram) {
        Rewind(m_pSelectNgram);
        sqlite3_bind_text16(m_pSelectNgram, 1, ngram.data(), int(ngram.size() * 2), SQLITE_STATIC);
        while (!m_bAbort.load(std::memory_order_relaxed) && sqlite3_step(m_pSelectNgram) == SQLITE_ROW)
            offsets.push_back(sqlite3_column_int64(m_pSelectNgram, 0));
        Rewind(m_pSelectNgram);
    }
    bool bRead = true;
    for (const int64_t nOffs : offsets)
        bRead = AppendList(nOffs, list) && bRead;
    // One row per n-gram keeps its list in text order; more rows (or a
    // damaged file) need sorting before the merge and galloping searches.
    // A list found in order once is not checked again while the index is open.
    if (pRows && pRows->bInOrder && bRead)
        return;
    if (offsets.size() > 1 || !std::is_sorted(list.begin(), list.end())) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    } else if (pRows && bRead) {
        pRows->bInOrder = true;
    }
}

int CFtsQuery::SearchBigrams(const std::u16string& query, size_t nMaxHit, std::vector<uint32_t>& matches)
{
    const size_t L = query.size();
    const size_t nBigrams = (L + 1) / 2;
    if (nBigrams > size_t(FtsLayout::kMaxBigrams) || !m_pSelectNgram)
        return 0;
    std::vector<std::vector<uint32_t>> lists(nBigrams);
    std::vector<uint32_t> deltas(nBigrams);
    for (size_t k = 0; k < nBigrams; ++k) {
        const bool bOverlap = (L % 2) == 1 && k + 1 == nBigrams;
        const size_t nAt = bOverlap ? L - 2 : 2 * k;
        deltas[k] = bOverlap ? uint32_t(4 * (k - 1) + 2) : uint32_t(4 * k);
        CollectLists(query.substr(nAt, 2), lists[k]);
        if (lists[k].empty())
            return 0;
    }
    // The two shortest lists are merged side by side (MergeTwo: lists of
    // like length leave a galloping search nothing to skip); every other
    // list is then searched for the few candidates left, galloping.
    std::vector<size_t> order(nBigrams);
    for (size_t k = 0; k < nBigrams; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lists[a].size() < lists[b].size(); });
    std::vector<uint32_t> cand;
    const std::vector<uint32_t>& first = lists[order[0]];
    const uint32_t d0 = deltas[order[0]];
    if (nBigrams == 1) {
        cand.assign(first.begin(), first.begin() + std::ptrdiff_t(std::min(first.size(), nMaxHit)));
    } else {
        const std::vector<uint32_t>& second = lists[order[1]];
        MergeTwo(first.data(), first.size(), d0, second.data(), second.size(), deltas[order[1]], m_bAbort, cand);
    }
    for (size_t r = 2; r < nBigrams && !cand.empty(); ++r) {
        const std::vector<uint32_t>& list = lists[order[r]];
        const uint32_t d = deltas[order[r]];
        size_t from = 0, nKept = 0;
        for (uint32_t p : cand) {
            const uint64_t want = uint64_t(p) + d;
            from = Gallop(list.data(), list.size(), from, want);
            if (from >= list.size())
                break;
            if (list[from] == want)
                cand[nKept++] = p;
        }
        cand.resize(nKept);
    }
    matches.assign(cand.begin(), cand.begin() + std::ptrdiff_t(std::min(cand.size(), nMaxHit)));
    return int(matches.size());
}

int CFtsQuery::SearchOneChar(char16_t c, size_t nMaxHit, std::vector<uint32_t>& matches)
{
    if (!m_pSelectPrefix)
        return 0;
    std::u16string pattern;
    if (c == u'%' || c == u'_' || c == u'\\')
        pattern += u'\\';
    pattern += c;
    pattern += u'%';
    Rewind(m_pSelectPrefix);
    sqlite3_bind_text16(m_pSelectPrefix, 1, pattern.data(), int(pattern.size() * 2), SQLITE_STATIC);
    std::vector<uint32_t> list;
    while (matches.size() < nMaxHit && !m_bAbort.load(std::memory_order_relaxed) &&
           sqlite3_step(m_pSelectPrefix) == SQLITE_ROW) {
        list.clear();
        AppendList(sqlite3_column_int64(m_pSelectPrefix, 0), list);
        for (size_t i = 0; i < list.size() && matches.size() < nMaxHit; ++i)
            matches.push_back(list[i]);
    }
    Rewind(m_pSelectPrefix);
    return int(matches.size());
}

void CFtsQuery::MakeHits(const std::vector<uint32_t>& matches)
{
    if (!m_titles.IsOpen())
        return;
    m_titles.Expect(matches.size());
    std::vector<uint32_t> entries(matches.size());
    m_titles.EntriesOf(matches.data(), matches.size(), entries.data());
    m_hits.resize(matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
        m_hits[i].head = FtsLayout::ToAddress(entries[i]);
        m_hits[i].text = FtsLayout::ToAddress(matches[i]);
    }
}

int CFtsQuery::Search(std::u16string& query, int nMaxHit)
{
    m_hits.clear();
    if (!m_pDb)
        return 0;
    m_bAbort.store(false);
    for (char16_t& c : query)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    if (query.empty() || nMaxHit < 1)
        return 0;
    std::vector<uint32_t> matches;
    // One read transaction for the whole search: otherwise every statement
    // takes and drops the file lock and checks the database header again.
    // A search of two characters or more that finds its n-grams and entry
    // starts in memory reads nothing from the database at all.
    const bool bInMemory = query.size() > 1 && m_bNgramsLoaded && m_titles.IsLoaded();
    const bool bTransaction =
        !bInMemory && sqlite3_exec(m_pDb, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    try {
        if (query.size() == 1)
            SearchOneChar(query[0], size_t(nMaxHit), matches);
        else
            SearchBigrams(query, size_t(nMaxHit), matches);
        MakeHits(matches);
    } catch (const std::bad_alloc&) {
        m_hits.clear();
    }
    if (bTransaction)
        sqlite3_exec(m_pDb, "COMMIT;", nullptr, nullptr, nullptr);
    return int(m_hits.size());
}
