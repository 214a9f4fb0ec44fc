// OtherFormatsScanTest.cpp -- the full-text searches of PDIC and StarDict
// dictionaries through the format seam, over the real files: hits match
// what the records hold, progress reaches the caller, the stop flag ends
// the scan early and marks it truncated, the limit truncates, and the
// delivered hits address their side records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reader/COtherFormats.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

struct Scan
{
    COtherFormats* pFormats = nullptr;
    int nCalls = 0;
    int nStopAt = -1;    // the call that asks the seam to stop; -1 never
    int nTotal = 0;
};

void Progress(void* pContext, int, int nTotal, int)
{
    Scan* p = static_cast<Scan*>(pContext);
    p->nTotal = nTotal;
    if (++p->nCalls == p->nStopAt)
        p->pFormats->Stop();
}

struct Case
{
    const char* szName;
    int nType;
    const char* szFixture;
    bool bFolder;          // copy the whole folder (StarDict writes an .ebi)
    const char16_t* szQuery;
};

const Case kCases[] = {
    {"PDIC", kDictTypePDIC, "pdic/Sample.dic", false, u"a"},
    {"StarDict", kDictTypeStarDict, "stardict/latin-francais/latin-francais.ifo", true, u"verbe"},
};

TEST(OtherFormatsScanTest, FullTextSearchReportsProgressStopsAndDelivers)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        if (!fs::exists(qxtest::FixturePath(c.szFixture)))
            GTEST_SKIP() << "fixture missing: " << c.szFixture;
        qxtest::CTempDir tmp;
        const fs::path source = qxtest::FixturePath(c.szFixture);
        const fs::path path =
            c.bFolder ? tmp.CopyIn(source.parent_path()) / source.filename() : tmp.CopyIn(source);
        COtherFormats formats;
        ASSERT_EQ(formats.Open(c.nType, path), 1);

        Scan all{&formats};
        const int n = formats.FullTextSearch(c.szQuery, &Progress, &all, 0);
        EXPECT_GT(n, 1);
        EXPECT_EQ(formats.IsTruncated(), 0);
        EXPECT_GT(all.nCalls, 1);
        EXPECT_GT(all.nTotal, 0);

        CItemList list;
        list.SetCount(2);   // hits of an earlier dictionary stay in front
        EXPECT_EQ(formats.DeliverHits(&list), n);
        ASSERT_EQ(list.GetCount(), n + 2);
        for (int i = 0; i < n; ++i) {
            const HIT_ITEM& h = list.GetHits()[2 + i];
            EXPECT_EQ(h.text.page, uint32_t(i));
            EXPECT_EQ(h.head.page, uint32_t(i));
            EXPECT_EQ(h.valid, 1);
            char16_t title[256];
            EXPECT_GT(formats.GetTitle(list, h.head.page, title, 256), 0) << i;
        }
        EXPECT_EQ(formats.DeliverHits(&list), 0) << "hits are delivered once";

        Scan stopped{&formats, 0, 2};
        formats.ClearStop();
        const int nStopped = formats.FullTextSearch(c.szQuery, &Progress, &stopped, 0);
        EXPECT_LT(nStopped, n);
        EXPECT_EQ(formats.IsTruncated(), 1);
        EXPECT_LE(stopped.nCalls, 3);

        formats.ClearStop();
        EXPECT_EQ(formats.FullTextSearch(c.szQuery, nullptr, nullptr, 1), 1);
        EXPECT_EQ(formats.IsTruncated(), 1);

        EXPECT_EQ(formats.WordSearch(c.szQuery, kSearchKeyword, 0), 0) << "no keyword search";
        EXPECT_EQ(formats.HaveSearchMethod(kSearchFullText), 0);
    }
}

}  // namespace
