// CPDicReaderTest.cpp -- the PDIC reader over the real sample dictionary
// (made by PDIC itself) and over dictionaries written by PDicBuilder for
// what the sample lacks: Shift_JIS and version 4 files, 4-byte lengths,
// logical blocks of several physical blocks, extended records, and damage.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

using qxtest::PDIC_BUILD_OPTIONS;
using qxtest::PDIC_BUILD_RECORD;

const char* kSample = "pdic/Sample.dic";

std::u16string SamplePath()
{
    return ToU16Path(qxtest::FixturePath(kSample));
}

std::u16string SortKey(const std::u16string& head)
{
    return head.substr(0, head.find(u'\t'));
}

std::vector<PDIC_ENTRY> ReadAll(CPDicReader& r, size_t nMax = 100000)
{
    std::vector<PDIC_ENTRY> all;
    if (r.SeekIndex(0) != 0)
        return all;
    PDIC_ENTRY e;
    while (all.size() < nMax && r.ReadNext(&e) == 0)
        all.push_back(e);
    return all;
}

// A dictionary file in a temporary folder, opened.
class CBuiltDic
{
public:
    CBuiltDic(const std::vector<uint8_t>& bytes)
    {
        m_path = m_dir.Path() / "TEST.DIC";
        qxtest::WriteFileBytes(m_path, bytes);
        m_nOpen = m_reader.Open(ToU16Path(m_path));
    }
    virtual ~CBuiltDic() = default;
    CPDicReader& Reader() { return m_reader; }
    int OpenResult() const { return m_nOpen; }
    std::u16string Path() const { return ToU16Path(m_path); }
    const std::filesystem::path& Folder() const { return m_dir.Path(); }

private:
    qxtest::CTempDir m_dir;
    std::filesystem::path m_path;
    CPDicReader m_reader;
    int m_nOpen = -1;
};

std::vector<PDIC_BUILD_RECORD> Words(std::initializer_list<const char16_t*> heads)
{
    std::vector<PDIC_BUILD_RECORD> v;
    for (const char16_t* h : heads)
        v.push_back(qxtest::Rec(h, std::u16string(u"tr ") + h));
    return v;
}

// ---- the real sample ---------------------------------------------------

TEST(CPDicReaderSample, ReadsEveryWordInOrderAndFindsEachByExactSearch)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    ASSERT_EQ(r.Open(SamplePath()), 0);
    EXPECT_EQ(r.MajorVersion(), 6);
    EXPECT_TRUE(r.Header().IsBocu1());
    const std::vector<PDIC_ENTRY> all = ReadAll(r);
    ASSERT_EQ(all.size(), 46u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(SortKey(all[i - 1].head), SortKey(all[i].head)) << "record " << i;
    for (const PDIC_ENTRY& e : all) {
        const std::u16string key = SortKey(e.head);
        bool bLimit = true;
        const int n = r.Search(key, true, 0, &bLimit);
        ASSERT_EQ(n, 1) << ToFsPath(key);
        EXPECT_FALSE(bLimit);
        int nCount = 0;
        const PDIC_HIT* pHits = r.GetHits(&nCount);
        ASSERT_EQ(nCount, 1);
        size_t nPool = 0;
        const uint8_t* pPool = r.GetPool(&nPool);
        EXPECT_EQ(r.HitHeadword(pHits[0], pPool, nPool), e.head.substr(e.head.find(u'\t') + 1));
        PDIC_ENTRY back;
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
    EXPECT_EQ(r.Search(u"g", false, 2, &bLimit), 2);
    EXPECT_TRUE(bLimit);
    EXPECT_EQ(r.Search(u"zzz", false, 0, nullptr), 0);
    EXPECT_EQ(r.GetHits(nullptr), nullptr);

    int nCalls = 0;
    auto progress = [](void* pContext, int, int nTotal, int nDone) {
        ++*static_cast<int*>(pContext);
        EXPECT_EQ(nTotal, 23);
        EXPECT_LT(nDone, nTotal);
    };
    EXPECT_EQ(r.FullTextSearch(u"God dag", 0, nullptr, nullptr, progress, &nCalls, kPDicInTrans), 3);
    EXPECT_EQ(nCalls, 46);
    EXPECT_EQ(r.FullTextSearch(u"God dag", 0, nullptr, nullptr, nullptr, nullptr, kPDicInHead), 0);
    EXPECT_EQ(r.FullTextSearch(u"Swed", 0, nullptr, nullptr, nullptr, nullptr, kPDicInHead), 1);
    EXPECT_EQ(r.FullTextSearch(u"こんにちは", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 2);
    PDIC_ENTRY e;
    ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[1], &e), 0);
    EXPECT_EQ(e.head, u"japanese\tJapanese");

    std::atomic<bool> bAbort{true};
    EXPECT_EQ(r.FullTextSearch(u"a", 0, nullptr, &bAbort, nullptr, nullptr, kPDicInTrans), 0);
}

