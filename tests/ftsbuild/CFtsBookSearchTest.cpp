// CFtsBookSearchTest.cpp -- the book reader's full-text search through the
// index beside a text file: entry addresses in book pages, the hit limit,
// a receiver that ends the search, and books without an index.
#include <gtest/gtest.h>

#include "fts/CFtsBookSearch.h"
#include "reader/CEBReader.h"
#include "tests/ftsbuild/FtsTestBook.h"

using namespace ftstest;
namespace fs = std::filesystem;

namespace {

// Searches a temporary copy of a real book through its index and compares the entry addresses
// received with known ones. Search hands the context pointer to Add, which gathers addresses in a
// SINK and can stop the search by a negative return. The checks for a book without an index must
// run before makeIndex, which puts the index beside the text for all later steps.
struct SINK
{
    std::vector<ADDRPTR> entries;
    size_t nStopAfter = 1000000;
};

int Add(void* pContext, const ADDRPTR& entry)
{
    SINK* p = static_cast<SINK*>(pContext);
    p->entries.push_back(entry);
    // The entry is stored before the count is tested, so a limit of 1 still leaves one address.
    return p->entries.size() >= p->nStopAfter ? -1 : 0;
}

}  // namespace

TEST(CFtsBookSearch, RealBookEntries)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    qxtest::CTempDir dir;
    const fs::path root = dir.CopyIn(qxtest::FixturePath("epwing/basic"));
    const fs::path text = root / "test/DATA/HONMON";
    EXPECT_EQ(CFtsBookSearch::HasIndex(text.u16string()), 0);
    CFtsBookSearch search;
    SINK none;
    EXPECT_EQ(search.Search(text.u16string(), 2, "This", 100, Add, &none), 0);
    EXPECT_FALSE(fs::exists(text.parent_path() / "fts.db")) << "no database made by a search";

    CEBFTS fts;
    ASSERT_EQ(fts.makeIndex(text.u16string(), u"", 0), 0);
    EXPECT_EQ(CFtsBookSearch::HasIndex(text.u16string()), 1);
    CEBReader reader;
    ASSERT_EQ(reader.OpenBook(text.u16string(), 1, 0), 1);
    const uint32_t nFirst = reader.FindAreaById(0x00)->firstPage;
    struct Case
    {
        const char* szName;
        const char* szQuery;   // Shift_JIS
        int nMax;
        size_t nStopAfter;
        std::vector<ADDRPTR> expect;
    };
    // The two limiting rows reuse the query of "every entry", which gives two addresses: either
    // nMax = 1 in the search or nStopAfter = 1 in the receiver must leave just {2, 2}.
    const Case kCases[] = {
        {"first entry, at its indent", "This", 100, 100, {{2, 2}}},
        {"definition of the last entry", "\x82\xB1\x82\xB1", 100, 100, {{2, 0x46}}},
        {"every entry", "\x82\xEA", 100, 100, {{2, 2}, {2, 0x24}}},
        {"hit limit", "\x82\xEA", 1, 100, {{2, 2}}},
        {"the receiver ends the search", "\x82\xEA", 100, 1, {{2, 2}}},
        {"nothing", "zz", 100, 100, {}},
    };
    for (const Case& c : kCases) {
        SINK sink;
        sink.nStopAfter = c.nStopAfter;
        search.Search(text.u16string(), nFirst, c.szQuery, c.nMax, Add, &sink);
        EXPECT_EQ(sink.entries, c.expect) << c.szName;
    }
}
