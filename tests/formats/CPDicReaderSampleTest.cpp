// CPDicReaderSampleTest.cpp -- the PDIC reader over the real sample
// dictionary (version 6.10, BOCU-1, made by PDIC itself): every word read in
// order and found again, text of many scripts, an extended record with a
// binary field, both searches, the information text, reopening.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicTestDic.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

using qxtest::ReadAll;

// The path is relative to the fixture folder. Each test checks for the file through this name
// before opening it.
const char* kSample = "pdic/Sample.dic";

std::u16string SamplePath()
{
    return ToU16Path(qxtest::FixturePath(kSample));
}

std::u16string SortKey(const std::u16string& head)
{
    // Takes the part before the tab, so "japanese\tJapanese" gives "japanese". Without a tab, find
    // returns npos and substr keeps the whole headword.
    return head.substr(0, head.find(u'\t'));
}

TEST(CPDicReaderSample, ReadsEveryWordInOrderAndFindsEachByExactSearch)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    ASSERT_EQ(r.Open(SamplePath()), 0);
    EXPECT_EQ(r.MajorVersion(), 6);
    EXPECT_TRUE(r.Header().IsBocu1());
    const std::vector<PDIC_ENTRY> all = ReadAll(r);
    ASSERT_EQ(all.size(), 46u);
    // The order is strict, so no two words share a sort key. The exact search below relies on this
    // when it expects one hit for each.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(SortKey(all[i - 1].head), SortKey(all[i].head)) << "record " << i;
    for (const PDIC_ENTRY& e : all) {
        const std::u16string key = SortKey(e.head);
        // Starts as true so that the check below fails unless Search itself writes false.
        bool bLimit = true;
        const int n = r.Search(key, true, 0, &bLimit);
        ASSERT_EQ(n, 1) << ToFsPath(key);
        EXPECT_FALSE(bLimit);
        int nCount = 0;
        const PDIC_HIT* pHits = r.GetHits(&nCount);
        ASSERT_EQ(nCount, 1);
        size_t nPool = 0;
        // A hit does not carry its headword as text; HitHeadword takes it from this pool. Hits and
        // pool belong to the latest search, so both are fetched after it.
        const uint8_t* pPool = r.GetPool(&nPool);
        // The hit shows the part after the tab. Without a tab, npos + 1 wraps to 0 and the whole
        // headword is expected.
        EXPECT_EQ(r.HitHeadword(pHits[0], pPool, nPool), e.head.substr(e.head.find(u'\t') + 1));
        PDIC_ENTRY back;
        // ReadHit goes back to the record itself and returns the full headword with its tab, which
        // is why it is compared with e.head unchanged.
        ASSERT_EQ(r.ReadHit(pHits[0], &back), 0);
        EXPECT_EQ(back.head, e.head);
        EXPECT_EQ(back.trans, e.trans);
    }
}

TEST(CPDicReaderSample, DecodesTheBocu1TextOfManyScripts)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    ASSERT_EQ(r.Open(SamplePath()), 0);
    struct CASE
    {
        const char16_t* szQuery;
        const char16_t* szHead;
        const char16_t* szTrans;
    };
    // The queries match the part before the tab, without regard to case: "Chinese" finds the entry
    // whose sort key is "chinese".
    const CASE kCases[] = {
        {u"japanese", u"japanese\tJapanese", u"こんにちは"},
        {u"Chinese", u"chinese\tChinese", u"你好"},
        {u"korean", u"korean\tKorean", u"안영하제요"},
        {u"russian", u"russian\tRussian", u"Здравствуйте,Привет"},
        {u"hebrew", u"hebrew\tHebrew", u"שלום"},
        {u"thai", u"thai\tThai", u"สวัสดี"},
    };
    for (const CASE& c : kCases) {
        ASSERT_EQ(r.Search(c.szQuery, true, 0, nullptr), 1) << ToFsPath(c.szQuery);
        PDIC_ENTRY e;
        // A null count pointer is allowed. Index 0 is valid only because the line above has made
        // sure of one hit.
        ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[0], &e), 0);
        EXPECT_EQ(e.head, c.szHead);
        EXPECT_EQ(e.trans, c.szTrans);
    }
}

TEST(CPDicReaderSample, ExtendedRecordWithABinaryFieldAndAnEmptyTranslation)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    ASSERT_EQ(r.Open(SamplePath()), 0);
    ASSERT_EQ(r.Search(u"tibetan", true, 0, nullptr), 1);
    PDIC_ENTRY e;
    ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[0], &e), 0);
    EXPECT_EQ(e.head, u"tibetan\tTibetan");
    EXPECT_TRUE(e.trans.empty());
    // The record after the skipped field reads as usual.
    ASSERT_EQ(r.ReadNext(&e), 0);
    EXPECT_EQ(e.head, u"turkish\tTurkish");
    EXPECT_EQ(e.trans, u"Merhaba");
}

