// CSuggestIndex.cpp -- the deletion index and the distance check.
// Every deletion variant (at most two characters deleted) of a word's first
// kPrefix characters is hashed (FNV-1a); the top bits of the hash choose a
// bucket, and the buckets are laid out one after the other (counted, then
// filled), each a list of word ids. Two words within distance k share a
// variant of their prefixes with at most k deletions each, so the buckets
// of the query's variants hold every candidate; other words in the same
// buckets only add candidates that the distance check drops.
#include "match/CSuggestIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <thread>
#include <unordered_set>

#include "match/MatchFold.h"

namespace {

inline uint32_t Hash(const char16_t* p, size_t n, size_t skip1, size_t skip2)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        if (i == skip1 || i == skip2)
            continue;
        h = (h ^ uint32_t(p[i] & 0xFF)) * 16777619u;
        h = (h ^ uint32_t(p[i] >> 8)) * 16777619u;
    }
    return h;
}

int LimitFor(size_t nLength)
{
    return nLength <= 4 ? 1 : CSuggestIndex::kMaxDistance;
}

constexpr size_t kNone = std::numeric_limits<size_t>::max();

}  // namespace

template <class FN>
void CSuggestIndex::ForDeletes(std::u16string_view word, FN fn)
{
    const size_t n = std::min(word.size(), kPrefix);
    const char16_t* p = word.data();
    fn(Hash(p, n, kNone, kNone));
    for (size_t i = 0; i < n; ++i) {
        fn(Hash(p, n, i, kNone));
        for (size_t j = i + 1; j < n; ++j)
            fn(Hash(p, n, i, j));
    }
}

CSuggestIndex::CSuggestIndex(int nFoldLevels) : m_nFold(nFoldLevels) {}
CSuggestIndex::~CSuggestIndex() = default;

void CSuggestIndex::Add(std::u16string_view headword)
{
    if (headword.empty() || headword.size() > kMaxWord)
        return;
    AddFolded(FoldText(headword, m_nFold), headword);
}

void CSuggestIndex::AddFolded(std::u16string_view folded, std::u16string_view headword)
{
    if (folded.empty() || folded.size() > kMaxWord || headword.size() > 0xFFFF ||
        m_foldedPool.size() + folded.size() > std::numeric_limits<uint32_t>::max() ||
        m_shownPool.size() + headword.size() > std::numeric_limits<uint32_t>::max())
        return;
    // Added in folded order: a repeat of the last word only counts.
    if (!m_words.empty() && Folded(m_words.back()) == folded) {
        ++m_words.back().nCount;
        return;
    }
    WORD w;
    w.nFolded = uint32_t(m_foldedPool.size());
    w.nFoldedLen = uint16_t(folded.size());
    w.nShown = uint32_t(m_shownPool.size());
    w.nShownLen = uint16_t(headword.size());
    w.nCount = 1;
    m_foldedPool += folded;
    m_shownPool += headword;
    m_words.push_back(w);
    m_bFinished = 0;
}

void CSuggestIndex::Reserve(size_t nWords, size_t nFoldedUnits, size_t nShownUnits)
{
    m_words.reserve(nWords);
    m_foldedPool.reserve(nFoldedUnits);
    m_shownPool.reserve(nShownUnits);
}

void CSuggestIndex::AddFoldedUtf8(std::string_view folded, std::u16string_view headword)
{
    // Decoded straight onto the end of the pool; taken back when too long.
    const size_t nStart = m_foldedPool.size();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(folded.data());
    const size_t n = folded.size();
    for (size_t i = 0; i < n && m_foldedPool.size() - nStart <= kMaxWord;) {
        uint32_t c = p[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool bOk = len > 0 && i + len <= n;
        if (bOk && len > 1) {
            c &= 0x3Fu >> (len - 1);
            for (size_t k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) {
                    bOk = false;
                    break;
                }
                c = c << 6 | (p[i + k] & 0x3F);
            }
        }
        if (!bOk || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            m_foldedPool += char16_t(0xFFFD);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            m_foldedPool += char16_t(0xD800 + ((c - 0x10000) >> 10));
            m_foldedPool += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            m_foldedPool += char16_t(c);
        }
        i += len;
    }
    const size_t nLen = m_foldedPool.size() - nStart;
    if (nLen == 0 || nLen > kMaxWord || headword.size() > 0xFFFF ||
        m_shownPool.size() + headword.size() > std::numeric_limits<uint32_t>::max() ||
        m_foldedPool.size() > std::numeric_limits<uint32_t>::max()) {
        m_foldedPool.resize(nStart);
        return;
    }
    const std::u16string_view added(m_foldedPool.data() + nStart, nLen);
    if (!m_words.empty() && Folded(m_words.back()) == added) {
        m_foldedPool.resize(nStart);
        ++m_words.back().nCount;
        return;
    }
    WORD w;
    w.nFolded = uint32_t(nStart);
    w.nFoldedLen = uint16_t(nLen);
    w.nShown = uint32_t(m_shownPool.size());
    w.nShownLen = uint16_t(headword.size());
    w.nCount = 1;
    m_shownPool += headword;
    m_words.push_back(w);
    m_bFinished = 0;
}

