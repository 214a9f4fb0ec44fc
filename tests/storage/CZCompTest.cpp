// CZCompTest.cpp -- the EBZip compressor: real EBZip files made by another
// tool, round trips at every level and thread count, the header, the outcome
// codes, copy-instead cases, output paths and the faults it must refuse to
// make.
#include "storage/CZComp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <zlib.h>

#include "storage/CZCompTestUtil.h"
#include "storage/CZio.h"
#include "storage/EbzipLayout.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace zcomptest;
using qxtest::CTempDir;
using qxtest::ReadFileBytes;
using qxtest::WriteFileBytes;

// ---- Real EBZip files made by an independent tool ----

TEST(CZCompTest, RealEbzipFilesCheckAndRestore)
{
    for (const char* sub : {"test", "chimei"}) {
        SCOPED_TRACE(sub);
        const std::string ebz = std::string("epwing/ebzip/") + sub + "/DATA/HONMON.ebz";
        const std::string plain = std::string("epwing/basic/") + sub + "/DATA/HONMON";
        QX_REQUIRE_FIXTURE(ebz);
        QX_REQUIRE_FIXTURE(plain);
        CZComp comp;
        // Checking only reads, so it may run on the fixture itself; restoring uses a copy in the
        // temporary folder.
        EXPECT_EQ(comp.zCheckCRC(U16(qxtest::FixturePath(ebz)).c_str()), 0);

        CTempDir tmp;
        const fs::path in = tmp.CopyIn(qxtest::FixturePath(ebz));
        const fs::path outDir = tmp.Path() / "out";
        fs::create_directory(outDir);
        ASSERT_EQ(comp.zUncompress(U16(in).c_str(), U16(outDir).c_str(), 0, 1, 0), 0);
        const ZCOMP_Info* pInfo = comp.GetInfo();
        EXPECT_EQ(pInfo->error, kZCompDone);
        const fs::path restored = outDir / "HONMON.org";
        EXPECT_EQ(std::u16string(pInfo->outPath), U16(restored));
        const std::vector<uint8_t> want = ReadFileBytes(qxtest::FixturePath(plain));
        EXPECT_EQ(ReadFileBytes(restored), want);
        // orgSize is the size of the restored content and fileSize that of the .ebz file,
        // whichever direction the call takes.
        EXPECT_EQ(pInfo->orgSize, int64_t(want.size()));
        EXPECT_EQ(pInfo->fileSize, int64_t(fs::file_size(in)));
        EXPECT_TRUE(fs::exists(in)) << "keep set: the input stays";
    }
}

TEST(CZCompTest, RealHonmonRoundTripAtEveryLevel)
{
    for (const char* sub : {"test", "chimei"}) {
        const std::string plain = std::string("epwing/basic/") + sub + "/DATA/HONMON";
        QX_REQUIRE_FIXTURE(plain);
        const std::vector<uint8_t> want = ReadFileBytes(qxtest::FixturePath(plain));
        // Levels 0 to 5 are the full valid range, with slices from 2048 to 65536 bytes.
        for (int level = 0; level <= 5; ++level) {
            SCOPED_TRACE(std::string(sub) + " level " + std::to_string(level));
            CTempDir tmp;
            const fs::path in = tmp.CopyIn(qxtest::FixturePath(plain));
            CZComp comp;
            ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, level, 0, 1, 0, 0), 0);
            // A copy of the record, so the values of this compression can still be compared after
            // zCheckCRC has run on the same object.
            const ZCOMP_Info info = *comp.GetInfo();
            EXPECT_EQ(info.error, kZCompDone);
            EXPECT_EQ(info.level, level);
            EXPECT_EQ(info.sliceSize, 2048 << level);
            EXPECT_EQ(info.indexWidth, 2);
            EXPECT_EQ(info.orgSize, int64_t(want.size()));
            const fs::path ebz = tmp.Path() / "HONMON.ebz";
            EXPECT_EQ(info.fileSize, int64_t(fs::file_size(ebz)));
            // The field is called crc but holds an Adler-32 sum, started at 1 and taken over the
            // uncompressed content.
            EXPECT_EQ(info.crc, uint32_t(adler32(1, want.data(), uInt(want.size()))));
            EXPECT_EQ(comp.zCheckCRC(U16(ebz).c_str()), 0);
            EXPECT_EQ(ReadContent(ebz), want);
            // Opens the file with the reader as well, so that the compressor's record and the
            // reader's view of the header must agree.
            CZio zio;
            ASSERT_EQ(zio.zOpen(U16(ebz), 0), 0);
            EXPECT_EQ(zio.zGetInfo()->type, kZioEbzip);
            EXPECT_EQ(zio.zGetInfo()->zipLevel, level);
            EXPECT_EQ(zio.zGetInfo()->fileSize, info.fileSize);
            EXPECT_EQ(zio.zGetInfo()->orgSize, info.orgSize);

            // With the plain input gone, the restored file can only come from the .ebz.
            fs::remove(in);
            ASSERT_EQ(comp.zUncompress(U16(ebz).c_str(), nullptr, 0, 1, 0), 0);
            EXPECT_EQ(ReadFileBytes(tmp.Path() / "HONMON.org"), want);
        }
    }
}

