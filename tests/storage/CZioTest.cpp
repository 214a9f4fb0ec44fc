// CZioTest.cpp -- the block reader on plain and EBZip files: page results,
// slice index widths, stored and inflated slices, the cache rotation, the
// checksum, damaged files, and the real EBZip books of other tools.
#include "storage/CZio.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

#include "storage/EbzipLayout.h"
#include "storage/ZioTestUtil.h"
#include "storage/ZioWriters.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

// Builds a 32-byte file with a valid header and zeros behind it. That is enough for zOpen to
// derive mode, level, index width and data start, so huge content sizes can be tested without huge
// files.
std::vector<uint8_t> EbzipHeaderOnly(uint64_t nOrgSize, int level)
{
    std::vector<uint8_t> h(32, 0);
    std::memcpy(h.data(), ebzip::kMagic, ebzip::kMagicSize);
    h[ebzip::kModeLevelOffset] = ebzip::ModeLevelByte(nOrgSize, level);
    ebzip::PutBE(h.data() + ebzip::kOrgSizeOffset, int(ebzip::kOrgSizeBytes), nOrgSize);
    return h;
}

}  // namespace

// 3000 bytes make one full page and one of 952 bytes. The whole buffer is compared each time, so
// what follows the 952 bytes counts as well.
TEST(CZio, PlainFilePages)
{
    CTempDir dir;
    std::vector<uint8_t> bytes = BookLikeBytes(3000, 1);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "HONMONG", bytes)));
    EXPECT_EQ(kZioPlain, zio.zGetInfo()->type);
    EXPECT_EQ(3000, zio.zGetSize());
    std::vector<uint8_t> page(2048);
    EXPECT_EQ(2048, zio.zRead(page.data()));
    EXPECT_EQ(PageOf(bytes, 1), page);
    EXPECT_EQ(952, zio.zRead(page.data()));
    EXPECT_EQ(PageOf(bytes, 2), page);
    std::vector<uint8_t> before = page;
    EXPECT_EQ(0, zio.zRead(page.data()));
    EXPECT_EQ(before, page) << "a plain file at its end leaves the buffer as it was";
    // The failed read does not advance the position: it stays at 3, the page after the last one.
    EXPECT_EQ(3u, zio.zGetInfo()->page);
    // Pages are numbered from 1, so 0 is refused.
    EXPECT_EQ(-1, zio.zSeek(0));
    // A plain file has no checksum to compare; -2 keeps that apart from the 0 (match) and -1
    // (mismatch) of EBZip files.
    EXPECT_EQ(-2, zio.zVerifyCRC());
}

TEST(CZio, OpenFailures)
{
    CTempDir dir;
    struct Case { const char* szName; std::vector<uint8_t> bytes; };
    std::vector<uint8_t> badLevel = EbzipHeaderOnly(4096, 5);
    // The low four bits hold the level, so this byte asks for level 6, one above the highest level
    // that the tests read.
    badLevel[ebzip::kModeLevelOffset] = 0x16;
    const Case kCases[] = {
        {"empty file", {}},
        {"31 bytes", std::vector<uint8_t>(31, 'x')},
        {"EBZip level 6", badLevel},
        {"S-EBXA header cut short", [] { std::vector<uint8_t> v(100, 0); std::memcpy(v.data(), "SSEDINFO", 8); return v; }()},
    };
    for (const Case& c : kCases) {
        CZio zio;
        EXPECT_EQ(-1, OpenZio(zio, WriteTemp(dir, "F", c.bytes))) << c.szName;
        // A reader whose open failed must still answer calls: zRead gives 0 and, as checked below
        // for a missing file, zSeek gives -1.
        std::vector<uint8_t> page(2048, 1);
        EXPECT_EQ(0, zio.zRead(page.data())) << c.szName;
    }
    CZio zio;
    EXPECT_EQ(-1, OpenZio(zio, dir.Path() / "missing"));
    std::vector<uint8_t> page(2048);
    EXPECT_EQ(0, zio.zRead(page.data()));
    EXPECT_EQ(-1, zio.zSeek(1));
}

