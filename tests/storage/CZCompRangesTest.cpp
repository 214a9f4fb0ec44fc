// CZCompRangesTest.cpp -- the EBZip compressor on book text files: index
// areas kept uncompressed by the optimisation flags, damaged index pages,
// and the removal of the compressed-text entries of EBXA-C index pages.
#include "storage/CZComp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "storage/CZCompIndexPage.h"
#include "storage/CZCompTestUtil.h"
#include "storage/CZio.h"
#include "storage/EbzipLayout.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace zcomptest;
using qxtest::CTempDir;
using qxtest::ReadFileBytes;
using qxtest::WriteFileBytes;

namespace {

// A text file with an index page listing the given areas, each with a page
// count word at bytes 2-3 of its first page, over compressible text.
struct AreaSpec { uint8_t id; uint32_t first; uint16_t count; };

// Lays out page 1 as an index page: the entry count at bytes 2-3, then 16-byte entries from offset
// 16 with the id, the first page at +2 and the number of pages at +6. Areas must start at page 1
// or later and inside the text, as nothing here checks them.
std::vector<uint8_t> MakeIndexedText(const std::vector<AreaSpec>& areas, size_t nPages,
                                     const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& pages = {})
{
    std::vector<uint8_t> text = MakeBookText(nPages * 2048, 21);
    // Clears page 1 so that leftover text bytes cannot pass for index entries behind the listed
    // ones.
    std::fill(text.begin(), text.begin() + 2048, 0);
    ebzip::PutBE(text.data(), 2, areas.size());
    for (size_t k = 0; k < areas.size(); ++k) {
        uint8_t* e = text.data() + 16 + 16 * k;
        e[0] = areas[k].id;
        ebzip::PutBE(e + 2, 4, areas[k].first);
        // A count word of n stands for n + 1 pages: {0x91, 10, 3} covers pages 10 to 13.
        ebzip::PutBE(e + 6, 4, areas[k].count + 1u);
        ebzip::PutBE(text.data() + (areas[k].first - 1) * 2048 + 2, 2, areas[k].count);
    }
    // Runs after the areas, so a given page replaces the count word just written there. Bytes
    // shorter than a page overwrite only its beginning.
    for (const auto& [page, bytes] : pages)
        std::copy(bytes.begin(), bytes.end(), text.begin() + (page - 1) * 2048);
    return text;
}

// Pages covered by slices stored whole.
std::vector<uint32_t> StoredPages(const fs::path& ebzPath, int level)
{
    // Tells a stored slice by its length alone: the gap between two neighbouring index offsets
    // equals the full slice size. Slice i covers pages from i * 2^level + 1, so slice 1 at level 2
    // gives pages 5 to 8.
    const std::vector<uint8_t> ebz = ReadFileBytes(ebzPath);
    const std::vector<uint64_t> index = SliceIndex(ebz);
    std::vector<uint32_t> pages;
    const uint64_t nSlice = 2048u << level;
    // The index holds one offset more than there are slices, the last being the end of the data.
    for (size_t i = 0; i + 1 < index.size(); ++i)
        if (index[i + 1] - index[i] == nSlice)
            for (uint32_t p = 0; p < (1u << level); ++p)
                pages.push_back(uint32_t(i * (1u << level) + p + 1));
    return pages;
}

}  // namespace

TEST(CZCompTest, KeepPlainRanges)
{
    // Complex page at 30: one group with conditions 0x91 at page 40 and 0x30 at page 44.
    std::vector<uint8_t> complex(2048, 0);
    // One group starting at offset 16 with two conditions. Its 32 lead bytes put the first
    // condition at 48 and the second at 64, each with its page number 2 bytes in.
    complex[1] = 1;
    complex[16] = 2;
    complex[16 + 32] = 0x91;
    ebzip::PutBE(complex.data() + 16 + 32 + 2, 4, 40);
    complex[16 + 48] = 0x30;
    ebzip::PutBE(complex.data() + 16 + 48 + 2, 4, 44);
    std::vector<uint8_t> area40(4, 0);
    area40[3] = 2;      // count word 2: pages 40-42
    // The text area 0x00 appears in none of the expected lists, so a flag that kept too much would
    // show up.
    const std::vector<AreaSpec> areas = {
        {0x91, 10, 3}, {0x71, 20, 1}, {0x80, 24, 0}, {0x81, 26, 1}, {0xFF, 30, 0}, {0x00, 50, 5},
    };
    const std::vector<uint8_t> text = MakeIndexedText(areas, 64, {{30, complex}, {40, area40}});

    struct Case { const char* szName; int nOptimize; const char* szFile; std::vector<uint32_t> pages; };
    // Each flag keeps just its own areas. The complex case takes page 30 itself and follows its
    // 0x91 condition to pages 40-42, but leaves page 44 of the 0x30 condition compressed. The last
    // case shows that the file name decides whether the flags apply at all.
    const Case kCases[] = {
        {"none", 0, "HONMON", {}},
        {"index page", kZCompKeepIndexPage, "HONMON", {1}},
        {"word index", kZCompKeepWordIndex, "HONMON", {10, 11, 12, 13}},
        {"end-word index", kZCompKeepEndIndex, "HONMON", {20, 21}},
        {"cross index", kZCompKeepCrossIndex, "HONMON", {24}},
        {"keyword index", kZCompKeepKeywordIndex, "HONMON", {26, 27}},
        {"complex areas", kZCompKeepComplex, "HONMON", {30, 40, 41, 42}},
        {"several", kZCompKeepIndexPage | kZCompKeepCrossIndex, "START", {1, 24}},
        {"other files are not optimised", 0x3F, "HONMONG", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir tmp;
        const fs::path in = tmp.Path() / c.szFile;
        ASSERT_TRUE(WriteFileBytes(in, text));
        CZComp comp;
        // Level 0 makes a slice one page, so the stored slices name the kept pages exactly.
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 1, 0, c.nOptimize), 0);
        EXPECT_EQ(StoredPages(tmp.Path() / (std::string(c.szFile) + ".ebz"), 0), c.pages);
        // Keeping areas plain changes how the slices are stored, never the content read back.
        EXPECT_EQ(ReadContent(tmp.Path() / (std::string(c.szFile) + ".ebz")), text);
    }
}