// ---- Generated content ----

TEST(CZCompTest, GeneratedBookRoundTripAtEveryLevelAndThreadCount)
{
    // 3 MiB of text with an incompressible stretch, so both kinds of slice occur.
    std::vector<uint8_t> content = MakeBookText(3u << 20, 7);
    const std::vector<uint8_t> noise = RandomBytes(200000, 8);
    // The noise covers bytes 1000000 to 1200000. Even with the 65536-byte slices of level 5,
    // slices 16 and 17 lie wholly inside it, so every level has slices that cannot shrink.
    std::copy(noise.begin(), noise.end(), content.begin() + 1000000);
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    ASSERT_TRUE(WriteFileBytes(in, content));
    for (int level = 0; level <= 5; ++level) {
        std::vector<uint8_t> first;
        // The run with one thread supplies the reference; the runs with 4 and 7 must give the same
        // bytes, so the order in which threads finish must not show in the file.
        for (int nThreads : {1, 4, 7}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", threads " + std::to_string(nThreads));
            const fs::path outDir = tmp.Path() / std::string("l").append(std::to_string(level)).append("t").append(std::to_string(nThreads));
            fs::create_directory(outDir);
            CZComp comp;
            comp.SetThreadCount(nThreads);
            ASSERT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), level, 0, 1, 0, 0), 0);
            EXPECT_EQ(comp.GetInfo()->error, kZCompDone);
            // 3 MiB is beyond what two bytes can address and below the 16 MiB limit of three.
            EXPECT_EQ(comp.GetInfo()->indexWidth, 3);
            const std::vector<uint8_t> ebz = ReadFileBytes(outDir / "HONMON.ebz");
            EXPECT_LT(ebz.size(), content.size() * 3 / 4);
            if (first.empty())
                first = ebz;
            else {
                EXPECT_TRUE(ebz == first) << "output depends on the thread count";
            }
            // Stored slices are exactly the slice size; the noise makes some.
            const std::vector<uint64_t> index = SliceIndex(ebz);
            size_t nStored = 0;
            // Adds 1 for each slice whose length equals the slice size; the comparison binds
            // tighter than the +=.
            for (size_t i = 0; i + 1 < index.size(); ++i)
                nStored += index[i + 1] - index[i] == uint64_t(2048u << level);
            EXPECT_GT(nStored, 0u);
            ASSERT_EQ(comp.zUncompress(U16(outDir / "HONMON.ebz").c_str(), nullptr, 0, 1, 0), 0);
            EXPECT_TRUE(ReadFileBytes(outDir / "HONMON.org") == content);
        }
    }
}