TEST(CPDicReaderSample, InformationText)
{
    QX_REQUIRE_FIXTURE(kSample);
    CPDicReader r;
    char buf[1024];
    EXPECT_EQ(r.DumpInfo(buf, sizeof(buf)), 0);
    ASSERT_EQ(r.Open(SamplePath()), 0);
    const int n = r.DumpInfo(buf, sizeof(buf));
    const std::string s(buf, size_t(n));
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
    EXPECT_EQ(r.Reopen(SamplePath()), -1);
    ASSERT_EQ(r.Open(SamplePath()), 0);
    EXPECT_EQ(r.Open(SamplePath()), -1);
    ASSERT_EQ(r.Search(u"french", true, 0, nullptr), 1);
    const PDIC_HIT hit = r.GetHits(nullptr)[0];
    ASSERT_EQ(r.Reopen(ToU16Path(moved)), 0);
    PDIC_ENTRY e;
    ASSERT_EQ(r.ReadHit(hit, &e), 0);
    EXPECT_EQ(e.trans, u"Bonjour");
    EXPECT_EQ(r.Reopen(ToU16Path(dir.Path() / "missing.dic")), -1);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.Search(u"french", true, 0, nullptr), 0);
    EXPECT_EQ(r.Open(u"/nonexistent/x.dic"), -1);
}

// ---- built dictionaries --------------------------------------------------

std::vector<PDIC_BUILD_RECORD> MixedRecords()
{
    std::vector<PDIC_BUILD_RECORD> v = Words({u"apple", u"apply", u"banana", u"band", u"bandana", u"cat",
                                              u"catalog", u"dog", u"dogma", u"east", u"eastern", u"日本"});
    v[1].bExtended = true;
    v[1].example = u"apply now";
    v[1].pron = u"a-ply";
    v[1].nLevel = 3;
    v[4].bExtended = true;
    v[4].nBinaryField = 40;
    v[4].example = u"a scarf";
    v[6].bExtended = true;
    v[6].bEndMark = true;
    v[6].pron = u"cat";
    v[9].trans = u"日本語の説明";
    return v;
}

struct LAYOUT_CASE
{
    const char* szName;
    PDIC_BUILD_OPTIONS options;
};

PDIC_BUILD_OPTIONS Options(int nMajor, bool bBocu)
{
    PDIC_BUILD_OPTIONS o;
    o.nMajor = nMajor;
    o.bBocu = bBocu;
    return o;
}

