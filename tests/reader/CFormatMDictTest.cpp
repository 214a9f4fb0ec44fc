// CFormatMDictTest.cpp -- the MDict part of the format seam on files the test
// tree's builder writes: the catalog record, searches by method and limit,
// hits delivered as side records, side records of another instance refused,
// entry texts within the buffer, the stop flag and progress of the full-text
// search, and resources written to the folder with URLs in the text.
#include "reader/CFormatMDict.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "html/CEntryHtml.h"
#include "reader/CCatalog.h"
#include "reader/FormatTable.h"
#include "support/Fixtures.h"
#include "support/MDictBuilder.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildOptions;

// Stops at the first 0 unit, so the u'x' filler the tests leave behind the text is ignored. The
// buffer must hold a terminator.
std::u16string Text(const std::vector<char16_t>& buf) { return std::u16string(buf.data()); }

// The page the page builder makes of hit k's entries into buf; its length.
int HitPage(CFormatMDict& m, const CItemList& list, uint32_t k, std::vector<char16_t>& buf, int nCap, int bOneEntry,
            int bHead)
{
    // The capacity is given twice, as the room of the page and as the size of the copy, so buf
    // needs at least nCap units. The braces need the size_t cast, since an int would be a
    // narrowing conversion.
    CEntryHtml page{size_t(nCap)};
    // The result is dropped on purpose: the length comes from what reached the page, so a refused
    // record shows up as length 0.
    m.GetHitEntries(list, k, page.Sink(), nCap, bOneEntry, bHead);
    return page.CopyTo(buf.data(), nCap);
}

// The page of the record at an address.
int PageAt(CFormatMDict& m, uint32_t nPage, std::vector<char16_t>& buf, int nCap)
{
    CEntryHtml page{size_t(nCap)};
    m.GetEntriesAt(nPage, 0, page.Sink(), nCap);
    return page.CopyTo(buf.data(), nCap);
}

// A dictionary of w000 .. w199 ("text of wNNN"), two records of "dup", and
// "pic" showing a picture kept in the .mdd beside it.
struct MDictFiles
{
    qxtest::CTempDir dir;
    fs::path mdx;
    std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};

    MDictFiles()
    {
        // 200 numbered records, two of "dup" and one of "pic" make 203, the total the full-text
        // test expects in its progress reports.
        std::vector<MDictBuildEntry> entries;
        for (int i = 0; i < 200; ++i) {
            char sz[8];
            // Three padded digits keep the prefixes countable: "w00" and "w01" match ten keys each
            // and "w1" matches the hundred keys w100 to w199.
            std::snprintf(sz, sizeof sz, "w%03d", i);
            entries.push_back({sz, std::string("text of ") + sz});
        }
        entries.push_back({"dup", "first"});
        entries.push_back({"dup", "second"});
        // The first source uses a forward slash and no leading separator, while the .mdd key below
        // is "\img\a b.png", so the lookup has to bridge the two spellings. The second has no
        // record at all.
        entries.push_back({"pic", "<img src=\"img/a b.png\"/> and <img src=\"missing.png\"/>"});
        MDictBuildOptions opt;
        // At 16 keys a block the 203 keys need at least 13 blocks, so the hundred hits of "w1"
        // have to be gathered across block ends.
        opt.nKeysPerBlock = 16;
        mdx = dir.Path() / "sample.mdx";
        qxtest::WriteFileBytes(mdx, qxtest::BuildMDict(entries, opt));
        MDictBuildOptions mdd;
        mdd.bMdd = true;
        // The picture goes in as an iterator range because its fifth byte is 0; a string made from
        // a plain pointer would end after four bytes.
        qxtest::WriteFileBytes(dir.Path() / "sample.mdd",
                               qxtest::BuildMDict({{"\\img\\a b.png", std::string(picture.begin(), picture.end())}},
                                                  mdd));
    }
};