// An index entry must be wide enough for the content size, so the cases sit on both sides of each
// width change. The mode changes at 0xFFFFFFFF, one byte before the width grows from 4 to 5, so
// the two are checked separately.
TEST(CZio, EbzipIndexWidthFollowsContentSize)
{
    struct Case { const char* szName; uint64_t nSize; int nWidth; uint8_t nMode; };
    const Case kCases[] = {
        {"65535", 65535, 2, 1},
        {"65536", 65536, 3, 1},
        {"16777215", 16777215, 3, 1},
        {"16777216", 16777216, 4, 1},
        {"0xFFFFFFFE", 0xFFFFFFFEull, 4, 1},
        {"0xFFFFFFFF", 0xFFFFFFFFull, 4, 2},
        {"2^32", 0x100000000ull, 5, 2},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "H.ebz", EbzipHeaderOnly(c.nSize, 2)))) << c.szName;
        const ZIO_Info* p = zio.zGetInfo();
        EXPECT_EQ(kZioEbzip, p->type) << c.szName;
        EXPECT_EQ(c.nWidth, p->nIndexWidth) << c.szName;
        EXPECT_EQ(c.nMode, p->zipMode) << c.szName;
        EXPECT_EQ(int64_t(c.nSize), zio.zGetSize()) << c.szName;
        // Level 2 has 8192-byte slices. For 65536 bytes that is 8 slices, so 9 entries of 3 bytes
        // follow the 22-byte header and the data starts at 49.
        const uint64_t nSlices = (c.nSize + 8191) / 8192;
        EXPECT_EQ(int64_t(22 + (nSlices + 1) * uint64_t(c.nWidth)), p->nDataStart) << c.szName;
        // The index lies beyond the file: no page, no huge allocation.
        std::vector<uint8_t> page(2048, 1);
        EXPECT_EQ(0, zio.zRead(page.data())) << c.szName;
        // The buffer was filled with ones, so this shows that a failed EBZip read clears it,
        // whereas a plain file at its end leaves it alone.
        EXPECT_EQ(std::vector<uint8_t>(2048, 0), page) << c.szName;
    }
}

TEST(CZio, EbzipEveryLevelReadsEveryPage)
{
    CTempDir dir;
    // The odd size makes 98 pages, with only 1467 bytes of content in the last one.
    const std::vector<uint8_t> content = BookLikeBytes(200000 + 123, 7);
    for (int level = 0; level <= 5; ++level) {
        CZio zio;
        std::filesystem::path path = WriteTemp(dir, std::string("L").append(std::to_string(level)).append(".ebz"), WriteEbzip(content, level));
        ASSERT_EQ(0, OpenZio(zio, path)) << "level " << level;
        EXPECT_EQ(level, zio.zGetInfo()->zipLevel);
        EXPECT_EQ(2048 << level, zio.zGetInfo()->sliceSize);
        const uint32_t nPages = uint32_t((content.size() + 2047) / 2048);
        std::vector<uint8_t> page(2048);
        for (uint32_t p = 1; p <= nPages; ++p) {
            // The last page also returns 2048, because EBZip pages come from a slice padded to
            // full size; a plain file would return the short count.
            ASSERT_EQ(2048, zio.zRead(page.data())) << "level " << level << " page " << p;
            ASSERT_EQ(PageOf(content, p), page) << "level " << level << " page " << p;
        }
        // Backwards through the cache and the file again.
        for (uint32_t p = nPages; p >= 1; p -= 7) {
            // At level 0 a slice is one page and the cache holds just the last 16 of them, so most
            // of these reads go back to the file. At level 5 the whole content is four slices and
            // stays in the cache.
            ASSERT_EQ(2048, ReadZioPage(zio, p, page)) << "level " << level << " page " << p;
            ASSERT_EQ(PageOf(content, p), page) << "level " << level << " page " << p;
            // p is unsigned: subtracting 7 from a smaller value would wrap to a huge page number
            // instead of ending the loop.
            if (p <= 7)
                break;
        }
        EXPECT_EQ(0, zio.zVerifyCRC()) << "level " << level;
    }
}