std::vector<LAYOUT_CASE> LayoutCases()
{
    std::vector<LAYOUT_CASE> v;
    v.push_back({"BOCU-1, version 6", Options(6, true)});
    v.push_back({"BOCU-1, version 5", Options(5, true)});
    v.push_back({"Shift_JIS, version 4", Options(4, false)});
    LAYOUT_CASE c{"version 4 with 32-bit index block numbers", Options(4, false)};
    c.options.bBlock32 = true;
    v.push_back(c);
    c = {"version 6 with 32-bit index block numbers", Options(6, true)};
    c.options.bBlock32 = true;
    v.push_back(c);
    c = {"4-byte record lengths, BOCU-1", Options(6, true)};
    c.options.bWideLengths = true;
    v.push_back(c);
    c = {"4-byte record lengths, Shift_JIS", Options(4, false)};
    c.options.bWideLengths = true;
    v.push_back(c);
    c = {"one record per block", Options(6, true)};
    c.options.nRecordsPerBlock = 1;
    v.push_back(c);
    c = {"logical blocks of several 64-byte blocks", Options(6, true)};
    c.options.nBlockSize = 64;
    c.options.nRecordsPerBlock = 6;
    v.push_back(c);
    c = {"extended header, version 4", Options(4, false)};
    c.options.nExtHeader = 300;
    v.push_back(c);
    c = {"extended header, version 6", Options(6, true)};
    c.options.nExtHeader = 77;
    v.push_back(c);
    c = {"signature at byte 24, 1024-byte header", Options(6, true)};
    c.options.bSignatureAt24 = true;
    c.options.nHeaderSize = 1024;
    v.push_back(c);
    return v;
}