TEST(CFormatMDictTest, CatalogRecordNamesTheFile)
{
    MDictFiles f;
    struct Case { const char* szName; std::string stem; std::string title; std::string dir; };
    // Fifty two-byte characters, 100 bytes in all. The expected title of 78 bytes is 39 whole
    // characters and the expected directory name of 8 bytes is 4.
    const std::string e50 = [] { std::string s; for (int i = 0; i < 50; ++i) s += "\xC3\xA9"; return s; }();
    // In the last case "ab" and three two-byte characters fill the 8 bytes exactly (2 + 6), so
    // just the final x is dropped.
    const Case kCases[] = {
        {"short name", "abc", "abc", "abc"},
        {"name of 8 bytes or more", "dictionary", "dictionary", "dictiona"},
        {"long name cut at whole characters", e50, e50.substr(0, 78), e50.substr(0, 8)},
        {"two-byte characters over the 8 bytes", "ab\xC3\xA9\xC3\xA9\xC3\xA9x", "ab\xC3\xA9\xC3\xA9\xC3\xA9x",
         "ab\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : kCases) {
        // Each case copies the same dictionary under another stem, so a title that differs from
        // case to case can come from nothing but the file name.
        const fs::path copy = f.dir.Path() / (c.stem + ".mdx");
        fs::copy_file(f.mdx, copy, fs::copy_options::overwrite_existing);
        SUBBOOK_INFO info;
        ASSERT_EQ(CFormatMDict::ReadCatalogRecord(ToU16Path(copy), info), 1) << c.szName;
        EXPECT_EQ(std::string(info.title), c.title) << c.szName;
        EXPECT_EQ(std::string(info.dirName), c.dir) << c.szName;
        EXPECT_EQ(info.charCode, 1) << c.szName;
        EXPECT_EQ(info.indexPage, 1u) << c.szName;
    }
    // Four bytes are too short for a dictionary header. An unreadable file and an absent one both
    // have to give 0.
    qxtest::WriteFileBytes(f.dir.Path() / "bad.mdx", {1, 2, 3, 4});
    SUBBOOK_INFO info;
    EXPECT_EQ(CFormatMDict::ReadCatalogRecord(ToU16Path(f.dir.Path() / "bad.mdx"), info), 0);
    EXPECT_EQ(CFormatMDict::ReadCatalogRecord(ToU16Path(f.dir.Path() / "none.mdx"), info), 0);
}

TEST(CFormatMDictTest, SearchesByMethodAndLimit)
{
    MDictFiles f;
    CFormatMDict m;
    // A failed open leaves the part closed but usable: the same object opens the real file two
    // lines on.
    EXPECT_EQ(m.Open(f.dir.Path() / "none.mdx"), 0);
    EXPECT_EQ(m.IsOpen(), 0);
    ASSERT_EQ(m.Open(f.mdx), 1);
    struct Case { const char* szName; const char16_t* query; int nMethod; int nLimit; int nHits; int bTruncated; };
    // A limit of 0 means no limit. With a limit of 50, "w1" has 100 matches and is cut and
    // flagged, while "w01" has ten and is not.
    const Case kCases[] = {
        {"forward", u"w01", kSearchForward, 0, 10, 0},
        {"forward, case ignored", u"W01", kSearchForward, 0, 10, 0},
        {"forward at the limit", u"w1", kSearchForward, 50, 50, 1},
        {"forward within the limit", u"w01", kSearchForward, 50, 10, 0},
        {"exact", u"w010", kSearchExact, 0, 1, 0},
        {"exact, two records", u"dup", kSearchExact, 0, 2, 0},
        {"exact, absent", u"w01", kSearchExact, 0, 0, 0},
        {"backward is not offered", u"w010", kSearchBackward, 0, 0, 0},
        {"keyword is not offered", u"w010", kSearchKeyword, 0, 0, 0},
        {"empty query", u"", kSearchForward, 0, 0, 0},
    };
    // One part runs all the cases, so each search has to reset the truncation flag; the case after
    // the cut one expects 0 again.
    for (const Case& c : kCases) {
        EXPECT_EQ(m.WordSearch(c.query, c.nMethod, c.nLimit), c.nHits) << c.szName;
        EXPECT_EQ(m.IsTruncated(), c.bTruncated) << c.szName;
    }
    EXPECT_EQ(m.WordSearch(nullptr, kSearchForward, 0), 0);
}

TEST(CFormatMDictTest, DeliversSideRecordsAndReadsThemBack)
{
    MDictFiles f;
    CFormatMDict m;
    ASSERT_EQ(m.Open(f.mdx), 1);
    CItemList list;
    ASSERT_EQ(m.WordSearch(u"w00", kSearchForward, 0), 10);
    ASSERT_EQ(m.DeliverHits(&list), 10);
    EXPECT_EQ(m.DeliverHits(&list), 0) << "delivered hits are released";
    // The second search appends to the same list, so its hits sit at 10 and 11 behind the ten of
    // "w00".
    ASSERT_EQ(m.WordSearch(u"dup", kSearchExact, 0), 2);
    ASSERT_EQ(m.DeliverHits(&list), 2);
    ASSERT_EQ(list.GetCount(), 12);
    ASSERT_EQ(list.GetSideCount(kDictTypeMDict), 12);
    // The page of a hit is the index of its side record, not a place in the file. It must go on
    // counting over the second delivery, or the "dup" hits would point at the records of "w00".
    for (int i = 0; i < 12; ++i) {
        const HIT_ITEM& h = list.GetHits()[i];
        EXPECT_EQ(h.head.page, uint32_t(i));
        EXPECT_EQ(h.text.page, uint32_t(i));
        EXPECT_EQ(h.text.offs, 0);
        EXPECT_EQ(h.valid, 1);
    }
    std::vector<char16_t> buf(4096, u'x');
    // The returned length leaves out the terminator: 4 for "w003".
    EXPECT_EQ(m.GetTitle(list, 3, buf.data(), 4096), 4);
    EXPECT_EQ(Text(buf), u"w003");
    ASSERT_GT(HitPage(m, list, 3, buf, 4096, 1, 1), 0);
    EXPECT_EQ(Text(buf), u"<b><span class=\"head\">w003</span></b><p></p><div>text of w003</div>\n");
    ASSERT_GT(HitPage(m, list, 3, buf, 4096, 1, 0), 0);
    EXPECT_EQ(Text(buf), u"<p></p><div>text of w003</div>\n");
    // Both records of "dup" unless one entry is asked for.
    HitPage(m, list, 10, buf, 4096, 0, 0);
    EXPECT_EQ(Text(buf), u"<p></p><div>first</div>\n<p></p><div>second</div>\n");
    HitPage(m, list, 10, buf, 4096, 1, 0);
    EXPECT_EQ(Text(buf), u"<p></p><div>first</div>\n");
    // The text at the record offset (GetPage of the hit) is the entry alone.
    const uint32_t nRecord = uint32_t(list.GetSide<MDICT_HIT>(kDictTypeMDict)[3].recordOffset);
    // Here the record offset itself serves as the page number, and no hit list is needed to read
    // the entry back.
    ASSERT_GT(PageAt(m, nRecord, buf, 4096), 0);
    EXPECT_EQ(Text(buf), u"<p></p><div>text of w003</div>\n");
    // Records outside the side list give nothing.
    EXPECT_EQ(m.GetTitle(list, 12, buf.data(), 4096), 0);
    // Index 12 is the first one past the twelve side records; 99 is far outside.
    EXPECT_EQ(HitPage(m, list, 99, buf, 4096, 1, 1), 0);
}

TEST(CFormatMDictTest, TextStaysWithinTheBuffer)
{
    MDictFiles f;
    CFormatMDict m;
    ASSERT_EQ(m.Open(f.mdx), 1);
    CItemList list;
    m.WordSearch(u"w003", kSearchExact, 0);
    m.DeliverHits(&list);
    // The sizes run from room for the terminator alone, where the length must be 0, to one that
    // cuts the markup at different places.
    for (int nCap : {1, 2, 10, 40, 60}) {
        // Eight spare units of filler lie behind the permitted room, so a write past nCap changes
        // buf[nCap] and is noticed without leaving the vector.
        std::vector<char16_t> buf(size_t(nCap) + 8, u'x');
        const int n = HitPage(m, list, 0, buf, nCap, 1, 1);
        EXPECT_LT(n, nCap) << nCap;
        EXPECT_EQ(buf[size_t(n)], 0) << nCap;
        EXPECT_EQ(buf[size_t(nCap)], u'x') << nCap;
        const int t = m.GetTitle(list, 0, buf.data(), nCap);
        EXPECT_LT(t, nCap) << nCap;
        EXPECT_EQ(buf[size_t(t)], 0) << nCap;
    }
}

// The entries of one headword fill the page as a whole: each with its
// headword when asked, later ones whole or not at all, the first cut to the
// room (counted in UTF-8 bytes of the markup) rather than left out.
TEST(CFormatMDictTest, EntriesOfOneHeadwordFitThePage)
{
    MDictFiles f;
    CFormatMDict m;
    ASSERT_EQ(m.Open(f.mdx), 1);
    CItemList list;
    m.WordSearch(u"dup", kSearchExact, 0);
    m.DeliverHits(&list);
    struct Case
    {
        int nCap, bHead;
        const char16_t* page;
    };
    // The frame without a headword takes 19 bytes, so "first" makes 24 and "second" 25. Both need
    // 49 and one more for the terminator: 50 holds them, 49 drops the second whole. At 22 there
    // are 22 - 1 - 19 = 2 bytes left for "fi", at 20 none, and at 19 the frame itself no longer
    // fits.
    const Case kCases[] = {
        {4096, 1,
         u"<b><span class=\"head\">dup</span></b><p></p><div>first</div>\n"
         u"<b><span class=\"head\">dup</span></b><p></p><div>second</div>\n"},
        {50, 0, u"<p></p><div>first</div>\n<p></p><div>second</div>\n"},
        {49, 0, u"<p></p><div>first</div>\n"},
        {22, 0, u"<p></p><div>fi</div>\n"},
        {20, 0, u"<p></p><div></div>\n"},
        {19, 0, u""},
    };
    for (const Case& c : kCases) {
        std::vector<char16_t> buf(size_t(c.nCap) + 1, u'x');
        HitPage(m, list, 0, buf, c.nCap, 0, c.bHead);
        EXPECT_EQ(Text(buf), c.page) << c.nCap;
    }
}

// Records of a dictionary of the Text format are framed as preformatted by
// the page builder; a record cut to the page keeps its whole frame.
TEST(CFormatMDictTest, TextFormatRecordsArePreformatted)
{
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.sExtraAttributes = "Format=\"Text\"";
    const fs::path mdx = dir.Path() / "text.mdx";
    qxtest::WriteFileBytes(mdx, qxtest::BuildMDict({{"line", "a  b\r\nc"}}, opt));
    CFormatMDict m;
    ASSERT_EQ(m.Open(mdx), 1);
    CItemList list;
    m.WordSearch(u"line", kSearchExact, 0);
    m.DeliverHits(&list);
    struct Case
    {
        int nCap, bHead;
        const char16_t* page;
    };
    // The pre tags raise the frame to 30 bytes and the text has 7, so 38 is the least size that
    // shows it all. At 35 there are 4 bytes of text left, which ends it before the line break; 31
    // holds the bare frame and 30 nothing.
    const Case kCases[] = {
        {4096, 1, u"<b><span class=\"head\">line</span></b><p></p><div><pre>a  b\r\nc</pre></div>\n"},
        {38, 0, u"<p></p><div><pre>a  b\r\nc</pre></div>\n"},
        {35, 0, u"<p></p><div><pre>a  b</pre></div>\n"},
        {31, 0, u"<p></p><div><pre></pre></div>\n"},
        {30, 0, u""},
    };
    for (const Case& c : kCases) {
        std::vector<char16_t> buf(size_t(c.nCap) + 1, u'x');
        HitPage(m, list, 0, buf, c.nCap, 0, c.bHead);
        EXPECT_EQ(Text(buf), c.page) << c.nCap;
    }
    std::vector<char16_t> buf(4096, u'x');
    ASSERT_GT(PageAt(m, CFormatMDict::HostPage(list, 0), buf, 4096), 0);
    EXPECT_EQ(Text(buf), u"<p></p><div><pre>a  b\r\nc</pre></div>\n");
    // Reading by address cuts by the same count as reading by hit: 35 again leaves 4 bytes of
    // text.
    ASSERT_GT(PageAt(m, CFormatMDict::HostPage(list, 0), buf, 35), 0);
    EXPECT_EQ(Text(buf), u"<p></p><div><pre>a  b</pre></div>\n");
}

TEST(CFormatMDictTest, SideRecordsOfAnotherInstanceAreNotRead)
{
    MDictFiles f;
    CFormatMDict a, b;
    ASSERT_EQ(a.Open(f.mdx), 1);
    ASSERT_EQ(b.Open(f.mdx), 1);
    // Both parts deliver into one list under the same type, a's record at index 0 and b's at 1.
    // They have the same file open, so neither path nor offsets can tell the records apart.
    CItemList list;
    a.WordSearch(u"w005", kSearchExact, 0);
    a.DeliverHits(&list);
    b.WordSearch(u"w006", kSearchExact, 0);
    b.DeliverHits(&list);
    std::vector<char16_t> buf(4096);
    EXPECT_EQ(b.GetTitle(list, 0, buf.data(), 4096), 0) << "a's record read by b";
    EXPECT_EQ(HitPage(b, list, 0, buf, 4096, 1, 1), 0);
    EXPECT_EQ(b.GetTitle(list, 1, buf.data(), 4096), 4);
    // Following entries of the same headword stop at b's first record.
    HitPage(a, list, 0, buf, 4096, 0, 0);
    // All entries were asked for here, so the walk does go on to index 1 and has to stop because
    // that record is b's.
    EXPECT_EQ(Text(buf), u"<p></p><div>text of w005</div>\n");
    // After a reopen the old records are stale.
    ASSERT_EQ(a.Open(f.mdx), 1);
    EXPECT_EQ(a.GetTitle(list, 0, buf.data(), 4096), 0);
}

// The context handed to OnProgress. Use a fresh one for each search, since nLastDone has to start
// at 0 for the check that the count rises.
struct Progress
{
    // Must be the same flag that is passed to the search, or setting it would not end the scan.
    std::atomic<int>* pStop = nullptr;
    int nCalls = 0;
    int nLastDone = 0;
    int nTotal = 0;
    // Negative means the callback leaves the stop flag alone.
    int nStopAfter = -1;
};

void OnProgress(void* pContext, int, int nTotal, int nDone)
{
    Progress* p = static_cast<Progress*>(pContext);
    ++p->nCalls;
    p->nTotal = nTotal;
    EXPECT_GT(nDone, p->nLastDone);
    p->nLastDone = nDone;
    // The flag is set from inside the callback, while the scan is running, so the stopping point
    // is the same on each run and needs no second thread.
    if (p->nStopAfter >= 0 && nDone >= p->nStopAfter)
        p->pStop->store(1);
}

TEST(CFormatMDictTest, FullTextSearchReportsProgressAndStops)
{
    MDictFiles f;
    CFormatMDict m;
    ASSERT_EQ(m.Open(f.mdx), 1);
    std::atomic<int> stop{0};
    Progress all;
    all.pStop = &stop;
    EXPECT_EQ(m.FullTextSearch(u"text of w1", OnProgress, &all, 0, stop), 100);
    EXPECT_EQ(m.IsTruncated(), 0);
    EXPECT_EQ(all.nTotal, 203);
    EXPECT_EQ(all.nLastDone, 203);

    // The callback may be null; the limit alone then ends the scan and marks the result as cut.
    EXPECT_EQ(m.FullTextSearch(u"text of w1", nullptr, nullptr, 30, stop), 30);
    EXPECT_EQ(m.IsTruncated(), 1);

    Progress early;
    early.pStop = &stop;
    // Keys in order: dup, dup, pic, w000 ...; 150 keys end after w146.
    early.nStopAfter = 150;
    const int n = m.FullTextSearch(u"text of w1", OnProgress, &early, 0, stop);
    // The hits among the first 150 keys are w100 to w146, which is 47. A stopped search keeps what
    // it has found and counts as truncated.
    EXPECT_EQ(n, 47);
    EXPECT_EQ(m.IsTruncated(), 1);
    EXPECT_EQ(early.nLastDone, 150) << "the scan ends at the key that saw the stop";

    // The flag is still 1 from the scan before: the search does not clear it, so the caller has
    // to, as the next line does.
    EXPECT_EQ(m.FullTextSearch(u"text of w1", nullptr, nullptr, 0, stop), 0) << "stop already set";
    stop.store(0);
    EXPECT_EQ(m.FullTextSearch(u"no such text", nullptr, nullptr, 0, stop), 0);
}

TEST(CFormatMDictTest, ResourcesWrittenAndReferredByUrl)
{
    MDictFiles f;
    CFormatMDict m;
    ASSERT_EQ(m.Open(f.mdx), 1);
    CItemList list;
    m.WordSearch(u"pic", kSearchExact, 0);
    m.DeliverHits(&list);
    std::vector<char16_t> buf(4096);

    HitPage(m, list, 0, buf, 4096, 1, 0);
    EXPECT_EQ(Text(buf), u"<p></p><div><img src=\"img/a b.png\"/> and <img src=\"missing.png\"/></div>\n")
        << "no folder: the text as stored";

    // None of these nested folders exists beforehand, so the part has to create them. The space in
    // the name shows how the URL treats the folder.
    const fs::path folder = f.dir.Path() / "data folder" / "files" / "004";
    m.SetResourceFolder(folder);
    HitPage(m, list, 0, buf, 4096, 1, 0);
    const std::u16string url = u"file://" + ToU16Path(f.dir.Path()) + u"/data folder/files/004/";
    // The slash inside the resource name becomes an underscore, giving one flat folder. The space
    // is written as %20 in the file name of the URL, but stays a space in the folder part and in
    // the name on disk.
    EXPECT_EQ(Text(buf), u"<p></p><div><img src=\"" + url + u"img_a%20b.png\"/> and <img src=\"" + url +
                             u"missing.png\"/></div>\n");
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "img_a b.png"), f.picture);
    // A resource without a record still gets its URL in the text, but no file is written for it.
    EXPECT_FALSE(fs::exists(folder / "missing.png"));

    // A buffer too small for the URLs cuts the text rather than overflow.
    std::vector<char16_t> small(64, u'x');
    // The first URL alone is longer than 40 units, so the cut falls on rewritten text. The vector
    // has 64 units, which leaves buf[40] as a guard.
    const int n = HitPage(m, list, 0, small, 40, 1, 0);
    EXPECT_LT(n, 40);
    EXPECT_EQ(small[size_t(n)], 0);
    EXPECT_EQ(small[40], u'x');
}

}  // namespace
