// CSuggestIndex.cpp -- the deletion index and the distance check.
// An entry of the index is a 64-bit number: the FNV-1a hash of one deletion
// variant of a word's prefix in the high 32 bits, the word's id in the low.
// Two words within distance k share a variant of their prefixes with at
// most k deletions each, so the query's variants find every candidate; hash
// collisions only add candidates that the distance check drops.
#include "match/CSuggestIndex.h"

#include <algorithm>
#include <unordered_set>

#include "match/MatchFold.h"

namespace {

uint32_t Hash(std::u16string_view s)
{
    uint32_t h = 2166136261u;
    for (char16_t c : s) {
        h = (h ^ uint32_t(c & 0xFF)) * 16777619u;
        h = (h ^ uint32_t(c >> 8)) * 16777619u;
    }
    return h;
}

int LimitFor(size_t nLength)
{
    return nLength <= 4 ? 1 : CSuggestIndex::kMaxDistance;
}

}  // namespace

CSuggestIndex::CSuggestIndex(int nFoldLevels) : m_nFold(nFoldLevels) {}
CSuggestIndex::~CSuggestIndex() = default;

void CSuggestIndex::Deletes(std::u16string_view word, std::vector<uint32_t>& out) const
{
    std::u16string p(word.substr(0, std::min(word.size(), kPrefix)));
    out.push_back(Hash(p));
    std::u16string d1, d2;
    for (size_t i = 0; i < p.size(); ++i) {
        d1 = p;
        d1.erase(i, 1);
        out.push_back(Hash(d1));
        for (size_t j = i; j < d1.size(); ++j) {
            d2 = d1;
            d2.erase(j, 1);
            out.push_back(Hash(d2));
        }
    }
}

void CSuggestIndex::Add(std::u16string_view headword)
{
    if (headword.empty() || headword.size() > kMaxWord)
        return;
    AddFolded(FoldText(headword, m_nFold), headword);
}

void CSuggestIndex::AddFolded(std::u16string_view folded, std::u16string_view headword)
{
    if (folded.empty() || folded.size() > kMaxWord)
        return;
    std::u16string f(folded);
    auto [it, bNew] = m_ids.emplace(f, uint32_t(m_folded.size()));
    if (!bNew) {
        ++m_count[it->second];
        return;
    }
    uint32_t id = it->second;
    m_folded.push_back(f);
    m_shown.emplace_back(headword);
    m_count.push_back(1);
    std::vector<uint32_t> hashes;
    Deletes(f, hashes);
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    for (uint32_t h : hashes)
        m_hashes.push_back(uint64_t(h) << 32 | id);
    m_bFinished = 0;
}

void CSuggestIndex::Finish()
{
    std::sort(m_hashes.begin(), m_hashes.end());
    m_bFinished = 1;
}

size_t CSuggestIndex::MemoryBytes() const
{
    size_t n = m_hashes.capacity() * sizeof(uint64_t) + m_count.capacity() * sizeof(uint32_t);
    for (size_t i = 0; i < m_folded.size(); ++i)
        n += (m_folded[i].capacity() + m_shown[i].capacity()) * sizeof(char16_t) + 2 * sizeof(std::u16string);
    return n + m_ids.size() * (sizeof(std::u16string) + 16);
}

int CSuggestIndex::Distance(std::u16string_view a, std::u16string_view b, int nLimit)
{
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > nLimit)
        return nLimit + 1;
    std::vector<int> prev2(size_t(m) + 1), prev(size_t(m) + 1), cur(size_t(m) + 1);
    for (int j = 0; j <= m; ++j)
        prev[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int rowMin = cur[0];
        for (int j = 1; j <= m; ++j) {
            int cost = a[size_t(i - 1)] == b[size_t(j - 1)] ? 0 : 1;
            int v = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, prev[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[size_t(i - 1)] == b[size_t(j - 2)] && a[size_t(i - 2)] == b[size_t(j - 1)])
                v = std::min(v, prev2[size_t(j - 2)] + 1);
            cur[size_t(j)] = v;
            rowMin = std::min(rowMin, v);
        }
        if (rowMin > nLimit)
            return nLimit + 1;
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return std::min(prev[size_t(m)], nLimit + 1);
}

std::vector<SUGGESTION> CSuggestIndex::Suggest(std::u16string_view query, size_t nMax) const
{
    std::vector<SUGGESTION> out;
    if (!m_bFinished || query.empty() || query.size() > kMaxWord || nMax == 0)
        return out;
    std::u16string q = FoldText(query, m_nFold);
    const int nLimit = LimitFor(q.size());
    std::vector<uint32_t> hashes;
    Deletes(q, hashes);
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    std::unordered_set<uint32_t> checked;
    struct FOUND { uint32_t id; int d; };
    std::vector<FOUND> found;
    for (uint32_t h : hashes) {
        auto lo = std::lower_bound(m_hashes.begin(), m_hashes.end(), uint64_t(h) << 32);
        for (auto it = lo; it != m_hashes.end() && uint32_t(*it >> 32) == h; ++it) {
            uint32_t id = uint32_t(*it);
            if (!checked.insert(id).second)
                continue;
            int d = Distance(q, m_folded[id], nLimit);
            if (d <= nLimit)
                found.push_back({id, d});
        }
    }
    std::sort(found.begin(), found.end(), [&](const FOUND& a, const FOUND& b) {
        if (a.d != b.d)
            return a.d < b.d;
        if (m_count[a.id] != m_count[b.id])
            return m_count[a.id] > m_count[b.id];
        return m_folded[a.id] < m_folded[b.id];
    });
    for (size_t i = 0; i < found.size() && out.size() < nMax; ++i)
        out.push_back({m_shown[found[i].id], found[i].d, m_count[found[i].id]});
    return out;
}
