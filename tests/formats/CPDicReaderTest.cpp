// CPDicReaderTest.cpp -- the PDIC reader over dictionaries written by
// PDicBuilder for what the real sample lacks: Shift_JIS and version 4 files,
// 32-bit index numbers, 4-byte lengths, logical blocks of several physical
// blocks, extended records, extended headers, hit limits, abort, phonetic
// tables.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicBuilder.h"
#include "formats/PDicTestDic.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

using qxtest::CBuiltDic;
using qxtest::PDIC_BUILD_OPTIONS;
using qxtest::PDIC_BUILD_RECORD;
using qxtest::Options;
using qxtest::ReadAll;
using qxtest::Words;

// Heads ascend, and the search counts in EveryLayoutReadsBackAndSearches depend on this exact
// list: "band" matches band and bandana, "ban" also takes banana. Adding or renaming a head means
// recounting there. Records 1, 4 and 6 are extended with different mixes of fields, so that plain
// and extended records lie next to each other.
std::vector<PDIC_BUILD_RECORD> MixedRecords()
{
    std::vector<PDIC_BUILD_RECORD> v = Words({u"apple", u"apply", u"banana", u"band", u"bandana", u"cat",
                                              u"catalog", u"dog", u"dogma", u"east", u"eastern", u"日本"});
    v[1].bExtended = true;
    v[1].example = u"apply now";
    v[1].pron = u"a-ply";
    v[1].nLevel = 3;
    v[4].bExtended = true;
    // The binary field is not compared after reading. It is there to be passed over, and a wrong
    // skip would spoil the example of this record or the head of the next.
    v[4].nBinaryField = 40;
    v[4].example = u"a scarf";
    v[6].bExtended = true;
    v[6].bEndMark = true;
    v[6].pron = u"cat";
    // Replaces the text that Words gave, so the full-text search for 説明 has exactly one record to
    // find.
    v[9].trans = u"日本語の説明";
    return v;
}

struct LAYOUT_CASE
{
    const char* szName;
    PDIC_BUILD_OPTIONS options;
};