TEST(CPDicReaderBuilt, EveryLayoutReadsBackAndSearches)
{
    const std::vector<PDIC_BUILD_RECORD> recs = MixedRecords();
    for (const LAYOUT_CASE& c : LayoutCases()) {
        SCOPED_TRACE(c.szName);
        uint32_t nEntries = 0;
        CBuiltDic d(qxtest::BuildPDic(recs, c.options, &nEntries));
        ASSERT_EQ(d.OpenResult(), 0);
        CPDicReader& r = d.Reader();
        EXPECT_EQ(r.Header().nindex2, nEntries);
        EXPECT_EQ(r.Header().extheader, c.options.nExtHeader);
        EXPECT_EQ(r.Header().HasBlock32(), c.options.bBlock32);
        const std::vector<PDIC_ENTRY> all = ReadAll(r);
        ASSERT_EQ(all.size(), recs.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(all[i].head, recs[i].head) << i;
            EXPECT_EQ(all[i].trans, recs[i].trans) << i;
            EXPECT_EQ(all[i].example, recs[i].example) << i;
            EXPECT_EQ(all[i].pron, recs[i].pron) << i;
            EXPECT_EQ(all[i].nLevel, recs[i].nLevel) << i;
        }
        for (const PDIC_BUILD_RECORD& rec : recs) {
            ASSERT_EQ(r.Search(rec.head, true, 0, nullptr), 1) << ToFsPath(rec.head);
            PDIC_ENTRY e;
            ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[0], &e), 0);
            EXPECT_EQ(e.trans, rec.trans);
        }
        EXPECT_EQ(r.Search(u"band", false, 0, nullptr), 2);
        EXPECT_EQ(r.Search(u"ban", false, 0, nullptr), 3);
        EXPECT_EQ(r.Search(u"a", false, 0, nullptr), 2);
        EXPECT_EQ(r.Search(u"eastern", false, 0, nullptr), 1);
        EXPECT_EQ(r.Search(u"f", false, 0, nullptr), 0);
        EXPECT_EQ(r.Search(u"日", false, 0, nullptr), 1);
        EXPECT_EQ(r.FullTextSearch(u"scarf", 0, nullptr, nullptr, nullptr, nullptr, kPDicInExample), 1);
        EXPECT_EQ(r.FullTextSearch(u"scarf", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 0);
        EXPECT_EQ(r.FullTextSearch(u"説明", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 1);
        EXPECT_EQ(r.FullTextSearch(u"tr ca", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 2);
    }
}

TEST(CPDicReaderBuilt, LogicalBlockOfThreePhysicalBlocks)
{
    std::vector<PDIC_BUILD_RECORD> recs;
    for (char16_t c = u'a'; c <= u'f'; ++c)
        recs.push_back(qxtest::Rec(std::u16string(3, c), std::u16string(200, c)));
    PDIC_BUILD_OPTIONS o;
    o.nBlockSize = 256;
    o.nRecordsPerBlock = 3;
    o.bWideLengths = true;
    const std::vector<uint8_t> file = qxtest::BuildPDic(recs, o);
    // The first logical block really spans three blocks with 4-byte lengths.
    const uint64_t nAt = qxtest::PDicBlockOffset(file, 0);
    EXPECT_EQ(file[nAt] | (file[nAt + 1] << 8), 0x8003);
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const std::vector<PDIC_ENTRY> all = ReadAll(d.Reader());
    ASSERT_EQ(all.size(), recs.size());
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(all[i].trans, recs[i].trans) << i;
    ASSERT_EQ(d.Reader().Search(u"fff", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().GetHits(nullptr)[0].nBlock, 3u);
}

TEST(CPDicReaderBuilt, ExactSearchTakesOnlyTheWholeWord)
{
    for (bool bBocu : {true, false}) {
        CBuiltDic d(qxtest::BuildPDic(Words({u"ab", u"abc", u"abcd", u"abce"}), Options(bBocu ? 6 : 4, bBocu)));
        ASSERT_EQ(d.OpenResult(), 0);
        ASSERT_EQ(d.Reader().Search(u"abc", true, 0, nullptr), 1) << bBocu;
        PDIC_ENTRY e;
        ASSERT_EQ(d.Reader().ReadHit(d.Reader().GetHits(nullptr)[0], &e), 0);
        EXPECT_EQ(e.head, u"abc");
        EXPECT_EQ(d.Reader().Search(u"abc", false, 0, nullptr), 3) << bBocu;
    }
}

TEST(CPDicReaderBuilt, Version6ExactSearchComparesTheSortKeyBeforeTheTab)
{
    CBuiltDic d(qxtest::BuildPDic(Words({u"abc\tABC", u"abc def\tAbc-def", u"abcd\tAbcd", u"dont stop\tDon't-stop"}),
                                  Options(6, true)));
    ASSERT_EQ(d.OpenResult(), 0);
    EXPECT_EQ(d.Reader().Search(u"ABC", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().Search(u"abc-def", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().Search(u"Don't-Stop", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().Search(u"abc", false, 0, nullptr), 3);
}

TEST(CPDicReaderBuilt, Version6QueryIsNormalisedButOlderVersionsAreNot)
{
    const std::vector<PDIC_BUILD_RECORD> recs = Words({u"カイト\tガイド", u"ツヤ\tッャ"});
    CBuiltDic d6(qxtest::BuildPDic(recs, Options(6, true)));
    ASSERT_EQ(d6.OpenResult(), 0);
    EXPECT_EQ(d6.Reader().Search(u"ガイド", true, 0, nullptr), 1);
    EXPECT_EQ(d6.Reader().Search(u"ッャ", true, 0, nullptr), 1);
    CBuiltDic d5(qxtest::BuildPDic(recs, Options(5, true)));
    ASSERT_EQ(d5.OpenResult(), 0);
    EXPECT_EQ(d5.Reader().Search(u"ガイド", false, 0, nullptr), 0);
    EXPECT_EQ(d5.Reader().Search(u"カイト", false, 0, nullptr), 1);
}

TEST(CPDicReaderBuilt, HitLimitStopsTheSearchAndSaysSo)
{
    std::vector<PDIC_BUILD_RECORD> recs;
    for (int i = 0; i < 80; ++i)
        recs.push_back(qxtest::Rec(u"word" + std::u16string(1, char16_t(u'0' + i / 10)) + char16_t(u'0' + i % 10), u"x"));
    recs.push_back(qxtest::Rec(u"zebra", u"x"));
    for (bool bBocu : {true, false}) {
        CBuiltDic d(qxtest::BuildPDic(recs, Options(bBocu ? 6 : 4, bBocu)));
        ASSERT_EQ(d.OpenResult(), 0);
        bool bLimit = false;
        EXPECT_EQ(d.Reader().Search(u"word", false, 50, &bLimit), 50);
        EXPECT_TRUE(bLimit);
        EXPECT_EQ(d.Reader().Search(u"word", false, 0, &bLimit), 80);
        EXPECT_FALSE(bLimit);
        EXPECT_EQ(d.Reader().Search(u"word", false, 80, &bLimit), 80);
        EXPECT_TRUE(bLimit);
        EXPECT_EQ(d.Reader().FullTextSearch(u"x", 50, &bLimit, nullptr, nullptr, nullptr, kPDicInTrans), 50);
        EXPECT_TRUE(bLimit);
        int nCount = 0;
        d.Reader().GetHits(&nCount);
        EXPECT_EQ(nCount, 50);
        size_t nPool = 0;
        d.Reader().GetPool(&nPool);
        EXPECT_EQ(nPool, 50u * 7u);     // "wordNN" and its NUL
    }
}

TEST(CPDicReaderBuilt, AbortFlagSetDuringTheScanEndsIt)
{
    std::vector<PDIC_BUILD_RECORD> recs;
    for (int i = 0; i < 40; ++i)
        recs.push_back(qxtest::Rec(u"w" + std::u16string(1, char16_t(u'A' + i)), u"hit"));
    CBuiltDic d(qxtest::BuildPDic(recs, Options(6, true)));
    ASSERT_EQ(d.OpenResult(), 0);
    struct STATE
    {
        std::atomic<bool> bAbort{false};
        int nCalls = 0;
    } state;
    auto progress = [](void* p, int nHits, int, int) {
        STATE* s = static_cast<STATE*>(p);
        ++s->nCalls;
        if (nHits >= 5)
            s->bAbort = true;
    };
    EXPECT_EQ(d.Reader().FullTextSearch(u"hit", 0, nullptr, &state.bAbort, progress, &state, kPDicInTrans), 5);
    EXPECT_EQ(state.nCalls, 6);
}

TEST(CPDicReaderBuilt, PhoneticTable)
{
    std::vector<char16_t> table(512, 0);
    table[2 * 'A'] = u'ə';
    table[2 * 'B'] = u'e';
    table[2 * 'B' + 1] = u'ɪ';
    PDIC_BUILD_RECORD rec = qxtest::Rec(u"x", u"t");
    rec.bExtended = true;
    rec.pron = u"ABC";
    struct CASE
    {
        const char* szName;
        int nMajor;
        bool bBocu;
        const char16_t* szWith;
    };
    const CASE kCases[] = {
        {"version 4 maps the bytes", 4, false, u"əeɪC"},
        {"BOCU-1 below version 6 maps the units", 5, true, u"əeɪC"},
        {"version 6 takes no table", 6, true, u"ABC"},
    };
    for (const CASE& c : kCases) {
        CBuiltDic d(qxtest::BuildPDic({rec}, Options(c.nMajor, c.bBocu)));
        ASSERT_EQ(d.OpenResult(), 0) << c.szName;
        ASSERT_EQ(d.Reader().SeekIndex(0), 0) << c.szName;
        PDIC_ENTRY e;
        ASSERT_EQ(d.Reader().ReadNext(&e, table.data()), 0) << c.szName;
        EXPECT_EQ(e.pron, c.szWith) << c.szName;
        ASSERT_EQ(d.Reader().SeekIndex(0), 0) << c.szName;
        ASSERT_EQ(d.Reader().ReadNext(&e), 0) << c.szName;
        EXPECT_EQ(e.pron, u"ABC") << c.szName;
        PDIC_LIMITS limits;
        limits.nPron = 2;
        ASSERT_EQ(d.Reader().SeekIndex(0), 0) << c.szName;
        ASSERT_EQ(d.Reader().ReadNext(&e, table.data(), limits), 0) << c.szName;
        EXPECT_EQ(e.pron, std::u16string(c.szWith).substr(0, c.nMajor >= 6 ? 2 : 1)) << c.szName;
    }
}

TEST(CPDicReaderBuilt, Version4HeaderFieldsAreReadFromTheirOwnPlaces)
{
    PDIC_BUILD_OPTIONS o = Options(4, false);
    o.bBlock32 = true;
    o.nExtHeader = 512;
    std::vector<uint8_t> file = qxtest::BuildPDic(Words({u"a", u"b", u"c", u"d", u"e"}), o);
    // Bytes at the later versions' places must not be taken.
    const qxtest::PDIC_FIELD_AT later = qxtest::PDicFieldsAt(6);
    file[later.os] = 0x77;
    file[later.nindex2 + 3] = 0x55;
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const PDIC_HEADER& h = d.Reader().Header();
    EXPECT_EQ(h.Major(), 4);
    EXPECT_EQ(h.os, 0);
    EXPECT_EQ(h.extheader, 512u);
    EXPECT_EQ(h.index_blkbit, 1);
    EXPECT_EQ(h.nindex2, 2u);
    EXPECT_EQ(ReadAll(d.Reader()).size(), 5u);
}

TEST(CPDicReaderBuilt, ReadAtAndTheSequentialPosition)
{
    CBuiltDic d(qxtest::BuildPDic(MixedRecords(), Options(6, true)));
    ASSERT_EQ(d.OpenResult(), 0);
    CPDicReader& r = d.Reader();
    PDIC_ENTRY e;
    EXPECT_EQ(r.ReadNext(&e), -1);     // no position yet
    ASSERT_EQ(r.Search(u"dog", true, 0, nullptr), 1);
    const PDIC_HIT hit = r.GetHits(nullptr)[0];
    EXPECT_EQ(r.ReadNext(&e), -1);     // a search leaves no position
    ASSERT_EQ(r.ReadAt(hit.nIndex, hit.nPos, &e), 0);
    EXPECT_EQ(e.head, u"dog");
    EXPECT_EQ(r.CurrentIndex(), int64_t(hit.nIndex));
    EXPECT_EQ(r.CurrentBlock(), int64_t(hit.nBlock));
    EXPECT_GT(r.CurrentPos(), hit.nPos);
    ASSERT_EQ(r.ReadNext(&e), 0);
    EXPECT_EQ(e.head, u"dogma");
    EXPECT_EQ(r.ReadAt(hit.nIndex, hit.nPos + 1, &e), -1);
    EXPECT_EQ(r.ReadAt(999, 2, &e), -1);
    PDIC_HIT stale = hit;
    stale.nBlock += 1;
    EXPECT_EQ(r.ReadHit(stale, &e), -1);
    EXPECT_EQ(r.SeekIndex(r.Header().nindex2), -1);
}

// ---- damaged files ---------------------------------------------------------

struct DAMAGE
{
    const char* szName;
    int nOpen;              // expected Open result
    size_t nReadable;       // records that sequential reading still yields
    void (*damage)(std::vector<uint8_t>& f);
};

void SetLE(std::vector<uint8_t>& f, size_t nAt, uint32_t v, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        f[nAt + i] = uint8_t(v >> (8 * i));
}

// Position of the first record of data block 0.
size_t FirstRecord(const std::vector<uint8_t>& f)
{
    return size_t(qxtest::PDicBlockOffset(f, 0)) + 2;
}

const DAMAGE kDamage[] = {
    {"shorter than a header", -1, 0, [](std::vector<uint8_t>& f) { f.resize(200); }},
    {"no signature", -1, 0, [](std::vector<uint8_t>& f) { f[20] = 'x'; f[30] = 'x'; }},
    {"major version 3", -1, 0, [](std::vector<uint8_t>& f) { f[141] = 3; }},
    {"block size 0", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 146, 0, 2); }},
    {"block size 1025", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 146, 1025, 2); }},
    {"header size 0", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 150, 0, 2); }},
    {"header size 1025", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 150, 1025, 2); }},
    {"index entries claimed 4 billion", 0, 8, [](std::vector<uint8_t>& f) { SetLE(f, 192, 0xFFFFFFFF, 4); }},
    {"index area far past the file", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 148, 0x7FFF, 2); }},
    {"negative index area", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 148, 0x8000, 2); }},
    {"extended header past the file", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 184, 0xFFFFFFF0, 4); }},
    {"block count 0", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f) - 2, 0, 2); }},
    {"block count 32767", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f) - 2, 0x7FFF, 2); }},
    // A damaged record ends its block; reading goes on with the next one.
    {"record length past the block", 0, 4, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f), 0xFFFF, 2); }},
    {"prefix longer than the previous headword", 0, 4,
     [](std::vector<uint8_t>& f) { f[FirstRecord(f) + 2] = 9; }},
    {"headword without its NUL", 0, 4, [](std::vector<uint8_t>& f) {
         const size_t p = FirstRecord(f);
         const size_t nLen = f[p] | (f[p + 1] << 8);
         std::fill(f.begin() + long(p + 4), f.begin() + long(p + 4 + nLen), uint8_t('a'));
     }},
    {"index names a block past the end", 0, 0,
     [](std::vector<uint8_t>& f) { SetLE(f, 256, 0xFFFF, 2); }},
    {"cut in the last block", 0, 4, [](std::vector<uint8_t>& f) { f.resize(f.size() - 100); }},
    {"index entry without its NUL", 0, 0, [](std::vector<uint8_t>& f) {
         std::fill(f.begin() + 256, f.begin() + long(qxtest::PDicBlockOffset(f, 0)), uint8_t('z'));
     }},
};

