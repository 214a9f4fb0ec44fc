// CZCompFormsTest.cpp -- the EBZip compressor on inputs in the other forms
// the block reader reads (EPWING Huffman text, EBXA-C START, S-EBXA books),
// and the output path rules.
#include "storage/CZComp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "storage/CZCompTestUtil.h"
#include "storage/CZio.h"
#include "storage/CZCompPath.h"
#include "storage/EbzipLayout.h"
#include "storage/ZioWriters.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace zcomptest;
using qxtest::CTempDir;
using qxtest::ReadFileBytes;
using qxtest::WriteFileBytes;

TEST(CZCompTest, OutputPathRules)
{
    struct Case {
        const char* szName;
        const char16_t* in;
        const char16_t* out;
        bool bTree;
        bool bSebxa;
        const char16_t* want;
    };
    // Without an output folder the result stays beside the input. The tree flag repeats the
    // input's folders below the output folder: /b/DATA/HONMON with /o gives /o/b/DATA/HONMON.
    // Steps of ".." are resolved first and cannot rise above the output folder, and a relative
    // path adds no folders at all. The S-EBXA flag swaps the index file's name for HONMON,
    // whichever folder is used.
    static const Case kCases[] = {
        {"no output folder", u"/b/DATA/HONMON", nullptr, false, false, u"/b/DATA/HONMON"},
        {"empty output folder", u"/b/DATA/HONMON", u"", false, false, u"/b/DATA/HONMON"},
        {"file name only", u"/b/DATA/HONMON", u"/o", false, false, u"/o/HONMON"},
        {"separator kept", u"/b/DATA/HONMON", u"/o/", false, false, u"/o/HONMON"},
        {"tree", u"/b/DATA/HONMON", u"/o", true, false, u"/o/b/DATA/HONMON"},
        {"tree cannot climb out", u"/b/../../x/HONMON", u"/o", true, false, u"/o/x/HONMON"},
        {"tree of a relative path", u"DATA/HONMON", u"/o", true, false, u"/o/HONMON"},
        {"S-EBXA index", u"/b/BOOK.IDX", u"/o", false, true, u"/o/HONMON"},
        {"S-EBXA in place", u"/b/BOOK.IDX", nullptr, false, true, u"/b/HONMON"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(zcomppath::BuildOutputPath(c.in, c.out, c.bTree, c.bSebxa), std::u16string(c.want))
            << c.szName;

    struct ExtCase { const char* szName; const char16_t* in; const char16_t* want; };
    // Only a dot in the file name counts, so /b.d/HONMON gains an extension while its folder keeps
    // its own. In HONMON.;1 everything from the dot on is replaced, version suffix included.
    static const ExtCase kExt[] = {
        {"no extension", u"/b/HONMON", u"/b/HONMON.ebz"},
        {"extension", u"/b/VTS.IFO", u"/b/VTS.ebz"},
        {"dot in a folder only", u"/b.d/HONMON", u"/b.d/HONMON.ebz"},
        {"CD-ROM suffix", u"/b/HONMON.;1", u"/b/HONMON.ebz"},
    };
    for (const ExtCase& c : kExt)
        EXPECT_EQ(zcomppath::ReplaceExtension(c.in, u".ebz"), std::u16string(c.want)) << c.szName;
}

TEST(CZCompTest, EpwingCompressedTextBecomesEbzip)
{
    for (int version : {4, 6}) {
        SCOPED_TRACE("version " + std::to_string(version));
        qxtest::EpwingText text;
        text.version = version;
        // 37 pages at level 3, where a slice is 8 pages, make four full slices and a last one of 5
        // pages.
        text.pages = qxtest::SplitPages(qxtest::BookLikeBytes(37 * 2048, 31));
        text.wordValues = {{0x24, 0x22}, {0x30, 0x21}, {0x1F, 0x09}};
        CTempDir tmp;
        const fs::path in = tmp.Path() / "HONMON";
        ASSERT_TRUE(WriteFileBytes(in, qxtest::WriteEpwing(text)));
        CZComp comp;
        // The arguments after the two paths are level, EPWING version, keep, tree and optimisation
        // flags; zUncompress takes version, keep and tree. The version has to be passed in here
        // and match the one the text was written with.
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 3, version, 1, 0, 0), 0);
        EXPECT_EQ(comp.GetInfo()->error, kZCompDone);
        // The original size is that of the expanded text, 75776 bytes, not the size of the Huffman
        // file that was read.
        EXPECT_EQ(comp.GetInfo()->orgSize, 37 * 2048);
        EXPECT_EQ(ReadPages(tmp.Path() / "HONMON.ebz", 0), text.pages);
        // Restored directly from the compressed text as well.
        ASSERT_EQ(comp.zUncompress(U16(in).c_str(), nullptr, version, 1, 0), 0);
        // The .org file is one run of bytes, so the pages are joined for the comparison.
        std::vector<uint8_t> joined;
        for (const auto& page : text.pages)
            joined.insert(joined.end(), page.begin(), page.end());
        EXPECT_EQ(ReadFileBytes(tmp.Path() / "HONMON.org"), joined);
    }
}

