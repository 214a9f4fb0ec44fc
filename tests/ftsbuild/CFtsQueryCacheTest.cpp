// CFtsQueryCacheTest.cpp -- an index kept open answers each query the same
// way whether its entry starts and n-gram rows are still looked up in the
// database one at a time or already held in memory, and both ways agree
// with the generated text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fts/CFtsQuery.h"
#include "tests/ftsbuild/FtsGenBook.h"
#include "tests/ftsbuild/FtsTestBook.h"

namespace {

using ftstest::PosOf;

struct ANSWER
{
    std::vector<uint32_t> text;
    std::vector<uint32_t> head;
};

ANSWER Ask(CFtsQuery& q, std::u16string query, int nMax = 10000000)
{
    ANSWER a;
    const int n = q.Search(query, nMax);
    for (int i = 0; i < n; ++i) {
        a.text.push_back(PosOf(q.GetHits()[i].text));
        a.head.push_back(PosOf(q.GetHits()[i].head));
    }
    return a;
}

TEST(CFtsQueryCache, SameHitsBeforeAndAfterTheCache)
{
    qxtest::CTempDir tmp;
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(3000, 1000, 9);
    const std::filesystem::path text = ftstest::WriteTextBook(tmp.Path(), gen.text);
    CEBFTS fts;
    ASSERT_EQ(fts.makeIndex(text.u16string(), u"", 0), 0);
    CFtsQuery q;
    ASSERT_EQ(q.Open((text.parent_path() / FtsLayout::kDbName).u16string()), 0);

    // Queries of 2 to 7 characters from the runs of random entries.
    std::mt19937 rng(3);
    std::vector<std::u16string> queries;
    while (queries.size() < 24) {
        const ftstest::GEN_ENTRY& e = gen.entries[rng() % gen.entries.size()];
        const std::u16string& run = e.runs[rng() % e.runs.size()];
        const size_t nLen = 2 + queries.size() % 6;
        if (run.size() >= nLen)
            queries.push_back(run.substr(rng() % (run.size() - nLen + 1), nLen));
    }
    std::vector<ANSWER> before;
    for (const std::u16string& s : queries) {
        before.push_back(Ask(q, s));
        if (before.size() == 1) {
            EXPECT_EQ(q.HasTitleCache(), 0) << "the first query looks its entry starts up one by one";
        }
        // The match limit keeps the first matches in text order.
        const ANSWER first = Ask(q, s, 3);
        const size_t nFirst = std::min<size_t>(3, before.back().text.size());
        EXPECT_EQ(first.text, std::vector<uint32_t>(before.back().text.begin(), before.back().text.begin() + nFirst));
    }
    // Enough lookups load the entry starts; then the same answers.
    for (int i = 0; i < 200 && !q.HasTitleCache(); ++i)
        Ask(q, u"a");
    ASSERT_EQ(q.HasTitleCache(), 1);
    for (size_t k = 0; k < queries.size(); ++k) {
        SCOPED_TRACE(std::string("query ") + std::to_string(k));
        const ANSWER after = Ask(q, queries[k]);
        EXPECT_EQ(after.text, before[k].text);
        EXPECT_EQ(after.head, before[k].head);
        std::vector<size_t> entries;
        for (size_t i = 0; i < after.text.size(); ++i) {
            const size_t n = gen.EntryAt(after.text[i]);
            EXPECT_EQ(gen.EntryAt(after.head[i]), n) << "entry start outside the entry of its match";
            if (entries.empty() || entries.back() != n)
                entries.push_back(n);
        }
        EXPECT_EQ(entries, gen.EntriesWith(queries[k]));
    }
}

}  // namespace