TEST(CZCompTest, HeaderFieldsAndFileTime)
{
    const std::vector<uint8_t> content = MakeBookText(10000, 3);
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON2";
    ASSERT_TRUE(WriteFileBytes(in, content));
    // Set before compressing, because the time goes into the header and onto the .ebz, and from
    // there onto the restored file.
    SetTime(in, kSourceTime);
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 1, 0, 1, 0, 0), 0);
    const std::vector<uint8_t> ebz = ReadFileBytes(tmp.Path() / "HONMON2.ebz");
    ASSERT_GE(ebz.size(), ebzip::kHeaderSize);
    EXPECT_EQ(std::memcmp(ebz.data(), "EBZip", 5), 0);
    // The high four bits hold the mode and the low four the level, so mode 1 at level 1 gives
    // 0x11.
    EXPECT_EQ(ebz[ebzip::kModeLevelOffset], 0x11);
    EXPECT_EQ(ebz[6], 0);
    EXPECT_EQ(ebz[7], 0);
    EXPECT_EQ(ebzip::GetBE(ebz.data() + ebzip::kOrgSizeOffset, 6), content.size());
    EXPECT_EQ(ebzip::GetBE(ebz.data() + ebzip::kCrcOffset, 4), adler32(1, content.data(), uInt(content.size())));
    EXPECT_EQ(ebzip::GetBE(ebz.data() + ebzip::kTimeOffset, 4), uint64_t(kSourceTime));
    EXPECT_EQ(GetTime(tmp.Path() / "HONMON2.ebz"), kSourceTime);
    // 10000 bytes at level 1: three slices of 4096, four entries of 2 bytes.
    const std::vector<uint64_t> index = SliceIndex(ebz);
    ASSERT_EQ(index.size(), 4u);
    // The first offset points just behind the index, and the last one is the end of the file.
    // Readers get each slice's length from the difference of two neighbours, hence the extra
    // entry.
    EXPECT_EQ(index[0], ebzip::kHeaderSize + 4 * 2);
    EXPECT_EQ(index[3], ebz.size());
    // A content that is no whole number of pages restores exactly.
    ASSERT_EQ(comp.zUncompress(U16(tmp.Path() / "HONMON2.ebz").c_str(), nullptr, 0, 1, 0), 0);
    // The last slice carries only 10000 - 8192 = 1808 bytes of content, so the restore has to end
    // at the size in the header and not at a slice boundary.
    EXPECT_EQ(ReadFileBytes(tmp.Path() / "HONMON2.org"), content);
    EXPECT_EQ(GetTime(tmp.Path() / "HONMON2.org"), kSourceTime);
}

TEST(CZCompTest, IndexWidthFollowsContentSize)
{
    struct Case { const char* szName; size_t nSize; int nWidth; };
    // The width depends on the size of the uncompressed content, and 65536 is the first size that
    // needs three bytes. 2049 bytes is the smallest input that gets compressed, since a single
    // page or less is copied.
    static const Case kCases[] = {
        {"65535 bytes", 65535, 2},
        {"65536 bytes", 65536, 3},
        {"one page", 2049, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir tmp;
        const fs::path in = tmp.Path() / "HONMON";
        const std::vector<uint8_t> content = MakeBookText(c.nSize, 5);
        ASSERT_TRUE(WriteFileBytes(in, content));
        CZComp comp;
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 1, 0, 0), 0);
        EXPECT_EQ(comp.GetInfo()->indexWidth, c.nWidth);
        const std::vector<uint8_t> ebz = ReadFileBytes(tmp.Path() / "HONMON.ebz");
        // The data begins right behind the index. 65536 bytes at level 0 make 32 slices and so 33
        // entries of 3 bytes, 99 in all.
        EXPECT_EQ(SliceIndex(ebz).front(), ebzip::DataStart(c.nSize, 0));
        EXPECT_EQ(ReadContent(tmp.Path() / "HONMON.ebz"), content);
    }
}

// ---- Outcome codes and copy-instead cases ----