// Starts each case from a version and an encoding and then changes the one or two options it is
// about. The same records go through all of them, so a failure under one name points at that
// layout and not at the data.
std::vector<LAYOUT_CASE> LayoutCases()
{
    std::vector<LAYOUT_CASE> v;
    v.push_back({"BOCU-1, version 6", Options(6, true)});
    v.push_back({"BOCU-1, version 5", Options(5, true)});
    v.push_back({"Shift_JIS, version 4", Options(4, false)});
    LAYOUT_CASE c{"version 4 with 32-bit index block numbers", Options(4, false)};
    c.options.bBlock32 = true;
    v.push_back(c);
    // Assigning a whole new case resets all options. Setting fields on the old c instead would
    // carry bBlock32 into this and later cases.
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
    // Six of the mixed records cannot fit into 64 bytes, so a logical block has to run on over
    // following physical blocks.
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
        // The builder reports how many index entries it wrote. Comparing with that number avoids a
        // fixed count for each layout, since the count changes with nRecordsPerBlock.
        uint32_t nEntries = 0;
        CBuiltDic d(qxtest::BuildPDic(recs, c.options, &nEntries));
        ASSERT_EQ(d.OpenResult(), 0);
        CPDicReader& r = d.Reader();
        EXPECT_EQ(r.Header().nindex2, nEntries);
        EXPECT_EQ(r.Header().extheader, c.options.nExtHeader);
        EXPECT_EQ(r.Header().HasBlock32(), c.options.bBlock32);
        const std::vector<PDIC_ENTRY> all = ReadAll(r);
        // Must be fatal: the loop below indexes all[i] by the length of recs and would run past
        // the end if records were lost.
        ASSERT_EQ(all.size(), recs.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(all[i].head, recs[i].head) << i;
            EXPECT_EQ(all[i].trans, recs[i].trans) << i;
            EXPECT_EQ(all[i].example, recs[i].example) << i;
            EXPECT_EQ(all[i].pron, recs[i].pron) << i;
            EXPECT_EQ(all[i].nLevel, recs[i].nLevel) << i;
        }
        for (const PDIC_BUILD_RECORD& rec : recs) {
            // Exactly one hit even for heads that begin other heads: dog must not bring dogma, nor
            // east bring eastern. The check is fatal because the next line takes hit 0.
            ASSERT_EQ(r.Search(rec.head, true, 0, nullptr), 1) << ToFsPath(rec.head);
            PDIC_ENTRY e;
            ASSERT_EQ(r.ReadHit(r.GetHits(nullptr)[0], &e), 0);
            EXPECT_EQ(e.trans, rec.trans);
        }
        // Prefix counts from MixedRecords: band and bandana; those plus banana; apple and apply;
        // eastern alone; nothing under f, which would fall between eastern and 日本; and 日本.
        EXPECT_EQ(r.Search(u"band", false, 0, nullptr), 2);
        EXPECT_EQ(r.Search(u"ban", false, 0, nullptr), 3);
        EXPECT_EQ(r.Search(u"a", false, 0, nullptr), 2);
        EXPECT_EQ(r.Search(u"eastern", false, 0, nullptr), 1);
        EXPECT_EQ(r.Search(u"f", false, 0, nullptr), 0);
        EXPECT_EQ(r.Search(u"日", false, 0, nullptr), 1);
        // "scarf" stands in the example of bandana and in no translation, so the same word gives 1
        // or 0 depending on the field flag.
        EXPECT_EQ(r.FullTextSearch(u"scarf", 0, nullptr, nullptr, nullptr, nullptr, kPDicInExample), 1);
        EXPECT_EQ(r.FullTextSearch(u"scarf", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 0);
        EXPECT_EQ(r.FullTextSearch(u"説明", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 1);
        // Matches the translations of cat and catalog, which shows that a search term may contain
        // a space.
        EXPECT_EQ(r.FullTextSearch(u"tr ca", 0, nullptr, nullptr, nullptr, nullptr, kPDicInTrans), 2);
    }
}

TEST(CPDicReaderBuilt, LogicalBlockOfThreePhysicalBlocks)
{
    std::vector<PDIC_BUILD_RECORD> recs;
    for (char16_t c = u'a'; c <= u'f'; ++c)
        recs.push_back(qxtest::Rec(std::u16string(3, c), std::u16string(200, c)));
    PDIC_BUILD_OPTIONS o;
    // Three records with 200-character translations take more than 600 bytes, so two 256-byte
    // blocks (512) are too few and three (768) are enough.
    o.nBlockSize = 256;
    o.nRecordsPerBlock = 3;
    o.bWideLengths = true;
    const std::vector<uint8_t> file = qxtest::BuildPDic(recs, o);
    // The first logical block really spans three blocks with 4-byte lengths.
    const uint64_t nAt = qxtest::PDicBlockOffset(file, 0);
    // A little-endian 16-bit word: the low bits give the number of physical blocks, 3, and the top
    // bit 0x8000 marks 4-byte lengths.
    EXPECT_EQ(file[nAt] | (file[nAt + 1] << 8), 0x8003);
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const std::vector<PDIC_ENTRY> all = ReadAll(d.Reader());
    ASSERT_EQ(all.size(), recs.size());
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(all[i].trans, recs[i].trans) << i;
    ASSERT_EQ(d.Reader().Search(u"fff", true, 0, nullptr), 1);
    // nBlock counts physical blocks, not logical ones. The records aaa to ccc fill blocks 0 to 2,
    // so the second logical block, which holds fff, begins at 3 and not at 1.
    EXPECT_EQ(d.Reader().GetHits(nullptr)[0].nBlock, 3u);
}

TEST(CPDicReaderBuilt, ExactSearchTakesOnlyTheWholeWord)
{
    // Runs once as version 6 with BOCU-1 and once as version 4 with Shift_JIS. The wanted word
    // sits between a shorter one and two longer ones, so exact search gives 1 and prefix search 3
    // (abc, abcd, abce).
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

// Heads have the form key, tab, shown text. The query is brought into the form of the key before
// comparing: case is folded, a hyphen becomes a space and an apostrophe is dropped, so
// "Don't-Stop" meets the key "dont stop".
TEST(CPDicReaderBuilt, Version6ExactSearchComparesTheSortKeyBeforeTheTab)
{
    CBuiltDic d(qxtest::BuildPDic(Words({u"abc\tABC", u"abc def\tAbc-def", u"abcd\tAbcd", u"dont stop\tDon't-stop"}),
                                  Options(6, true)));
    ASSERT_EQ(d.OpenResult(), 0);
    EXPECT_EQ(d.Reader().Search(u"ABC", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().Search(u"abc-def", true, 0, nullptr), 1);
    EXPECT_EQ(d.Reader().Search(u"Don't-Stop", true, 0, nullptr), 1);
    // By prefix, the keys "abc", "abc def" and "abcd" match; by exact search "ABC" above gave just
    // the first.
    EXPECT_EQ(d.Reader().Search(u"abc", false, 0, nullptr), 3);
}

// In version 6 a query in voiced or small kana is turned into the plain kana of the key: ガイド is
// looked up as カイト, ッャ as ツヤ. Version 5 takes the query as typed, so there ガイド finds nothing and
// カイト does. Prefix search is used for version 5 so that the tab and the text after it do not
// matter.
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
    // Builds word00 to word79, two digits each so that the heads stay in ascending order; i = 37
    // gives word37. The zebra after them must not be counted.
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
        // The flag was true from the call before, so this also shows that a search clears it.
        EXPECT_FALSE(bLimit);
        EXPECT_EQ(d.Reader().Search(u"word", false, 80, &bLimit), 80);
        // The flag means that the limit was reached, not that more words match: 80 of 80 still
        // sets it. CStarDict differs here and leaves its flag at 0 in that case.
        EXPECT_TRUE(bLimit);
        EXPECT_EQ(d.Reader().FullTextSearch(u"x", 50, &bLimit, nullptr, nullptr, nullptr, kPDicInTrans), 50);
        EXPECT_TRUE(bLimit);
        // Hits and pool belong to the last search. After the earlier 80 hits, 50 hits and 50 * 7 =
        // 350 units show that a new search replaces both and does not append.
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
    // Captures nothing, so that it converts to a plain function pointer; the state comes through
    // the void pointer instead.
    auto progress = [](void* p, int nHits, int, int) {
        STATE* s = static_cast<STATE*>(p);
        ++s->nCalls;
        if (nHits >= 5)
            s->bAbort = true;
    };
    EXPECT_EQ(d.Reader().FullTextSearch(u"hit", 0, nullptr, &state.bAbort, progress, &state, kPDicInTrans), 5);
    // All records match, so the callback sees 0, 1, 2, 3, 4 and 5 hits: it runs before a record is
    // compared. The sixth call sets the flag, and the search ends with the five hits it has.
    EXPECT_EQ(state.nCalls, 6);
}

TEST(CPDicReaderBuilt, PhoneticTable)
{
    // Two units for each of 256 character values, at 2 * c and 2 * c + 1. A zero second unit means
    // a one-unit replacement, and a pair of zeros leaves the character as it is. So A becomes ə, B
    // becomes eɪ and C stays C.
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
        // ReadNext moves the position past the record, so each further read of the same record
        // needs a new SeekIndex.
        ASSERT_EQ(d.Reader().SeekIndex(0), 0) << c.szName;
        ASSERT_EQ(d.Reader().ReadNext(&e), 0) << c.szName;
        EXPECT_EQ(e.pron, u"ABC") << c.szName;
        PDIC_LIMITS limits;
        limits.nPron = 2;
        ASSERT_EQ(d.Reader().SeekIndex(0), 0) << c.szName;
        ASSERT_EQ(d.Reader().ReadNext(&e, table.data(), limits), 0) << c.szName;
        // A replacement is not split at the limit. With nPron = 2, ə takes one unit and eɪ would
        // make three, so only ə remains. Version 6 maps nothing and keeps both units, "AB".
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
    // Sets the last byte of the field where version 6 keeps it. Read from there, the little-endian
    // count would be far above the 2 expected below.
    file[later.nindex2 + 3] = 0x55;
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const PDIC_HEADER& h = d.Reader().Header();
    EXPECT_EQ(h.Major(), 4);
    EXPECT_EQ(h.os, 0);
    EXPECT_EQ(h.extheader, 512u);
    EXPECT_EQ(h.index_blkbit, 1);
    EXPECT_EQ(h.nindex2, 2u);
    // Reading all five records also shows that the reader starts behind the 512-byte extended
    // header.
    EXPECT_EQ(ReadAll(d.Reader()).size(), 5u);
}

// Search and sequential reading do not share a position: ReadNext fails before one is set and also
// after a search, while a successful ReadAt sets it, so that ReadNext goes on with the following
// record, dogma.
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
    // The position now points behind the record just read, still in the same index entry and
    // block.
    EXPECT_GT(r.CurrentPos(), hit.nPos);
    ASSERT_EQ(r.ReadNext(&e), 0);
    EXPECT_EQ(e.head, u"dogma");
    // A position must be the start of a record; one unit further is refused instead of being read
    // as a record, and so is an index number outside the table.
    EXPECT_EQ(r.ReadAt(hit.nIndex, hit.nPos + 1, &e), -1);
    EXPECT_EQ(r.ReadAt(999, 2, &e), -1);
    // ReadHit fails when the block in the hit is not the one the index gives, which catches hits
    // that no longer fit the dictionary.
    PDIC_HIT stale = hit;
    stale.nBlock += 1;
    EXPECT_EQ(r.ReadHit(stale, &e), -1);
    // Valid index numbers run from 0 to nindex2 - 1.
    EXPECT_EQ(r.SeekIndex(r.Header().nindex2), -1);
}

}  // namespace
