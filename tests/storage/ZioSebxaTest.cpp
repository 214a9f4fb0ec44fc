// ZioSebxaTest.cpp -- S-EBXA books through the block reader: the built
// page 1, components of many blocks, missing and short data files, the
// decoder's stop rules and its ring.
#include "storage/CZio.h"

#include <cstring>
#include <gtest/gtest.h>

#include "storage/ZioTestUtil.h"
#include "storage/ZioWriters.h"

using namespace qxtest;

namespace {

// Builds S-EBXA books in a temporary folder, opens them through CZio and compares the pages read
// back with the pages they were made from. A test describes its components with Component, lets
// WriteSebxa put the index and data files on disk, and then reads by page number through
// ReadZioPage. Tests of odd or broken data rewrite a data file after WriteSebxa and before
// OpenZio, leaving the index as written. Expected page numbers follow from a component's first
// page and from blocks of 16 pages, so changing a page count moves the numbers in the tables too.
SebxaComponent Component(const std::string& name, uint8_t id, uint32_t first, size_t nPages, uint32_t nSeed)
{
    SebxaComponent c;
    c.name = name;
    c.indexId = id;
    c.firstPage = first;
    c.pages = SplitPages(BookLikeBytes(nPages * 2048, nSeed));
    c.listing = {0x41, 0x55, 0x40, 0x02};
    c.fillByte = uint8_t(nSeed);
    return c;
}

// Widens a byte before shifting, since a plain uint8_t would become int and a value of 0x80 or
// more would reach the sign bit at 24. There is no bounds check, so at + 4 must not pass the end
// of v.
uint32_t Be32(const std::vector<uint8_t>& v, size_t at)
{
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

}  // namespace

TEST(ZioSebxa, ComponentsAndIndexPage)
{
    CTempDir dir;
    std::vector<SebxaComponent> comps = {
        Component("HONMON.DAT", 0x00, 2, 70, 1),    // 5 blocks, the last of 6 pages
        Component("MENU.DAT", 0x01, 72, 3, 2),
        Component("INDEX.DAT", 0x91, 75, 20, 3),
        Component("HIDDEN.DAT", 0x05, 95, 2, 4),
        Component("CPX.DAT", 0xFF, 97, 4, 5),
    };
    // With this flag the component stays out of page 1, but its pages 95 and 96 must still be
    // readable in the loop below.
    comps[3].listFlag = 0xFF;
    std::filesystem::path idx = WriteSebxa(dir.Path(), "SEBXA.IDX", comps);
    // Names on disk in another case are found too.
    std::filesystem::rename(dir.Path() / "MENU.DAT", dir.Path() / "menu.dat");
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, idx));
    const ZIO_Info* p = zio.zGetInfo();
    EXPECT_EQ(kZioSebxa, p->type);
    EXPECT_EQ(5, p->nComponents);
    // The components follow one another without a gap, and the last starts at 97 with 4 pages, so
    // the book ends at page 100.
    EXPECT_EQ(int64_t(100) * 2048, zio.zGetSize());
    std::vector<uint8_t> page;
    ASSERT_EQ(2048, ReadZioPage(zio, 1, page));
    ASSERT_EQ(4, page[0] << 8 | page[1]) << "the hidden component is not listed";
    struct Row { uint8_t id; uint32_t first, count; };
    // CPX.DAT has 4 pages but its entry is expected to show a count of 1; pages 98 to 100 are
    // still read and compared further down.
    const Row kRows[] = {{0x00, 2, 70}, {0x01, 72, 3}, {0x91, 75, 20}, {0xFF, 97, 1}};
    for (size_t i = 0; i < 4; ++i) {
        // Entries are 16 bytes long and start after a 16-byte head, so entry 2 is at 48, with its
        // first page at 50 and its count at 54.
        const size_t e = 16 + 16 * i;
        EXPECT_EQ(kRows[i].id, page[e]) << "entry " << i;
        EXPECT_EQ(kRows[i].first, Be32(page, e + 2)) << "entry " << i;
        EXPECT_EQ(kRows[i].count, Be32(page, e + 6)) << "entry " << i;
        EXPECT_EQ(0x41, page[e + 10]) << "entry " << i;
        EXPECT_EQ(0x02, page[e + 13]) << "entry " << i;
    }
    // The head and four entries take 16 + 64 = 80 bytes; the rest must be zero, which also shows
    // that no fifth entry was written.
    EXPECT_EQ(std::vector<uint8_t>(page.begin() + 16 + 64, page.end()), std::vector<uint8_t>(2048 - 80, 0));
    for (const SebxaComponent& c : comps) {
        for (size_t k = 0; k < c.pages.size(); ++k) {
            const uint32_t n = c.firstPage + uint32_t(k);
            ASSERT_EQ(2048, ReadZioPage(zio, n, page)) << c.name << " page " << n;
            ASSERT_EQ(c.pages[k], page) << c.name << " page " << n;
        }
    }
    EXPECT_EQ(0, ReadZioPage(zio, 101, page)) << "no component holds it";
    // One block, 16 pages of 2048 bytes.
    EXPECT_EQ(32768, p->sliceSize);
}