TEST(CZCompTest, EbxacStartLosesItsCompressionEntries)
{
    qxtest::EbxacStart start;
    for (uint32_t i = 0; i < 9; ++i)
        start.textPages.push_back(qxtest::BookLikeBytes(2048, 40 + i));
    start.menuPage = qxtest::BookLikeBytes(2048, 60);
    start.tailPage = qxtest::BookLikeBytes(2048, 61);
    CTempDir tmp;
    const fs::path in = tmp.Path() / "START";
    ASSERT_TRUE(WriteFileBytes(in, qxtest::WriteEbxac(start)));
    // Read through the block reader, so these are already the expanded pages that both outputs are
    // compared with.
    const std::vector<std::vector<uint8_t>> source = ReadPages(in, 0);
    // One index page, one menu page, nine text pages and one tail page: 12 in all.
    ASSERT_EQ(source.size(), 1u + 1 + 9 + 1);

    // Both ways of writing the plain text must edit the index page alike. Keep is 1 in both calls,
    // so the second pass still finds START.
    for (bool bCompress : {true, false}) {
        SCOPED_TRACE(bCompress ? "compressed" : "restored");
        CZComp comp;
        std::vector<std::vector<uint8_t>> pages;
        if (bCompress) {
            ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 1, 0, 1, 0, 0), 0);
            pages = ReadPages(tmp.Path() / "START.ebz", 0);
        } else {
            ASSERT_EQ(comp.zUncompress(U16(in).c_str(), nullptr, 0, 1, 0), 0);
            pages = qxtest::SplitPages(ReadFileBytes(tmp.Path() / "START.org"));
        }
        ASSERT_EQ(pages.size(), source.size());
        // Page 1 lists the plain areas 0x01, 0x00, 0x02 only.
        EXPECT_EQ(ebzip::GetBE(pages[0].data(), 2), 3u);
        // Entries are 16 bytes long and begin at offset 16, which puts the ids at 16, 32 and 48.
        // The zero at 64 shows that nothing is left in the slot after the third entry.
        EXPECT_EQ(pages[0][16], 0x01);
        EXPECT_EQ(pages[0][32], 0x00);
        EXPECT_EQ(pages[0][48], 0x02);
        EXPECT_EQ(pages[0][64], 0x00);
        // Only page 1 may change. The page count stays as it was too, so the page numbers in the
        // remaining entries still hold.
        for (size_t i = 1; i < pages.size(); ++i)
            EXPECT_EQ(pages[i], source[i]) << "page " << i + 1;
    }
}

TEST(CZCompTest, SebxaBookBecomesOneHonmonFile)
{
    CTempDir tmp;
    const fs::path bookDir = tmp.Path() / "book";
    fs::create_directory(bookDir);
    std::vector<qxtest::SebxaComponent> comps(2);
    comps[0].name = "TEXT.DAT";
    comps[0].indexId = 0x00;
    // The components follow each other without a gap: page 1 is the index, the text fills pages 2
    // to 21 and the second file pages 22 to 24, which gives the 24 pages expected below.
    comps[0].firstPage = 2;
    for (uint32_t i = 0; i < 20; ++i)
        comps[0].pages.push_back(qxtest::BookLikeBytes(2048, 70 + i));
    comps[1].name = "INDEX.DAT";
    comps[1].indexId = 0x91;
    comps[1].firstPage = 22;
    for (uint32_t i = 0; i < 3; ++i)
        comps[1].pages.push_back(qxtest::BookLikeBytes(2048, 90 + i));
    const fs::path idx = qxtest::WriteSebxa(bookDir, "BOOK.IDX", comps);
    const std::vector<std::vector<uint8_t>> source = ReadPages(idx, 0);
    ASSERT_EQ(source.size(), 24u);
    const fs::path outDir = tmp.Path() / "out";
    fs::create_directory(outDir);

    CZComp comp;
    // Level 2 puts four pages in a slice, so the sixth slice, pages 21 to 24, takes its bytes from
    // both data files.
    ASSERT_EQ(comp.zCompress(U16(idx).c_str(), U16(outDir).c_str(), 2, 0, 1, 0, 0), 0);
    // The result is named HONMON, not BOOK, because the output is the whole book and no longer its
    // index file.
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / "HONMON.ebz"));
    EXPECT_EQ(ReadPages(outDir / "HONMON.ebz", 0), source);
    ASSERT_EQ(comp.zUncompress(U16(idx).c_str(), U16(outDir).c_str(), 0, 1, 0), 0);
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / "HONMON.org"));
    EXPECT_EQ(qxtest::SplitPages(ReadFileBytes(outDir / "HONMON.org")), source);
}

TEST(CZCompTest, ClaimedSizeWithoutPagesFailsCleanly)
{
    // An S-EBXA index whose only component claims pages far beyond any real
    // book and whose data file is missing: no page can be read.
    CTempDir tmp;
    std::vector<qxtest::SebxaComponent> comps(1);
    comps[0].name = "GONE.DAT";
    // At 2048 bytes a page this claims about 4 TiB, so a size taken from the index alone must not
    // lead to a huge table or output file.
    comps[0].firstPage = 0x7FFFFFF0;
    comps[0].pages.resize(4, qxtest::Page(2048, 0x41));
    comps[0].bWriteData = false;
    const fs::path idx = qxtest::WriteSebxa(tmp.Path(), "BOOK.IDX", comps);
    CZComp comp;
    // Keep is 0 in both calls, which would delete the index file after a success; that it still
    // exists shows a failure leaves the input alone. The two directions report the same damage
    // with different codes.
    EXPECT_EQ(comp.zCompress(U16(idx).c_str(), nullptr, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompBadIndex);
    EXPECT_TRUE(fs::exists(idx));
    EXPECT_EQ(comp.zUncompress(U16(idx).c_str(), nullptr, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_TRUE(fs::exists(idx));
}