TEST(CZio, EbzipPagesAroundTheLastSlice)
{
    // Level 2: 8192-byte slices. 10000 bytes: two slices, five pages inside them.
    CTempDir dir;
    // The second slice covers pages 5 to 8. Page 5 has the last 1808 bytes of content, and pages 6
    // to 8 are padding that the reader still delivers.
    const std::vector<uint8_t> content = BookLikeBytes(10000, 3);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "X.ebz", WriteEbzip(content, 2))));
    std::vector<uint8_t> page;
    struct Case { const char* szName; uint32_t nPage; int nExpect; };
    const Case kCases[] = {
        {"last content page", 5, 2048},
        {"past the content inside the last slice", 8, 2048},
        {"first page beyond the last slice", 9, 0},
        {"far beyond", 100000, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.nExpect, ReadZioPage(zio, c.nPage, page)) << c.szName;
        // The buffer is checked for failed reads too, where it must match what PageOf gives for a
        // page outside the content.
        EXPECT_EQ(PageOf(content, c.nPage), page) << c.szName;
        // Only a successful read moves on: page 5 leaves the position at 6, while page 9 leaves it
        // at 9.
        EXPECT_EQ(c.nExpect ? c.nPage + 1 : c.nPage, zio.zGetInfo()->page) << c.szName;
    }
}

TEST(CZio, EbzipStoredSliceIsCopied)
{
    // A stored slice whose bytes happen to be a valid zlib stream must still
    // be copied, never inflated.
    CTempDir dir;
    std::vector<uint8_t> content = BookLikeBytes(3 * 2048, 5);
    std::vector<uint8_t> zstream(2048);
    uLongf n = uLongf(zstream.size());
    std::vector<uint8_t> other(2048, 'Q');
    // A run of one letter packs into far fewer than 2048 bytes, so the stream fits and the rest of
    // page 2 keeps its book-like bytes.
    compress2(zstream.data(), &n, other.data(), 2048, 9);
    std::memcpy(content.data() + 2048, zstream.data(), n);
    CZio zio;
    // The list names the slices to store, counted from 0. At level 0 slice 1 is page 2, the page
    // that now begins with the zlib stream.
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "S.ebz", WriteEbzip(content, 0, {1}))));
    std::vector<uint8_t> page;
    EXPECT_EQ(2048, ReadZioPage(zio, 2, page));
    EXPECT_EQ(PageOf(content, 2), page);
}

// At level 0 each page is its own slice, so every new page is a cache miss and takes the slot
// after the current one.
TEST(CZio, CacheSlotsRotate)
{
    CTempDir dir;
    const std::vector<uint8_t> content = BookLikeBytes(40 * 2048, 9);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "C.ebz", WriteEbzip(content, 0))));
    const ZIO_Info* p = zio.zGetInfo();
    std::vector<uint8_t> page;
    for (uint32_t miss = 1; miss <= 17; ++miss) {
        ASSERT_EQ(2048, ReadZioPage(zio, miss, page));
        // The first miss takes slot 1, not 0. The 16th wraps to slot 0, and the 17th takes slot 1
        // again and replaces page 1.
        EXPECT_EQ(int(miss % 16), p->nCurSlot) << "miss " << miss;
        EXPECT_EQ(miss, p->slotPage[miss % 16]) << "miss " << miss;
    }
    // Page 3 is still in slot 3: a hit makes that slot current.
    ASSERT_EQ(2048, ReadZioPage(zio, 3, page));
    EXPECT_EQ(3, p->nCurSlot);
    EXPECT_EQ(PageOf(content, 3), page);
    // A failed read leaves its slot empty.
    EXPECT_EQ(0, ReadZioPage(zio, 41, page));
    // Page 41 is the first one beyond the content. Its read takes slot 4, the one after the hit in
    // slot 3, and drops page 4 from it.
    EXPECT_EQ(4, p->nCurSlot);
    // 0 can mark an empty slot because no page has that number. Were the old number kept, a later
    // read of page 4 could be served from a slot without its data.
    EXPECT_EQ(0u, p->slotPage[4]);
}