TEST(CZCompTest, CompressOutcomes)
{
    struct Case {
        const char* szName;
        const char* szFile;         // written below the temporary folder
        std::vector<uint8_t> data;  // empty with bNoFile: not written
        bool bNoFile;
        int nLevel;
        bool bOwnFolder;            // output folder = the input's folder
        // The return value and the error code have to be checked together. A bad level, an input
        // that cannot be opened and a file that is already EBZip all return 0 with a code other
        // than kZCompDone, while -1 marks a job that failed.
        int nResult;
        int nError;
        const char* szOutName;      // expected output file, or null
    };
    // Only the first five bytes look like EBZip, which is enough for the file to be left as it is.
    std::vector<uint8_t> ebzipMagic = MakeBookText(4096, 1);
    std::memcpy(ebzipMagic.data(), "EBZip", 5);
    // The limit for compressing is one page: 2048 bytes are copied under their own name, 2049 give
    // an .ebz. A copy keeps the name, so in the input's own folder it would land on the input, and
    // that is refused. Files in the MOVIE folder are copied whatever their size.
    const Case kCases[] = {
        {"level 6", "HONMON", MakeBookText(8192, 1), false, 6, false, 0, kZCompBadLevel, nullptr},
        {"level -1", "HONMON", MakeBookText(8192, 1), false, -1, false, 0, kZCompBadLevel, nullptr},
        {"missing input", "HONMON", {}, true, 2, false, 0, kZCompCannotRead, nullptr},
        {"already EBZip", "HONMON.ebz", ebzipMagic, false, 2, false, 0, kZCompNothingToDo, nullptr},
        {"empty file cannot be opened", "HONMON", {}, false, 2, false, 0, kZCompCannotRead, nullptr},
        {"one page is copied", "START", MakeBookText(2048, 1), false, 2, false, 0, kZCompDone, "START"},
        {"one byte more is compressed", "START", MakeBookText(2049, 1), false, 2, false, 0, kZCompDone,
         "START.ebz"},
        {"copy into its own folder", "START", MakeBookText(100, 1), false, 2, true, -1, kZCompSameFile,
         nullptr},
        {"extension replaced", "VIDEO.DAT", MakeBookText(5000, 1), false, 0, false, 0, kZCompDone,
         "VIDEO.ebz"},
        {"CD-ROM suffix replaced", "HONMON.;1", MakeBookText(5000, 1), false, 0, false, 0, kZCompDone,
         "HONMON.ebz"},
        {"movie folder is copied", "MOVIE/M001.MPG", MakeBookText(9000, 1), false, 2, false, 0, kZCompDone,
         "M001.MPG"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir tmp;
        const fs::path in = tmp.Path() / c.szFile;
        // Decided by the flag and not by empty data, because an empty file and a missing one are
        // separate cases.
        if (!c.bNoFile) {
            ASSERT_TRUE(WriteFileBytes(in, c.data));
        }
        // Uses the parent of the input, not the temporary folder, since a case may place its file
        // in a subfolder.
        const fs::path outDir = c.bOwnFolder ? in.parent_path() : tmp.Path() / "out";
        fs::create_directories(outDir);
        CZComp comp;
        EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), c.nLevel, 0, 1, 0, 0), c.nResult);
        EXPECT_EQ(comp.GetInfo()->error, c.nError);
        if (c.szOutName) {
            EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / c.szOutName));
            EXPECT_TRUE(fs::exists(outDir / c.szOutName));
        } else {
            // The input's own folder is never empty, as it holds the input, so the check is waived
            // there.
            EXPECT_TRUE(fs::is_empty(outDir) || c.bOwnFolder);
        }
        if (!c.bNoFile) {
            EXPECT_EQ(ReadFileBytes(in), c.data) << "the input is untouched";
        }
    }
}

TEST(CZCompTest, CompressInPlaceAndKeep)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "CATALOGS";
    const std::vector<uint8_t> content = MakeBookText(6000, 2);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
    // The fifth argument is keep. With 0 the input goes away once the output is complete, which
    // the restore below repeats with the .ebz.
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 0, 0, 0), 0);
    EXPECT_FALSE(fs::exists(in)) << "keep 0 deletes the input after success";
    EXPECT_EQ(ReadContent(tmp.Path() / "CATALOGS.ebz"), content);
    ASSERT_EQ(comp.zUncompress(U16(tmp.Path() / "CATALOGS.ebz").c_str(), nullptr, 0, 0, 0), 0);
    EXPECT_FALSE(fs::exists(tmp.Path() / "CATALOGS.ebz"));
    EXPECT_EQ(ReadFileBytes(tmp.Path() / "CATALOGS.org"), content);
}

TEST(CZCompTest, CopyTreeRepeatsTheInputFolders)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "book" / "test" / "DATA" / "HONMON";
    const std::vector<uint8_t> content = MakeBookText(9000, 4);
    ASSERT_TRUE(WriteFileBytes(in, content));
    const fs::path outDir = tmp.Path() / "out";
    fs::create_directory(outDir);
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), 2, 0, 1, 1, 0), 0);
    // relative_path drops the root; joining an absolute path with operator/ would discard outDir
    // altogether.
    const fs::path want = outDir / in.relative_path().parent_path() / "HONMON.ebz";
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(want));
    EXPECT_EQ(ReadContent(want), content);
    // The input now lies below outDir itself, so its whole path is repeated there once more and
    // the restored file ends up one tree deeper.
    ASSERT_EQ(comp.zUncompress(U16(want).c_str(), U16(outDir).c_str(), 0, 1, 1), 0);
    const fs::path restored = outDir / want.relative_path().parent_path() / "HONMON.org";
    EXPECT_EQ(ReadFileBytes(restored), content);
}

