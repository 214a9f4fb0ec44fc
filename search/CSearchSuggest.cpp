// CSearchSuggest.cpp -- "did you mean" over a group: each dictionary's
// suggestion index is asked for the words near the query, and the answers
// are merged by folded word (least distance, counts summed). The indexes
// are found in group order on the calling thread; asking them (mapping or
// building each index, then the lookup) is shared out among a few threads
// when there are many, each answer kept in its dictionary's slot, so the
// merge sees them in group order as a single thread would.
#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>

#include "library/CEBGroup.h"
#include "library/DictEntry.h"
#include "match/CHeadwordIndex.h"
#include "match/CSuggestIndex.h"
#include "match/MatchFold.h"
#include "reader/CEBReader.h"
#include "search/CHeadwordCache.h"
#include "search/CSearch.h"

namespace {

// Dictionaries per helping thread, and the most threads that help: a
// thread costs about as much as asking a few indexes.
constexpr size_t kPerThread = 8;
constexpr size_t kMostThreads = 4;

// fn(k) for every k below n, on this thread and on up to kMostThreads
// others; a thread that cannot be made leaves its share to the rest.
template <class FN>
void ShareOut(size_t n, FN fn)
{
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t k; (k = next.fetch_add(1)) < n;)
            fn(k);
    };
    const size_t nHelp = std::min(kMostThreads, n / kPerThread);
    std::vector<std::thread> helpers;
    for (size_t t = 0; t < nHelp; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
}

DICT_ENTRY* EntryOf(CEBGroup* pGroup, int n)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup->GetEntry(n, pEntry) || !pEntry || !pEntry->pReader)
        return nullptr;
    return pEntry;
}

}  // namespace

std::vector<std::u16string> CSearch::Suggest(CEBGroup* pGroup, int dictno, const std::u16string& query, int bAll,
                                             size_t nMax)
{
    std::vector<std::u16string> out;
    if (!pGroup || query.empty() || nMax == 0)
        return out;
    if (!m_pHeadwords)
        m_pHeadwords = std::make_unique<CHeadwordCache>();
    const int nFold = m_match.nFold ? m_match.nFold : kFoldDefault;
    const int nFirst = bAll ? 0 : dictno;
    const int nEnd = bAll ? pGroup->GetCount() : dictno + 1;
    std::vector<std::shared_ptr<const CHeadwordIndex>> indexes;
    for (int i = nFirst; i < nEnd; ++i) {
        DICT_ENTRY* pEntry = EntryOf(pGroup, i);
        if (!pEntry)
            continue;
        auto pIndex = IsBookType(pEntry->nType) ? BookHeadwords(pEntry->pReader.get(), nFold, 0)
                                                : m_pHeadwords->Get(pEntry->pReader->Formats(), nFold);
        if (pIndex)
            indexes.push_back(std::move(pIndex));
    }
    // The indexes guard their own suggestion index, and a finished one
    // answers several threads at once.
    std::vector<std::vector<SUGGESTION>> answers(indexes.size());
    ShareOut(indexes.size(), [&](size_t k) {
        if (const CSuggestIndex* p = indexes[k]->Suggestions())
            answers[k] = p->Suggest(query, 4 * nMax);
    });
    // By folded word: the least distance, and the counts summed over the group.
    struct BEST { std::u16string word; int d; uint32_t n; };
    std::map<std::u16string, BEST> best;
    for (const std::vector<SUGGESTION>& answer : answers) {
        for (const SUGGESTION& s : answer) {
            std::u16string f = FoldText(s.word, nFold);
            auto [it, bNew] = best.emplace(f, BEST{s.word, s.nDistance, s.nCount});
            if (!bNew) {
                it->second.n += s.nCount;
                it->second.d = std::min(it->second.d, s.nDistance);
            }
        }
    }
    std::vector<BEST> all;
    for (auto& [f, b] : best)
        all.push_back(b);
    std::stable_sort(all.begin(), all.end(), [](const BEST& a, const BEST& b) {
        return a.d != b.d ? a.d < b.d : a.n > b.n;
    });
    for (size_t k = 0; k < all.size() && out.size() < nMax; ++k)
        out.push_back(all[k].word);
    return out;
}