TEST(CZio, EbzipDamage)
{
    // Level 1 (4096-byte slices), 12 slices; every case damages slice 4
    // (pages 9-10) or the end, and the undamaged slices still read.
    const std::vector<uint8_t> content = BookLikeBytes(12 * 4096, 11);
    const std::vector<uint8_t> good = WriteEbzip(content, 1);
    // The 49152 bytes of content are below 65536, so index entries are 2 bytes wide.
    const int w = 2;
    // Reads entry i of the slice index: the file offset where slice i starts and the slice before
    // it ends.
    auto entry = [&](const std::vector<uint8_t>& f, size_t i) {
        return size_t(ebzip::GetBE(f.data() + ebzip::kHeaderSize + i * w, w));
    };
    struct Case { const char* szName; std::vector<uint8_t> file; std::vector<uint32_t> bad; std::vector<uint32_t> fine; };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> f = good;
        // Ten bytes in is past the 2-byte zlib header, so the damage hits the compressed data
        // itself.
        f[entry(f, 4) + 10] ^= 0x55;
        cases.push_back({"flipped byte in zlib data", f, {9, 10}, {7, 8, 11, 12, 24}});
    }
    {
        std::vector<uint8_t> f = good;
        // The byte before the start of slice 5 is the last byte of slice 4, which is the end of
        // its Adler-32. The data still inflates, and only the final check of the stream can fail.
        f[entry(f, 5) - 1] ^= 0x01;
        cases.push_back({"flipped Adler-32 trailer", f, {9, 10}, {8, 11}});
    }
    {
        std::vector<uint8_t> f = good;
        // Entry 5 is the end of slice 4 as well as the start of slice 5. Pages 9 and 10 must still
        // read, since slice 4 starts at the right place and a zlib stream marks its own end; slice
        // 5 now starts beyond the file.
        ebzip::PutBE(f.data() + ebzip::kHeaderSize + 5 * w, w, 0xFFFF);
        cases.push_back({"slice index past the end", f, {11, 12}, {1, 8, 9, 10, 13, 24}});
    }
    {
        std::vector<uint8_t> f = good;
        // Equal entries give slice 4 a length of zero. Slice 5 now starts at the data of slice 4,
        // so its pages 11 and 12 are in neither list.
        ebzip::PutBE(f.data() + ebzip::kHeaderSize + 5 * w, w, entry(f, 4));
        cases.push_back({"empty slice", f, {9, 10}, {8, 13}});
    }
    {
        std::vector<uint8_t> f = good;
        // Slice 11 holds pages 23 and 24 and keeps just 5 bytes of its data.
        f.resize(entry(f, 11) + 5);
        cases.push_back({"truncated inside the last slice", f, {23, 24}, {1, 22}});
    }
    {
        std::vector<uint8_t> f = good;
        // Ten bytes hold 5 of the 13 index entries and no slice data, so even page 1, whose
        // entries are present, cannot be read.
        f.resize(ebzip::kHeaderSize + 10);
        cases.push_back({"truncated inside the index", f, {1, 2, 24}, {}});
    }
    CTempDir dir;
    for (const Case& c : cases) {
        CZio zio;
        // Opening succeeds in every case; the damage shows only when pages are read or the
        // checksum is verified.
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "D.ebz", c.file))) << c.szName;
        ExpectBadPages(zio, c.bad, c.szName);
        ExpectGoodPages(zio, c.fine, [&](uint32_t p) { return PageOf(content, p); }, c.szName);
        EXPECT_EQ(-1, zio.zVerifyCRC()) << c.szName;
    }
}

// A stored slice has no zlib trailer of its own, so a changed byte in it can be noticed only
// through the checksum over the content.
TEST(CZio, VerifyCrcSeesAChangedStoredByte)
{
    CTempDir dir;
    const std::vector<uint8_t> content = BookLikeBytes(5000, 2);
    // 5000 bytes at level 0 are three slices, and all of them are stored.
    std::vector<uint8_t> file = WriteEbzip(content, 0, {0, 1, 2});
    CZio ok;
    ASSERT_EQ(0, OpenZio(ok, WriteTemp(dir, "A.ebz", file)));
    EXPECT_EQ(0, ok.zVerifyCRC());
    EXPECT_EQ(4u, ok.zGetInfo()->page) << "left after the last page read";
    // The last 2048 bytes of the file are the third slice, so going back 100 more lands near the
    // end of the second.
    file[file.size() - 2048 - 100] ^= 0x20;  // content of the stored second slice
    CZio bad;
    ASSERT_EQ(0, OpenZio(bad, WriteTemp(dir, "B.ebz", file)));
    EXPECT_EQ(-1, bad.zVerifyCRC());
}