TEST(CPDicReaderSample, PrefixAndFullTextSearch)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    ASSERT_EQ(r.Open(SamplePath()), 0);
    EXPECT_EQ(r.Search(u"G", false, 0, nullptr), 3);    // georgian, german, greek
    EXPECT_EQ(r.Search(u"ge", false, 0, nullptr), 2);
    bool bLimit = false;
    // Three words start with "g", so a limit of 2 leaves one out and sets the flag.
    EXPECT_EQ(r.Search(u"g", false, 2, &bLimit), 2);
    EXPECT_TRUE(bLimit);
    EXPECT_EQ(r.Search(u"zzz", false, 0, nullptr), 0);
    // After a search without hits the pointer is null, so a caller must look at the count before
    // using an element.
    EXPECT_EQ(r.GetHits(nullptr), nullptr);

    int nCalls = 0;
    // Without captures the lambda converts to a function pointer, so the call counter has to come
    // in through the context pointer.
    auto progress = [](void* pContext, int, int nTotal, int nDone) {
        ++*static_cast<int*>(pContext);
        EXPECT_EQ(nTotal, 23);
        EXPECT_LT(nDone, nTotal);
    };
    EXPECT_EQ(r.FullTextSearch(u"God dag", 0, nullptr, nullptr, progress, &nCalls, kPDicInTrans), 3);
    // There are as many calls as records, 46, while the total passed to each call is 23, the same
    // number as nindex2 in the information text. The done value stays below that total.
    EXPECT_EQ(nCalls, 46);
    // The same text as before, now looked for in headwords only: the last argument chooses the
    // parts of a record that are searched.
    EXPECT_EQ(r.FullTextSearch(u"God dag", 0, nullptr, nullptr, nullptr, nullptr, kPDicInHead), 0);
    EXPECT_EQ(r.FullTextSearch(u"Swed", 0, nullptr, nullptr, nullptr, nullptr, kPDicInHead), 1);
    EXPECT_EQ(r.FullTextSearch(u"こんにちは", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 2);
    PDIC_ENTRY e;
    ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[1], &e), 0);
    EXPECT_EQ(e.head, u"japanese\tJapanese");

    // Set before the search starts, the abort flag ends it before any hit is taken.
    std::atomic<bool> bAbort{true};
    EXPECT_EQ(r.FullTextSearch(u"a", 0, nullptr, &bAbort, nullptr, nullptr, kPDicInTrans), 0);
}

TEST(CPDicReaderSample, InformationText)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    char buf[1024];
    // A reader that has not been opened gives no text and the length 0.
    EXPECT_EQ(r.DumpInfo(buf, sizeof(buf)), 0);
    ASSERT_EQ(r.Open(SamplePath()), 0);
    const int n = r.DumpInfo(buf, sizeof(buf));
    const std::string s(buf, size_t(n));
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(s.rfind("[Personal Dictionary]\r\nversion = 6.10\r\n", 0), 0u);
    EXPECT_NE(s.find("dictype = [09] AR compressed / BOCU-1 compressed\r\n"), std::string::npos);
    EXPECT_NE(s.find("os      = [20] BOCU encoding\r\n"), std::string::npos);
    EXPECT_NE(s.find("index_blkbit = [00] 16bit\r\nnindex2 = 23\r\nnblock2 = 123\r\n"), std::string::npos);
    // A line is added while the text so far is below the capacity - 255.
    EXPECT_EQ(r.DumpInfo(buf, 255), 0);
    EXPECT_EQ(r.DumpInfo(buf, 256), int(std::strlen("[Personal Dictionary]\r\n")));
    EXPECT_EQ(r.DumpInfo(buf, 300), int(std::strlen("[Personal Dictionary]\r\nversion = 6.10\r\nlword = 1024\r\n")));
}

TEST(CPDicReaderSample, OpenCloseAndReopen)
{
    QX_REQUIRE_FIXTURE(kSample);
    qxtest::CTempDir dir;
    const std::filesystem::path moved = dir.CopyIn(qxtest::FixturePath(kSample));
    CPDicReader r;
    // Reopen needs a reader that was opened before, and Open two lines down refuses one that is
    // still open.
    EXPECT_EQ(r.Reopen(SamplePath()), -1);
    ASSERT_EQ(r.Open(SamplePath()), 0);
    EXPECT_EQ(r.Open(SamplePath()), -1);
    ASSERT_EQ(r.Search(u"french", true, 0, nullptr), 1);
    // The hit is copied out, since the pointer from GetHits belongs to the reader that is reopened
    // next.
    const PDIC_HIT hit = r.GetHits(nullptr)[0];
    ASSERT_EQ(r.Reopen(ToU16Path(moved)), 0);
    PDIC_ENTRY e;
    // The hit was found under the old path and is read from the copy. It stays usable because both
    // files have the same content.
    ASSERT_EQ(r.ReadHit(hit, &e), 0);
    EXPECT_EQ(e.trans, u"Bonjour");
    // A failed Reopen does not go back to the file that was open: the reader is left closed and
    // searches find nothing.
    EXPECT_EQ(r.Reopen(ToU16Path(dir.Path() / "missing.dic")), -1);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.Search(u"french", true, 0, nullptr), 0);
    EXPECT_EQ(r.Open(u"/nonexistent/x.dic"), -1);
}

}  // namespace