TEST(CZCompTest, PathsOutsideAscii)
{
    CTempDir tmp;
    // The folder name has characters outside ASCII, so the path must survive the way from UTF-16
    // to the file system and back into outPath.
    const fs::path folder = tmp.Path() / u8"辞書";
    const fs::path in = folder / "HONMON";
    const std::vector<uint8_t> content = MakeBookText(5000, 9);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(folder / "HONMON.ebz"));
    EXPECT_EQ(ReadContent(folder / "HONMON.ebz"), content);
}

// ---- Faults the compressor must not make ----

TEST(CZCompTest, NeverWritesOntoItsInput)
{
    // A plain file named like an EBZip file would be its own output.
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON.ebz";
    const std::vector<uint8_t> content = MakeBookText(9000, 6);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
    // Keep is 0, so a missed check could both overwrite and delete the input; the unchanged bytes
    // rule out either.
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 2, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompSameFile);
    EXPECT_EQ(ReadFileBytes(in), content);

    // An EBZip file named .org would be its own restored file.
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), U16(tmp.Path() / "o").c_str(), 2, 0, 1, 1, 0), 0);
    const fs::path org = tmp.Path() / "X.org";
    fs::rename(fs::path(std::u16string(comp.GetInfo()->outPath)), org);
    const std::vector<uint8_t> ebz = ReadFileBytes(org);
    EXPECT_EQ(comp.zUncompress(U16(org).c_str(), nullptr, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompSameFile);
    EXPECT_EQ(ReadFileBytes(org), ebz);
}

TEST(CZCompTest, OffsetsBeyondTheIndexWidthAreRefused)
{
    // 65535 incompressible bytes: two-byte index entries cannot reach the end.
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    // At level 0 this is 32 slices with 33 two-byte offsets, 66 bytes of index. Header, index and
    // data stored whole together pass 65535, so the final offset does not fit its entry, although
    // the content size alone asks for a width of two.
    const std::vector<uint8_t> content = RandomBytes(65535, 11);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompBadIndex);
    EXPECT_EQ(ReadFileBytes(in), content) << "a failed compression keeps its input";
}

TEST(CZCompTest, IncompressibleSliceIsStoredWhole)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    // Three random slices at the start of 1 MiB of text.
    const std::vector<uint8_t> content = RandomBytes(3 * 8192, 12);
    std::vector<uint8_t> big = MakeBookText(1u << 20, 12);
    std::copy(content.begin(), content.end(), big.begin());
    ASSERT_TRUE(WriteFileBytes(in, big));
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 2, 0, 1, 0, 0), 0);
    const std::vector<uint8_t> ebz = ReadFileBytes(tmp.Path() / "HONMON.ebz");
    const std::vector<uint64_t> index = SliceIndex(ebz);
    // Five offsets mean at least four slices, which the checks up to index[4] rely on.
    ASSERT_GE(index.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(index[i + 1] - index[i], 8192u) << "slice " << i;
        // A stored slice holds the raw bytes themselves, without any zlib wrapping.
        EXPECT_EQ(std::memcmp(ebz.data() + index[i], big.data() + i * 8192, 8192), 0);
    }
    EXPECT_LT(index[4] - index[3], 8192u);
    EXPECT_EQ(ReadContent(tmp.Path() / "HONMON.ebz"), big);
}