TEST(CZio, RealEbzipBooksEqualThePlainOnes)
{
    for (const char* szBook : {"test", "chimei"}) {
        const std::string ebz = std::string("epwing/ebzip/") + szBook + "/DATA/HONMON.ebz";
        const std::string plain = std::string("epwing/basic/") + szBook + "/DATA/HONMON";
        QX_REQUIRE_FIXTURE(ebz);
        QX_REQUIRE_FIXTURE(plain);
        const std::vector<uint8_t> expect = ReadFileBytes(FixturePath(plain));
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, FixturePath(ebz))) << szBook;
        EXPECT_EQ(kZioEbzip, zio.zGetInfo()->type) << szBook;
        EXPECT_EQ(int64_t(expect.size()), zio.zGetSize()) << szBook;
        const uint32_t nPages = uint32_t((expect.size() + 2047) / 2048);
        std::vector<uint8_t> page(2048);
        for (uint32_t p = 1; p <= nPages; ++p) {
            ASSERT_EQ(2048, zio.zRead(page.data())) << szBook << " page " << p;
            EXPECT_EQ(PageOf(expect, p), page) << szBook << " page " << p;
        }
        // This holds only for a book whose content reaches the last page of its last slice;
        // otherwise the next page would be padding and return 2048.
        EXPECT_EQ(0, ReadZioPage(zio, nPages + 1, page)) << szBook;
        EXPECT_EQ(0, zio.zVerifyCRC()) << szBook;

        CZio raw;
        ASSERT_EQ(0, OpenZio(raw, FixturePath(plain))) << szBook;
        EXPECT_EQ(kZioPlain, raw.zGetInfo()->type) << szBook << ": a plain HONMON is not taken for compressed text";
    }
}

TEST(CZio, PagesOfOneSliceShareOneSlot)
{
    CTempDir dir;
    // At level 2 a slice has four pages, so the content is three slices: pages 1-4, 5-8 and 9-12.
    const std::vector<uint8_t> content = BookLikeBytes(12 * 2048, 13);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "P.ebz", WriteEbzip(content, 2))));
    const ZIO_Info* p = zio.zGetInfo();
    std::vector<uint8_t> page(2048);
    struct Step { uint32_t nPage; int nSlot; };
    // A hit makes its slot current, so the next miss takes the slot after
    // it: page 9 replaces pages 5-8, and page 6 is then read again.
    const Step kSteps[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {2, 1}, {9, 2}, {6, 3}};
    for (const Step& s : kSteps) {
        ASSERT_EQ(2048, ReadZioPage(zio, s.nPage, page)) << "page " << s.nPage;
        EXPECT_EQ(PageOf(content, s.nPage), page) << "page " << s.nPage;
        EXPECT_EQ(s.nSlot, p->nCurSlot) << "page " << s.nPage;
        // The slot records the page asked for last, not the first page of its slice: reading pages
        // 1 to 4 moves the number in slot 1 from 1 to 4. Page 2 still hits there afterwards, so a
        // hit depends on the slice, not on the exact page.
        EXPECT_EQ(s.nPage, p->slotPage[size_t(s.nSlot)]) << "page " << s.nPage;
    }
}