void CSuggestIndex::Finish()
{
    // Equal folded words become one, their counts summed, the first added
    // shown.
    auto less = [&](const WORD& a, const WORD& b) { return Folded(a) < Folded(b); };
    if (!std::is_sorted(m_words.begin(), m_words.end(), less))
        std::stable_sort(m_words.begin(), m_words.end(), less);
    size_t nOut = 0;
    for (size_t i = 0; i < m_words.size(); ++i) {
        if (nOut > 0 && Folded(m_words[nOut - 1]) == Folded(m_words[i]))
            m_words[nOut - 1].nCount += m_words[i].nCount;
        else
            m_words[nOut++] = m_words[i];
    }
    m_words.resize(nOut);

    // About sixteen variants a bucket. Each word's variants take a fixed
    // number of places (one per deletion variant), so their buckets can be
    // written by several threads at once, counted per thread, and scattered
    // per thread into places the counts give: a counting sort, in which a
    // bucket lists its words in id order and may name a word twice (the
    // query's check drops the repeat).
    const size_t nWords = m_words.size();
    std::vector<uint64_t> first(nWords + 1, 0);
    for (size_t id = 0; id < nWords; ++id) {
        const uint64_t n = std::min<size_t>(m_words[id].nFoldedLen, kPrefix);
        first[id + 1] = first[id] + 1 + n + n * (n - 1) / 2;
    }
    const uint64_t nVariants = first[nWords];
    if (nVariants >= std::numeric_limits<uint32_t>::max()) {
        // Too many words for 32-bit places: no suggestions rather than wrong ones.
        m_words.clear();
        m_start.clear();
        m_ids.clear();
        Bind();
        m_bFinished = 1;
        return;
    }
    int nBits = 10;
    while (nBits < 28 && (uint64_t(1) << nBits) * 16 < nVariants)
        ++nBits;
    m_nShift = 32 - nBits;
    const size_t nBuckets = size_t(1) << nBits;
    const unsigned nThreads = nWords < 100000 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<size_t> split(nThreads + 1);
    for (unsigned t = 0; t <= nThreads; ++t)
        split[t] = nWords * t / nThreads;
    auto parallel = [&](auto fn) {
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < nThreads; ++t)
            threads.emplace_back(fn, t);
        fn(0u);
        for (std::thread& th : threads)
            th.join();
    };
    std::vector<uint32_t> buckets(static_cast<size_t>(nVariants));
    std::vector<std::vector<uint32_t>> counts(nThreads, std::vector<uint32_t>(nBuckets, 0));
    parallel([&](unsigned t) {
        std::vector<uint32_t>& count = counts[t];
        for (size_t id = split[t]; id < split[t + 1]; ++id) {
            uint64_t k = first[id];
            ForDeletes(Folded(m_words[id]), [&](uint32_t h) {
                const uint32_t b = Bucket(h);
                buckets[size_t(k++)] = b;
                ++count[b];
            });
        }
    });
    // Where each thread's part of each bucket starts.
    std::vector<uint32_t> start(nBuckets + 1, 0);
    uint64_t nAt = 0;
    for (size_t b = 0; b < nBuckets; ++b) {
        start[b] = uint32_t(nAt);
        for (unsigned t = 0; t < nThreads; ++t) {
            const uint32_t n = counts[t][b];
            counts[t][b] = uint32_t(nAt);
            nAt += n;
        }
    }
    start[nBuckets] = uint32_t(nAt);
    m_ids.assign(size_t(nAt), 0);
    parallel([&](unsigned t) {
        std::vector<uint32_t>& fill = counts[t];
        for (size_t id = split[t]; id < split[t + 1]; ++id)
            for (uint64_t k = first[id]; k < first[id + 1]; ++k)
                m_ids[fill[buckets[size_t(k)]]++] = uint32_t(id);
    });
    std::vector<uint32_t>& count = start;
    m_start = std::move(count);
    Bind();
    m_bFinished = 1;
}