TEST(ZioSebxa, NothingListed)
{
    CTempDir dir;
    std::vector<SebxaComponent> comps = {Component("A.DAT", 0, 2, 3, 1)};
    // The index still gets its record for A.DAT; just the data file is left out. Opening must
    // succeed, page 1 must exist with a count of zero, and page 2 must not read.
    comps[0].bWriteData = false;
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteSebxa(dir.Path(), "X.IDX", comps)));
    std::vector<uint8_t> page;
    ASSERT_EQ(2048, ReadZioPage(zio, 1, page));
    EXPECT_EQ(std::vector<uint8_t>(2048, 0), page);
    EXPECT_EQ(0, ReadZioPage(zio, 2, page));
}

TEST(ZioSebxa, DamagedDataFiles)
{
    // The damage step is a plain function pointer, so the lambdas in the table cannot capture
    // anything; they work from the file path alone.
    struct Case { const char* szName; void (*damage)(const std::filesystem::path& file); std::vector<uint32_t> bad; };
    // TEXT.DAT holds pages 2 to 41 in three blocks: 2-17, 18-33 and 34-41. Its header takes 64
    // bytes and its offset table 12, so a cut to 40 bytes ends inside the header and a cut to 70
    // inside the table. The bad pages are picked from the blocks that the damage reaches.
    const Case kCases[] = {
        {"data file missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, {2, 17, 40}},
        {"short header", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 40); }, {2, 40}},
        {"short offset table", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 70); }, {2, 40}},
        {"no SSEDDATA", [](const std::filesystem::path& f) {
             std::vector<uint8_t> v = ReadFileBytes(f);
             v[0] = 'X';
             WriteFileBytes(f, v);
         }, {2, 40}},
        {"last block cut to 3 bytes", [](const std::filesystem::path& f) {
             std::vector<uint8_t> v = ReadFileBytes(f);
             // Entry 2 of the table gives the start of the third block. Keeping 3 bytes of it
             // leaves less than the 5 bytes that precede the first token.
             v.resize(Be32(v, 64 + 4 * 2) + 3);
             WriteFileBytes(f, v);
         }, {34, 40}},
        {"block starts at its end", [](const std::filesystem::path& f) {
             std::vector<uint8_t> v = ReadFileBytes(f);
             // Copies entry 2 over entry 1, so the second block starts where the third does and
             // has length zero. Its first and last pages, 18 and 33, must fail.
             std::memcpy(v.data() + 64 + 4, v.data() + 64 + 8, 4);
             WriteFileBytes(f, v);
         }, {18, 33}},
        {"block longer than 65536", [](const std::filesystem::path& f) {
             std::vector<uint8_t> v = ReadFileBytes(f);
             // The last block has no following table entry to end it, so lengthening the file
             // lengthens the block, here to 70000 bytes.
             v.resize(Be32(v, 64 + 8) + 70000, 0);
             WriteFileBytes(f, v);
         }, {34, 40}},
    };
    for (const Case& c : kCases) {
        CTempDir dir;
        std::vector<SebxaComponent> comps = {Component("TEXT.DAT", 0, 2, 40, 6), Component("MENU.DAT", 1, 42, 5, 7)};
        std::filesystem::path idx = WriteSebxa(dir.Path(), "BOOK.IDX", comps);
        c.damage(dir.Path() / "TEXT.DAT");
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, idx)) << c.szName;
        ExpectBadPages(zio, c.bad, c.szName);
        std::vector<uint8_t> page;
        // MENU.DAT is untouched, so its pages 42 to 46 must read whole whatever happened to its
        // neighbour.
        for (uint32_t p = 42; p < 47; ++p) {
            ASSERT_EQ(2048, ReadZioPage(zio, p, page)) << c.szName << " page " << p;
            EXPECT_EQ(comps[1].pages[p - 42], page) << c.szName << " page " << p;
        }
    }
}