TEST(CPDicReaderDamaged, FailsCleanlyAndNeverReadsOutside)
{
    std::vector<PDIC_BUILD_RECORD> recs = Words({u"aa", u"ab", u"ac", u"ad", u"ba", u"bb", u"bc", u"bd"});
    recs[1].bExtended = true;
    recs[1].nBinaryField = 10;
    recs[1].example = u"ex";
    for (const DAMAGE& c : kDamage) {
        std::vector<uint8_t> file = qxtest::BuildPDic(recs, Options(6, true));
        c.damage(file);
        CBuiltDic d(file);
        EXPECT_EQ(d.OpenResult(), c.nOpen) << c.szName;
        CPDicReader& r = d.Reader();
        EXPECT_EQ(ReadAll(r, 100).size(), c.nReadable) << c.szName;
        EXPECT_LE(r.Search(u"a", false, 0, nullptr), 4) << c.szName;
        EXPECT_LE(r.Search(u"bd", true, 0, nullptr), 1) << c.szName;
        EXPECT_LE(r.FullTextSearch(u"tr", 0, nullptr, nullptr, nullptr, nullptr, 7), 8) << c.szName;
    }
}

TEST(CPDicReaderDamaged, BinaryFieldLongerThanItsRecordEndsTheFields)
{
    PDIC_BUILD_RECORD rec = qxtest::Rec(u"a", u"t");
    rec.bExtended = true;
    rec.nBinaryField = 4;
    rec.example = u"ex";
    std::vector<uint8_t> file = qxtest::BuildPDic({rec, qxtest::Rec(u"b", u"u")}, Options(6, true));
    // record: L(2) c attr "a"(1) NUL | trans "t" NUL | 0x14 len(2) ...
    const size_t nLenAt = FirstRecord(file) + 2 + 2 + 2 + 2 + 1;
    ASSERT_EQ(file[nLenAt - 1], 0x14);
    SetLE(file, nLenAt, 0xFFFF, 2);
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const std::vector<PDIC_ENTRY> all = ReadAll(d.Reader());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].trans, u"t");
    EXPECT_TRUE(all[0].example.empty());
    EXPECT_EQ(all[1].head, u"b");
}

}  // namespace