TEST(CZio, EbzipContentBeyond4GiB)
{
    // 2^32 + 3 pages at level 5: 5-byte index entries; only the last slice
    // has data (the others are empty and give no page).
    const uint64_t nOrg = 0x100000000ull + 3 * 2048;
    const int level = 5;
    // The content is 65536 full slices of 64 KiB plus one for the last three pages. Only the index
    // grows with that, so the file stays far below the content size.
    const uint64_t nSlices = ebzip::SliceCount(nOrg, level);
    const uint64_t nStart = ebzip::DataStart(nOrg, level);
    // The slice is zero-filled to its full size before packing, so the 29 pages after the tail
    // inflate to zeros.
    std::vector<uint8_t> slice(size_t(ebzip::SliceSize(level)), 0);
    const std::vector<uint8_t> tail = BookLikeBytes(3 * 2048, 17);
    std::copy(tail.begin(), tail.end(), slice.begin());
    std::vector<uint8_t> packed(compressBound(uLong(slice.size())));
    uLongf nPacked = uLongf(packed.size());
    ASSERT_EQ(Z_OK, compress2(packed.data(), &nPacked, slice.data(), uLong(slice.size()), 6));
    std::vector<uint8_t> file(size_t(nStart), 0);
    std::memcpy(file.data(), ebzip::kMagic, ebzip::kMagicSize);
    file[ebzip::kModeLevelOffset] = ebzip::ModeLevelByte(nOrg, level);
    ebzip::PutBE(file.data() + ebzip::kOrgSizeOffset, int(ebzip::kOrgSizeBytes), nOrg);
    // Every slice start is the same offset, so each slice but the last has length zero. The last
    // one gets its length from the closing entry written below.
    for (uint64_t i = 0; i < nSlices; ++i)
        ebzip::PutBE(file.data() + ebzip::kHeaderSize + i * 5, 5, nStart);
    ebzip::PutBE(file.data() + ebzip::kHeaderSize + nSlices * 5, 5, nStart + nPacked);
    file.insert(file.end(), packed.begin(), packed.begin() + long(nPacked));
    CTempDir dir;
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "BIG.ebz", file)));
    EXPECT_EQ(5, zio.zGetInfo()->nIndexWidth);
    EXPECT_EQ(2, zio.zGetInfo()->zipMode);
    // 2^32 / 2048 is 2097152, so the first page beyond 4 GiB is 2097153.
    const uint32_t nFirst = uint32_t(0x100000000ull / 2048) + 1;
    std::vector<uint8_t> page;
    for (uint32_t k = 0; k < 3; ++k) {
        ASSERT_EQ(2048, ReadZioPage(zio, nFirst + k, page)) << "page " << nFirst + k;
        EXPECT_EQ(PageOf(tail, k + 1), page) << "page " << nFirst + k;
    }
    // The last slice has 32 pages, so nFirst + 31 is its final page and nFirst + 32 lies outside
    // it.
    EXPECT_EQ(2048, ReadZioPage(zio, nFirst + 31, page)) << "padding of the last slice";
    EXPECT_EQ(std::vector<uint8_t>(2048, 0), page);
    EXPECT_EQ(0, ReadZioPage(zio, nFirst + 32, page)) << "beyond the last slice";
    EXPECT_EQ(0, ReadZioPage(zio, nFirst - 1, page)) << "an empty slice";
}

TEST(CZio, PlainFileBeyond4GiB)
{
    CTempDir dir;
    const std::filesystem::path path = dir.Path() / "HONMONS";
    // The offset is a multiple of 2048, so the four bytes start a page. Cut to 32 bits it would
    // point into the hole, and the read would give a full page of zeros instead of 4 bytes.
    const uint64_t nAt = 0x120000000ull;   // 4.5 GiB
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        // Writing after a seek past the end leaves a hole, so the file takes little disk space
        // where the file system supports that.
        const bool bSparse = fseeko(f, off_t(nAt), SEEK_SET) == 0 && std::fwrite("BOOK", 1, 4, f) == 4;
        std::fclose(f);
        if (!bSparse)
            GTEST_SKIP() << "no large sparse files here";
    }
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, path));
    EXPECT_EQ(int64_t(nAt + 4), zio.zGetSize());
    std::vector<uint8_t> page;
    ASSERT_EQ(4, ReadZioPage(zio, uint32_t(nAt / 2048) + 1, page));
    EXPECT_EQ(0, std::memcmp(page.data(), "BOOK", 4));
    EXPECT_EQ(std::vector<uint8_t>(page.begin() + 4, page.end()), std::vector<uint8_t>(2044, 0));
}

TEST(CZio, InflateFailureIsReportedOnStandardError)
{
    const std::vector<uint8_t> content = BookLikeBytes(4 * 2048, 19);
    std::vector<uint8_t> file = WriteEbzip(content, 0);
    // Entry 1 of the 2-byte index is the start of slice 1, which at level 0 is page 2.
    const size_t nSlice1 = size_t(ebzip::GetBE(file.data() + ebzip::kHeaderSize + 2, 2));
    // Skips the 2-byte zlib header and inverts the first byte of the compressed data, so the
    // failure comes from inflate and not from the index or the header.
    file[nSlice1 + 2] ^= 0xFF;
    CTempDir dir;
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "E.ebz", file)));
    std::vector<uint8_t> page;
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ReadZioPage(zio, 2, page));
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this demands that the message begins
    // with the prefix.
    EXPECT_EQ(0u, err.rfind("inflate: ", 0)) << err;
    // The check for an empty string is needed because back() on one is undefined; 0 then fails the
    // comparison cleanly.
    EXPECT_EQ('\n', err.empty() ? 0 : err.back()) << err;
    // A second capture shows that a good page read right after the failure prints nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(2048, ReadZioPage(zio, 3, page));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}