TEST(ZioSebxa, LastTokenStopsAtAPageBoundary)
{
    // 15 pages coded, then one more token: it starts when the output holds
    // 30720 bytes and contributes nothing; page 16 of the block is zeros.
    CTempDir dir;
    std::vector<SebxaComponent> comps = {Component("B.DAT", 0, 2, 16, 8)};
    std::filesystem::path idx = WriteSebxa(dir.Path(), "B.IDX", comps);
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < 15; ++k)
        bytes.insert(bytes.end(), comps[0].pages[k].begin(), comps[0].pages[k].end());
    std::vector<uint8_t> block = EncodeSebxaBlock(bytes, comps[0].fillByte);
    // The token count is a big-endian 16-bit field at bytes 2 and 3 of the block. It has to be
    // raised, or the appended token would lie beyond the counted ones and the test would not
    // exercise the stop.
    const uint32_t nTokens = uint32_t(block[2] << 8 | block[3]) + 1;
    block[2] = uint8_t(nTokens >> 8);
    block[3] = uint8_t(nTokens);
    // Length 5 in the low four bits plus the literal 'Z' would give 6 bytes if the token were
    // carried out, which would show at the start of page 17.
    block.insert(block.end(), {0x00, 0x35, 'Z'});
    std::vector<uint8_t> file = ReadFileBytes(dir.Path() / "B.DAT");
    // Keeps the header and the single table entry, which already points to 68, so the new block
    // can follow without touching the offset.
    file.resize(64 + 4);
    file.insert(file.end(), block.begin(), block.end());
    WriteFileBytes(dir.Path() / "B.DAT", file);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, idx));
    std::vector<uint8_t> page;
    // The component starts at page 2, so page 16 is its 15th page, index 14, and page 17 is the
    // one left without data.
    ASSERT_EQ(2048, ReadZioPage(zio, 16, page));
    EXPECT_EQ(comps[0].pages[14], page);
    ASSERT_EQ(2048, ReadZioPage(zio, 17, page));
    EXPECT_EQ(std::vector<uint8_t>(2048, 0), page);
}

TEST(ZioSebxa, RingStartsWithTheFillByte)
{
    // A token copying 10 bytes from the untouched ring, then literal 'e';
    // a last token with literal 'f' (a lone token would be the last one,
    // starting at output 0, and contribute nothing).
    CTempDir dir;
    std::vector<SebxaComponent> comps = {Component("R.DAT", 0, 2, 1, 9)};
    std::filesystem::path idx = WriteSebxa(dir.Path(), "R.IDX", comps);
    std::vector<uint8_t> file(64 + 4, 0);
    std::memcpy(file.data(), "SSEDDATA", 8);
    // Low bytes of two big-endian fields: the block count at 22 becomes 1, and the first block's
    // offset at 64 becomes 68, right behind the table.
    file[23] = 1;
    file[67] = 68;
    // Two tokens, fill byte 0x2A. In the first, 0x10 and the high half of 0x0A give the distance
    // 0x10 * 16 + 0 = 256 and the low half gives length 10, so it reads ring places 256 to 265,
    // still unwritten. The second has length 0 and adds just its literal. The output is 12 bytes
    // and the rest of the page stays zero.
    const std::vector<uint8_t> block = {0, 0, 0, 2, 0x2A, 0x10, 0x0A, 'e', 0x00, 0x00, 'f'};
    file.insert(file.end(), block.begin(), block.end());
    WriteFileBytes(dir.Path() / "R.DAT", file);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, idx));
    std::vector<uint8_t> page, expect(2048, 0);
    std::memset(expect.data(), 0x2A, 10);
    expect[10] = 'e';
    expect[11] = 'f';
    ASSERT_EQ(2048, ReadZioPage(zio, 2, page));
    EXPECT_EQ(expect, page);
}

TEST(ZioSebxa, DataFileNamesStayInTheBookFolder)
{
    // Data files are looked up in the folder of the index file only: a name
    // that climbs out of it leaves its component missing, even when a file
    // of that name exists there.
    const char* const kNames[] = {"../OUT.DAT", "./../OUT.DAT", "../book/../OUT.DAT"};
    for (const char* szName : kNames) {
        CTempDir dir;
        std::filesystem::create_directory(dir.Path() / "book");
        std::vector<SebxaComponent> comps = {Component(szName, 0, 2, 20, 3), Component("MENU.DAT", 1, 22, 2, 4)};
        std::filesystem::path idx = WriteSebxa(dir.Path() / "book", "BOOK.IDX", comps);
        // Without this check the test could pass for the wrong reason: had the writer not put the
        // file outside the folder, the component would be missing anyway.
        ASSERT_TRUE(std::filesystem::exists(dir.Path() / "OUT.DAT")) << szName;
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, idx)) << szName;
        std::vector<uint8_t> page;
        ASSERT_EQ(2048, ReadZioPage(zio, 1, page)) << szName;
        EXPECT_EQ(1, page[0] << 8 | page[1]) << szName << ": only MENU.DAT is listed";
        // Id 1 belongs to MENU.DAT; the climbing component has id 0.
        EXPECT_EQ(1, page[16]) << szName;
        EXPECT_EQ(0, ReadZioPage(zio, 2, page)) << szName;
        // Page 21 is the last of the 20 pages from page 2, so both ends of the missing component
        // are tried.
        EXPECT_EQ(0, ReadZioPage(zio, 21, page)) << szName;
        ASSERT_EQ(2048, ReadZioPage(zio, 22, page)) << szName;
        EXPECT_EQ(comps[1].pages[0], page) << szName;
    }
}