TEST(CZCompTest, KeepPlainRangeCoversItsWholeSlice)
{
    const std::vector<uint8_t> text = MakeIndexedText({{0x90, 6, 0}}, 40);
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    ASSERT_TRUE(WriteFileBytes(in, text));
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 2, 0, 1, 0, kZCompKeepIndexPage | kZCompKeepWordIndex), 0);
    // At level 2 a slice holds four pages. Page 1 keeps pages 1-4 plain and page 6 keeps pages
    // 5-8, although the recorded ranges still name only pages 1 and 6.
    EXPECT_EQ(StoredPages(tmp.Path() / "HONMON.ebz", 2), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(comp.GetInfo()->nRanges, 2);
    EXPECT_EQ(comp.GetInfo()->pRanges[0].first, 1u);
    EXPECT_EQ(comp.GetInfo()->pRanges[1].first, 6u);
    EXPECT_EQ(comp.GetInfo()->pRanges[1].last, 6u);
}

TEST(CZCompTest, DamagedIndexPagesAddNothingWrong)
{
    // Entries as (id, first page); page 5 holds a count word of 1.
    struct Case {
        const char* szName;
        std::vector<std::pair<uint8_t, uint32_t>> entries;
        uint16_t nCountWord;        // 0: the number of entries
        std::vector<ZCOMP_Range> ranges;
    };
    // Areas outside the 20 pages add no range, while a complex page past the end is still listed
    // by its own number. A page has room for 127 entries, (2048 - 16) / 16, so the count 0xFFFF
    // must not carry the scan beyond it. Two entries for the same pages give one range.
    const Case kCases[] = {
        {"area past the end", {{0x91, 900}}, 0, {}},
        {"area at page 0", {{0x91, 0}}, 0, {}},
        {"count beyond the page", {{0x91, 5}}, 0xFFFF, {{5, 6}}},
        {"same range twice", {{0x91, 5}, {0x92, 5}}, 0, {{5, 6}}},
        {"complex page past the end", {{0xFF, 700}}, 0, {{700, 700}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // This call serves to put the count word 1 on page 5, which makes an area there span pages
        // 5 and 6. Its single index entry is overwritten below.
        std::vector<uint8_t> text = MakeIndexedText({{0x00, 5, 1}}, 20);
        ebzip::PutBE(text.data(), 2, c.nCountWord ? c.nCountWord : c.entries.size());
        for (size_t k = 0; k < c.entries.size(); ++k) {
            text[16 + 16 * k] = c.entries[k].first;
            ebzip::PutBE(text.data() + 16 + 16 * k + 2, 4, c.entries[k].second);
        }
        CTempDir tmp;
        const fs::path in = tmp.Path() / "HONMON";
        ASSERT_TRUE(WriteFileBytes(in, text));
        CZComp comp;
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 1, 0,
                                 kZCompKeepWordIndex | kZCompKeepComplex), 0);
        const ZCOMP_Info* pInfo = comp.GetInfo();
        ASSERT_EQ(size_t(pInfo->nRanges), c.ranges.size());
        for (size_t i = 0; i < c.ranges.size(); ++i) {
            EXPECT_EQ(pInfo->pRanges[i].first, c.ranges[i].first);
            EXPECT_EQ(pInfo->pRanges[i].last, c.ranges[i].last);
        }
        // Whatever the index page claims, the text must come back byte for byte.
        EXPECT_EQ(ReadContent(tmp.Path() / "HONMON.ebz"), text);
    }
}

TEST(CZCompTest, RemoveCompressedAreasFromIndexPage)
{
    struct Case { const char* szName; std::vector<uint8_t> ids; std::vector<uint8_t> kept; };
    // With ids 00 21 22 01 the count falls from 4 to 2, entry 01 moves from offset 64 to 32 and
    // the display record from 80 to 48. In the last case three neighbours go in a row, which a
    // loop that steps on after each removal would get wrong.
    const Case kCases[] = {
        {"none to remove", {0x00, 0x01}, {0x00, 0x01}},
        {"both removed", {0x00, 0x21, 0x22, 0x01}, {0x00, 0x01}},
        {"first and last", {0x21, 0x00, 0x22}, {0x00}},
        {"adjacent repeats", {0x22, 0x22, 0x21, 0x90}, {0x90}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        uint8_t page[2048] = {};
        ebzip::PutBE(page, 2, c.ids.size());
        for (size_t k = 0; k < c.ids.size(); ++k) {
            page[16 + 16 * k] = c.ids[k];
            page[16 + 16 * k + 9] = uint8_t(k + 1);
        }
        // The record directly behind the entries is not part of the count, yet it has to move up
        // with them.
        page[16 + 16 * c.ids.size()] = 0xD1;    // display record
        zcompindex::RemoveCompressedAreas(page);
        ASSERT_EQ(ebzip::GetBE(page, 2), c.kept.size());
        for (size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(page[16 + 16 * k], c.kept[k]);
        EXPECT_EQ(page[16 + 16 * c.kept.size()], 0xD1) << "display record follows the entries";
        // When something was removed, the record's old place must be zero, or the record would
        // stand there twice.
        EXPECT_EQ(page[16 + 16 * c.ids.size()], c.kept.size() == c.ids.size() ? 0xD1 : 0);
    }
}