void CSuggestIndex::Bind()
{
    m_pImage.reset();
    m_nImage = 0;
    m_pWords = m_words.data();
    m_nWords = m_words.size();
    m_pStart = m_start.data();
    m_nStart = m_start.size();
    m_pIds = m_ids.data();
    m_nIds = m_ids.size();
    m_foldedView = m_foldedPool;
    m_shownView = m_shownPool;
}

size_t CSuggestIndex::MemoryBytes() const
{
    return (m_foldedPool.capacity() + m_shownPool.capacity()) * sizeof(char16_t) + m_words.capacity() * sizeof(WORD) +
           (m_start.capacity() + m_ids.capacity()) * sizeof(uint32_t) + m_nImage;
}

int CSuggestIndex::Distance(std::u16string_view a, std::u16string_view b, int nLimit)
{
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > nLimit)
        return nLimit + 1;
    // Three rows on the stack for the words the index takes.
    constexpr int kRow = int(kMaxWord) + 1;
    int rows[3][kRow];
    std::vector<int> big;
    int *prev2 = rows[0], *prev = rows[1], *cur = rows[2];
    if (m + 1 > kRow) {
        big.assign(size_t(m + 1) * 3, 0);
        prev2 = big.data();
        prev = prev2 + m + 1;
        cur = prev + m + 1;
    }
    for (int j = 0; j <= m; ++j)
        prev[j] = j;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int rowMin = cur[0];
        for (int j = 1; j <= m; ++j) {
            int cost = a[size_t(i - 1)] == b[size_t(j - 1)] ? 0 : 1;
            int v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[size_t(i - 1)] == b[size_t(j - 2)] && a[size_t(i - 2)] == b[size_t(j - 1)])
                v = std::min(v, prev2[j - 2] + 1);
            cur[j] = v;
            rowMin = std::min(rowMin, v);
        }
        if (rowMin > nLimit)
            return nLimit + 1;
        int* t = prev2;
        prev2 = prev;
        prev = cur;
        cur = t;
    }
    return std::min(prev[m], nLimit + 1);
}

std::vector<SUGGESTION> CSuggestIndex::Suggest(std::u16string_view query, size_t nMax) const
{
    std::vector<SUGGESTION> out;
    if (!m_bFinished || query.empty() || query.size() > kMaxWord || nMax == 0 || m_nWords == 0 || m_nStart < 2)
        return out;
    std::u16string q = FoldText(query, m_nFold);
    if (q.empty() || q.size() > kMaxWord)
        return out;
    const int nLimit = LimitFor(q.size());
    std::vector<uint32_t> buckets;
    ForDeletes(q, [&](uint32_t h) { buckets.push_back(Bucket(h)); });
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    std::unordered_set<uint32_t> checked;
    struct FOUND { uint32_t id; int d; };
    std::vector<FOUND> found;
    for (uint32_t b : buckets) {
        if (size_t(b) + 1 >= m_nStart)
            continue;
        const size_t nEnd = std::min<size_t>(m_pStart[b + 1], m_nIds);
        for (size_t k = m_pStart[b]; k < nEnd; ++k) {
            uint32_t id = m_pIds[k];
            if (id >= m_nWords || !checked.insert(id).second)
                continue;
            int d = Distance(q, FoldedOf(m_pWords[id]), nLimit);
            if (d <= nLimit)
                found.push_back({id, d});
        }
    }
    std::sort(found.begin(), found.end(), [&](const FOUND& a, const FOUND& b) {
        if (a.d != b.d)
            return a.d < b.d;
        if (m_pWords[a.id].nCount != m_pWords[b.id].nCount)
            return m_pWords[a.id].nCount > m_pWords[b.id].nCount;
        return FoldedOf(m_pWords[a.id]) < FoldedOf(m_pWords[b.id]);
    });
    for (size_t i = 0; i < found.size() && out.size() < nMax; ++i) {
        const WORD& w = m_pWords[found[i].id];
        out.push_back({std::u16string(ShownOf(w)), found[i].d, w.nCount});
    }
    return out;
}