TEST(CZCompTest, UncompressOutcomes)
{
    const std::vector<uint8_t> content = MakeBookText(40000, 13);
    CTempDir tmp;
    const fs::path src = tmp.Path() / "src" / "HONMON";
    ASSERT_TRUE(WriteFileBytes(src, content));
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(src).c_str(), nullptr, 0, 0, 1, 0, 0), 0);
    const std::vector<uint8_t> good = ReadFileBytes(tmp.Path() / "src" / "HONMON.ebz");
    const std::vector<uint64_t> index = SliceIndex(good);

    std::vector<uint8_t> badCrc = good;
    badCrc[ebzip::kCrcOffset] ^= 1;
    std::vector<uint8_t> badSlice = good;
    // Changes a byte a little way into the fourth slice, behind the two bytes of a zlib header, so
    // the damage is in the data.
    badSlice[size_t(index[3] + 5)] ^= 0x55;
    // Cuts the file where slice 10 would begin: the first ten of 20 slices are whole and the index
    // points past the end for the others.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + ptrdiff_t(index[10]));

    struct Case {
        const char* szName;
        std::vector<uint8_t> data;
        bool bNoFile;
        bool bOwnFolder;
        int nResult;
        int nError;
        // Expected even where the result is -1: after a checksum error the restored file is left
        // in the output folder, and the input stays as well.
        const char* szOutName;
        bool bInputStays;
    };
    // Keep is 0 throughout, so a successful restore deletes its input. A plain file is merely
    // copied under its own name, and its input stays despite the success.
    const Case kCases[] = {
        {"good", good, false, false, 0, kZCompDone, "HONMON.org", false},
        {"missing", {}, true, false, 0, kZCompCannotRead, nullptr, false},
        {"checksum differs", badCrc, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"damaged slice", badSlice, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"truncated", truncated, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"plain file is copied", content, false, false, 0, kZCompDone, "HONMON.ebz", true},
        {"plain file into its own folder", content, false, true, -1, kZCompSameFile, nullptr, true},
    };
    // One CZComp runs all the cases, so a code left over from the case before would show up in the
    // next comparison.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir work;
        const fs::path in = work.Path() / "HONMON.ebz";
        if (!c.bNoFile) {
            ASSERT_TRUE(WriteFileBytes(in, c.data));
        }
        const fs::path outDir = c.bOwnFolder ? work.Path() : work.Path() / "out";
        fs::create_directories(outDir);
        EXPECT_EQ(comp.zUncompress(U16(in).c_str(), U16(outDir).c_str(), 0, 0, 0), c.nResult);
        EXPECT_EQ(comp.GetInfo()->error, c.nError);
        if (c.szOutName) {
            EXPECT_TRUE(fs::exists(outDir / c.szOutName));
        }
        if (!c.bNoFile) {
            EXPECT_EQ(fs::exists(in), c.bInputStays);
        }
    }
}

TEST(CZCompTest, CheckCRC)
{
    const std::vector<uint8_t> content = MakeBookText(20000, 14);
    CTempDir tmp;
    const fs::path plain = tmp.Path() / "HONMON";
    ASSERT_TRUE(WriteFileBytes(plain, content));
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(plain).c_str(), nullptr, 1, 0, 1, 0, 0), 0);
    const std::vector<uint8_t> good = ReadFileBytes(tmp.Path() / "HONMON.ebz");
    std::vector<uint8_t> badCrc = good;
    // Flips a bit in the last byte of the stored sum, leaving the slices intact, so only the
    // comparison with the content can notice.
    badCrc[ebzip::kCrcOffset + 3] ^= 0x80;
    std::vector<uint8_t> badData = good;
    // The file ends with the last slice, so a check that stopped early would miss this change.
    badData.back() ^= 0x01;

    struct Case { const char* szName; std::vector<uint8_t> data; int nResult; };
    const Case kCases[] = {
        {"good", good, 0},
        {"plain file", content, -1},
        {"stored checksum changed", badCrc, -1},
        {"slice data changed", badData, -1},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 32), -1},
    };
    for (const Case& c : kCases) {
        const fs::path p = tmp.Path() / "check.ebz";
        ASSERT_TRUE(WriteFileBytes(p, c.data));
        EXPECT_EQ(comp.zCheckCRC(U16(p).c_str()), c.nResult) << c.szName;
    }
    // A missing file and a null path both give -1 here, whereas zCompress returns 0 for an input
    // it cannot open.
    EXPECT_EQ(comp.zCheckCRC(U16(tmp.Path() / "none.ebz").c_str()), -1);
    EXPECT_EQ(comp.zCheckCRC(nullptr), -1);
}

TEST(CZCompTest, UnwritableOutputFails)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    const std::vector<uint8_t> content = MakeBookText(9000, 15);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
    // The output folder is a file: nothing can be created below it.
    const fs::path blocker = tmp.Path() / "blocker";
    ASSERT_TRUE(WriteFileBytes(blocker, {1}));
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(blocker).c_str(), 2, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotWrite);
    // The same with the tree flag, where folders would have to be created below the file first;
    // this must end with the same code.
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(blocker).c_str(), 2, 0, 0, 1, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotWrite);
    // Both calls had keep 0, so the input must outlast a failure to write.
    EXPECT_EQ(ReadFileBytes(in), content);
}

TEST(CZCompTest, UnpairedSurrogateInPathFailsCleanly)
{
    CTempDir tmp;
    std::u16string bad = U16(tmp.Path() / "DATA" / "HONMON");
    // A high surrogate with nothing after it has no valid UTF-8 form. The path is treated like an
    // input that does not exist: return value 0 and kZCompCannotRead.
    bad += char16_t(0xD800);
    CZComp comp;
    EXPECT_EQ(comp.zCompress(bad.c_str(), nullptr, 2, 0, 1, 0, 0), 0);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_EQ(comp.zUncompress(bad.c_str(), nullptr, 0, 1, 0), 0);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_EQ(comp.zCheckCRC(bad.c_str()), -1);
}

TEST(CZCompTest, UnpairedSurrogateNeverReachesAnotherFile)
{
    // The file whose name holds U+FFFD where the path has a lone surrogate
    // is not the one named: it is neither read, deleted nor overwritten.
    CTempDir tmp;
    const std::vector<uint8_t> content = MakeBookText(9000, 21);
    // These three bytes are U+FFFD in UTF-8, the character a lenient conversion puts in place of a
    // lone surrogate. Such a conversion would therefore find this file.
    const fs::path other = tmp.Path() / "HONMON\xEF\xBF\xBD";
    ASSERT_TRUE(WriteFileBytes(other, content));
    const fs::path in = tmp.Path() / "BOOK";
    ASSERT_TRUE(WriteFileBytes(in, content));
    std::u16string bad = U16(tmp.Path() / "HONMON");
    // The input path ends in a lone high surrogate and the output folder in a lone low one, so
    // both kinds are tried.
    bad += char16_t(0xDBFF);
    std::u16string badOut = U16(tmp.Path() / "out");
    badOut += char16_t(0xDC00);
    // The folder has to exist, or a write into the wrong place could fail for lack of a folder and
    // the case would prove nothing.
    ASSERT_TRUE(fs::create_directory(tmp.Path() / "out\xEF\xBF\xBD"));
    struct Case { const char* szName; std::function<int(CZComp&)> run; int nResult; int nError; };
    // All four calls use keep 0, the setting under which a path taken for another file could also
    // delete it. An unusable input path returns 0, an unusable output folder -1.
    const Case kCases[] = {
        {"compress, keep 0", [&](CZComp& c) { return c.zCompress(bad.c_str(), nullptr, 2, 0, 0, 0, 0); }, 0, kZCompCannotRead},
        {"uncompress, keep 0", [&](CZComp& c) { return c.zUncompress(bad.c_str(), nullptr, 0, 0, 0); }, 0, kZCompCannotRead},
        {"compress into such a folder", [&](CZComp& c) { return c.zCompress(U16(in).c_str(), badOut.c_str(), 2, 0, 0, 0, 0); }, -1, kZCompCannotWrite},
        {"uncompress into such a folder", [&](CZComp& c) { return c.zUncompress(U16(in).c_str(), badOut.c_str(), 0, 0, 0); }, -1, kZCompCannotWrite},
    };
    for (const Case& c : kCases) {
        CZComp comp;
        EXPECT_EQ(c.run(comp), c.nResult) << c.szName;
        EXPECT_EQ(comp.GetInfo()->error, c.nError) << c.szName;
        EXPECT_EQ(ReadFileBytes(other), content) << c.szName;
        EXPECT_EQ(ReadFileBytes(in), content) << c.szName << ": the input stays";
        EXPECT_TRUE(fs::is_empty(tmp.Path() / "out\xEF\xBF\xBD")) << c.szName;
        EXPECT_FALSE(fs::exists(tmp.Path() / "HONMON\xEF\xBF\xBD.ebz")) << c.szName;
    }
}

TEST(CZCompTest, OutputPathLongerThanTheRecordIsRefused)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    const std::vector<uint8_t> content = MakeBookText(9000, 16);
    ASSERT_TRUE(WriteFileBytes(in, content));
    // Each name stays below the usual limit of 255 characters, so the folders can be created, but
    // together they make the path longer than 260.
    const fs::path outDir = tmp.Path() / std::string(200, 'a') / std::string(60, 'b');
    fs::create_directories(outDir);
    CZComp comp;
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), 2, 0, 0, 0, 0), -1);
    // The path is refused before anything is written, not shortened to fit, so the output folder
    // stays empty and the input survives keep 0.
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotWrite);
    EXPECT_TRUE(fs::is_empty(outDir));
    EXPECT_EQ(ReadFileBytes(in), content);
}
