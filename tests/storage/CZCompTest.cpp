// CZCompTest.cpp -- the EBZip compressor: real EBZip files made by another
// tool, round trips at every level, the outcome codes, copy-instead cases,
// output paths, keep-plain ranges and the faults it must refuse to make.
#include "storage/CZComp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <zlib.h>

#include "storage/CZCompIndexPage.h"
#include "storage/CZCompPath.h"
#include "storage/CZio.h"
#include "storage/EbzipLayout.h"
#include "storage/ZioWriters.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using qxtest::CTempDir;
using qxtest::ReadFileBytes;
using qxtest::WriteFileBytes;

namespace {

constexpr time_t kSourceTime = 1234567890;

std::u16string U16(const fs::path& p)
{
    return p.u16string();
}

void SetTime(const fs::path& p, time_t t)
{
    struct timespec times[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, p.c_str(), times, 0);
}

time_t GetTime(const fs::path& p)
{
    struct stat st = {};
    stat(p.c_str(), &st);
    return st.st_mtim.tv_sec;
}

// Dictionary-like text: entries of a heading, a reading and a definition
// made of JIS X 0208 words drawn from a small vocabulary, so that the
// repetition resembles a real book. The size is a whole number of pages.
std::vector<uint8_t> MakeBookText(size_t nSize, unsigned nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<std::vector<uint8_t>> words(600);
    for (auto& w : words) {
        const int n = 2 + int(rng() % 5);
        for (int i = 0; i < n; ++i) {
            w.push_back(uint8_t(0x30 + rng() % 0x20));
            w.push_back(uint8_t(0x21 + rng() % 0x5E));
        }
    }
    std::vector<uint8_t> out;
    out.reserve(nSize);
    while (out.size() < nSize) {
        const uint8_t start[] = {0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41};
        out.insert(out.end(), start, start + sizeof(start));
        const int nWords = 3 + int(rng() % 20);
        for (int i = 0; i < nWords; ++i) {
            const auto& w = words[std::min<size_t>(rng() % words.size(), rng() % words.size())];
            out.insert(out.end(), w.begin(), w.end());
        }
        out.push_back(0x1F);
        out.push_back(0x0A);
    }
    out.resize(nSize);
    return out;
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

// The slice index of an EBZip file.
std::vector<uint64_t> SliceIndex(const std::vector<uint8_t>& file)
{
    std::vector<uint64_t> index;
    if (file.size() < ebzip::kHeaderSize)
        return index;
    const uint64_t nOrg = ebzip::GetBE(file.data() + ebzip::kOrgSizeOffset, 6);
    const int nLevel = file[ebzip::kModeLevelOffset] & 0x0F;
    const int nWidth = ebzip::IndexWidth(nOrg);
    const uint64_t nEntries = ebzip::SliceCount(nOrg, nLevel) + 1;
    for (uint64_t i = 0; i < nEntries; ++i) {
        const size_t nAt = ebzip::kHeaderSize + size_t(i) * nWidth;
        if (nAt + nWidth > file.size())
            break;
        index.push_back(ebzip::GetBE(file.data() + nAt, nWidth));
    }
    return index;
}

// The content as the block reader delivers it, cut at its size.
std::vector<uint8_t> ReadContent(const fs::path& p)
{
    CZio zio;
    if (zio.zOpen(U16(p), 0) != 0)
        return {};
    const uint64_t nSize = uint64_t(zio.zGetSize());
    std::vector<uint8_t> out;
    uint8_t page[2048];
    while (out.size() < nSize && zio.zRead(page) > 0)
        out.insert(out.end(), page, page + std::min<uint64_t>(2048, nSize - out.size()));
    return out;
}

}  // namespace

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
        for (int level = 0; level <= 5; ++level) {
            SCOPED_TRACE(std::string(sub) + " level " + std::to_string(level));
            CTempDir tmp;
            const fs::path in = tmp.CopyIn(qxtest::FixturePath(plain));
            CZComp comp;
            ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, level, 0, 1, 0, 0), 0);
            const ZCOMP_Info info = *comp.GetInfo();
            EXPECT_EQ(info.error, kZCompDone);
            EXPECT_EQ(info.level, level);
            EXPECT_EQ(info.sliceSize, 2048 << level);
            EXPECT_EQ(info.indexWidth, 2);
            EXPECT_EQ(info.orgSize, int64_t(want.size()));
            const fs::path ebz = tmp.Path() / "HONMON.ebz";
            EXPECT_EQ(info.fileSize, int64_t(fs::file_size(ebz)));
            EXPECT_EQ(info.crc, uint32_t(adler32(1, want.data(), uInt(want.size()))));
            EXPECT_EQ(comp.zCheckCRC(U16(ebz).c_str()), 0);
            EXPECT_EQ(ReadContent(ebz), want);
            CZio zio;
            ASSERT_EQ(zio.zOpen(U16(ebz), 0), 0);
            EXPECT_EQ(zio.zGetInfo()->type, kZioEbzip);
            EXPECT_EQ(zio.zGetInfo()->zipLevel, level);
            EXPECT_EQ(zio.zGetInfo()->fileSize, info.fileSize);
            EXPECT_EQ(zio.zGetInfo()->orgSize, info.orgSize);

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
    std::copy(noise.begin(), noise.end(), content.begin() + 1000000);
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    ASSERT_TRUE(WriteFileBytes(in, content));
    for (int level = 0; level <= 5; ++level) {
        std::vector<uint8_t> first;
        for (int nThreads : {1, 4, 7}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", threads " + std::to_string(nThreads));
            const fs::path outDir = tmp.Path() / ("l" + std::to_string(level) + "t" + std::to_string(nThreads));
            fs::create_directory(outDir);
            CZComp comp;
            comp.SetThreadCount(nThreads);
            ASSERT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), level, 0, 1, 0, 0), 0);
            EXPECT_EQ(comp.GetInfo()->error, kZCompDone);
            EXPECT_EQ(comp.GetInfo()->indexWidth, 3);
            const std::vector<uint8_t> ebz = ReadFileBytes(outDir / "HONMON.ebz");
            EXPECT_LT(ebz.size(), content.size() * 3 / 4);
            if (first.empty())
                first = ebz;
            else
                EXPECT_TRUE(ebz == first) << "output depends on the thread count";
            // Stored slices are exactly the slice size; the noise makes some.
            const std::vector<uint64_t> index = SliceIndex(ebz);
            size_t nStored = 0;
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
    SetTime(in, kSourceTime);
    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 1, 0, 1, 0, 0), 0);
    const std::vector<uint8_t> ebz = ReadFileBytes(tmp.Path() / "HONMON2.ebz");
    ASSERT_GE(ebz.size(), ebzip::kHeaderSize);
    EXPECT_EQ(std::memcmp(ebz.data(), "EBZip", 5), 0);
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
    EXPECT_EQ(index[0], ebzip::kHeaderSize + 4 * 2);
    EXPECT_EQ(index[3], ebz.size());
    // A content that is no whole number of pages restores exactly.
    ASSERT_EQ(comp.zUncompress(U16(tmp.Path() / "HONMON2.ebz").c_str(), nullptr, 0, 1, 0), 0);
    EXPECT_EQ(ReadFileBytes(tmp.Path() / "HONMON2.org"), content);
    EXPECT_EQ(GetTime(tmp.Path() / "HONMON2.org"), kSourceTime);
}

TEST(CZCompTest, IndexWidthFollowsContentSize)
{
    struct Case { const char* szName; size_t nSize; int nWidth; };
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
        int nResult;
        int nError;
        const char* szOutName;      // expected output file, or null
    };
    std::vector<uint8_t> ebzipMagic = MakeBookText(4096, 1);
    std::memcpy(ebzipMagic.data(), "EBZip", 5);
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
        if (!c.bNoFile)
            ASSERT_TRUE(WriteFileBytes(in, c.data));
        const fs::path outDir = c.bOwnFolder ? in.parent_path() : tmp.Path() / "out";
        fs::create_directories(outDir);
        CZComp comp;
        EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), c.nLevel, 0, 1, 0, 0), c.nResult);
        EXPECT_EQ(comp.GetInfo()->error, c.nError);
        if (c.szOutName) {
            EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / c.szOutName));
            EXPECT_TRUE(fs::exists(outDir / c.szOutName));
        } else {
            EXPECT_TRUE(fs::is_empty(outDir) || c.bOwnFolder);
        }
        if (!c.bNoFile)
            EXPECT_EQ(ReadFileBytes(in), c.data) << "the input is untouched";
    }
}

TEST(CZCompTest, CompressInPlaceAndKeep)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "CATALOGS";
    const std::vector<uint8_t> content = MakeBookText(6000, 2);
    ASSERT_TRUE(WriteFileBytes(in, content));
    CZComp comp;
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
    const fs::path want = outDir / in.relative_path().parent_path() / "HONMON.ebz";
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(want));
    EXPECT_EQ(ReadContent(want), content);
    ASSERT_EQ(comp.zUncompress(U16(want).c_str(), U16(outDir).c_str(), 0, 1, 1), 0);
    const fs::path restored = outDir / want.relative_path().parent_path() / "HONMON.org";
    EXPECT_EQ(ReadFileBytes(restored), content);
}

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
    static const ExtCase kExt[] = {
        {"no extension", u"/b/HONMON", u"/b/HONMON.ebz"},
        {"extension", u"/b/VTS.IFO", u"/b/VTS.ebz"},
        {"dot in a folder only", u"/b.d/HONMON", u"/b.d/HONMON.ebz"},
        {"CD-ROM suffix", u"/b/HONMON.;1", u"/b/HONMON.ebz"},
    };
    for (const ExtCase& c : kExt)
        EXPECT_EQ(zcomppath::ReplaceExtension(c.in, u".ebz"), std::u16string(c.want)) << c.szName;
}

TEST(CZCompTest, PathsOutsideAscii)
{
    CTempDir tmp;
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
    ASSERT_GE(index.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(index[i + 1] - index[i], 8192u) << "slice " << i;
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
    badSlice[size_t(index[3] + 5)] ^= 0x55;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + ptrdiff_t(index[10]));

    struct Case {
        const char* szName;
        std::vector<uint8_t> data;
        bool bNoFile;
        bool bOwnFolder;
        int nResult;
        int nError;
        const char* szOutName;
        bool bInputStays;
    };
    const Case kCases[] = {
        {"good", good, false, false, 0, kZCompDone, "HONMON.org", false},
        {"missing", {}, true, false, 0, kZCompCannotRead, nullptr, false},
        {"checksum differs", badCrc, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"damaged slice", badSlice, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"truncated", truncated, false, false, -1, kZCompBadChecksum, "HONMON.org", true},
        {"plain file is copied", content, false, false, 0, kZCompDone, "HONMON.ebz", true},
        {"plain file into its own folder", content, false, true, -1, kZCompSameFile, nullptr, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir work;
        const fs::path in = work.Path() / "HONMON.ebz";
        if (!c.bNoFile)
            ASSERT_TRUE(WriteFileBytes(in, c.data));
        const fs::path outDir = c.bOwnFolder ? work.Path() : work.Path() / "out";
        fs::create_directories(outDir);
        EXPECT_EQ(comp.zUncompress(U16(in).c_str(), U16(outDir).c_str(), 0, 0, 0), c.nResult);
        EXPECT_EQ(comp.GetInfo()->error, c.nError);
        if (c.szOutName)
            EXPECT_TRUE(fs::exists(outDir / c.szOutName));
        if (!c.bNoFile)
            EXPECT_EQ(fs::exists(in), c.bInputStays);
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
    badCrc[ebzip::kCrcOffset + 3] ^= 0x80;
    std::vector<uint8_t> badData = good;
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
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(blocker).c_str(), 2, 0, 0, 1, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotWrite);
    EXPECT_EQ(ReadFileBytes(in), content);
}

// ---- Keep-plain ranges ----

namespace {

// A text file with an index page listing the given areas, each with a page
// count word at bytes 2-3 of its first page, over compressible text.
struct AreaSpec { uint8_t id; uint32_t first; uint16_t count; };

std::vector<uint8_t> MakeIndexedText(const std::vector<AreaSpec>& areas, size_t nPages,
                                     const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& pages = {})
{
    std::vector<uint8_t> text = MakeBookText(nPages * 2048, 21);
    std::fill(text.begin(), text.begin() + 2048, 0);
    ebzip::PutBE(text.data(), 2, areas.size());
    for (size_t k = 0; k < areas.size(); ++k) {
        uint8_t* e = text.data() + 16 + 16 * k;
        e[0] = areas[k].id;
        ebzip::PutBE(e + 2, 4, areas[k].first);
        ebzip::PutBE(e + 6, 4, areas[k].count + 1u);
        ebzip::PutBE(text.data() + (areas[k].first - 1) * 2048 + 2, 2, areas[k].count);
    }
    for (const auto& [page, bytes] : pages)
        std::copy(bytes.begin(), bytes.end(), text.begin() + (page - 1) * 2048);
    return text;
}

// Pages covered by slices stored whole.
std::vector<uint32_t> StoredPages(const fs::path& ebzPath, int level)
{
    const std::vector<uint8_t> ebz = ReadFileBytes(ebzPath);
    const std::vector<uint64_t> index = SliceIndex(ebz);
    std::vector<uint32_t> pages;
    const uint64_t nSlice = 2048u << level;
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
    complex[1] = 1;
    complex[16] = 2;
    complex[16 + 32] = 0x91;
    ebzip::PutBE(complex.data() + 16 + 32 + 2, 4, 40);
    complex[16 + 48] = 0x30;
    ebzip::PutBE(complex.data() + 16 + 48 + 2, 4, 44);
    std::vector<uint8_t> area40(4, 0);
    area40[3] = 2;      // count word 2: pages 40-42
    const std::vector<AreaSpec> areas = {
        {0x91, 10, 3}, {0x71, 20, 1}, {0x80, 24, 0}, {0x81, 26, 1}, {0xFF, 30, 0}, {0x00, 50, 5},
    };
    const std::vector<uint8_t> text = MakeIndexedText(areas, 64, {{30, complex}, {40, area40}});

    struct Case { const char* szName; int nOptimize; const char* szFile; std::vector<uint32_t> pages; };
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
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 0, 0, 1, 0, c.nOptimize), 0);
        EXPECT_EQ(StoredPages(tmp.Path() / (std::string(c.szFile) + ".ebz"), 0), c.pages);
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
    const Case kCases[] = {
        {"area past the end", {{0x91, 900}}, 0, {}},
        {"area at page 0", {{0x91, 0}}, 0, {}},
        {"count beyond the page", {{0x91, 5}}, 0xFFFF, {{5, 6}}},
        {"same range twice", {{0x91, 5}, {0x92, 5}}, 0, {{5, 6}}},
        {"complex page past the end", {{0xFF, 700}}, 0, {{700, 700}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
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
        EXPECT_EQ(ReadContent(tmp.Path() / "HONMON.ebz"), text);
    }
}

TEST(CZCompTest, RemoveCompressedAreasFromIndexPage)
{
    struct Case { const char* szName; std::vector<uint8_t> ids; std::vector<uint8_t> kept; };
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
        page[16 + 16 * c.ids.size()] = 0xD1;    // display record
        zcompindex::RemoveCompressedAreas(page);
        ASSERT_EQ(ebzip::GetBE(page, 2), c.kept.size());
        for (size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(page[16 + 16 * k], c.kept[k]);
        EXPECT_EQ(page[16 + 16 * c.kept.size()], 0xD1) << "display record follows the entries";
        EXPECT_EQ(page[16 + 16 * c.ids.size()], c.kept.size() == c.ids.size() ? 0xD1 : 0);
    }
}

// ---- Inputs in the other forms the block reader reads ----

namespace {

// Pages 1..n of a file as the block reader delivers them with ver.
std::vector<qxtest::Page> ReadPages(const fs::path& p, int ver)
{
    CZio zio;
    std::vector<qxtest::Page> pages;
    if (zio.zOpen(U16(p), ver) != 0)
        return pages;
    const uint64_t nPages = (uint64_t(zio.zGetSize()) + 2047) / 2048;
    qxtest::Page page(2048);
    for (uint64_t i = 0; i < nPages && zio.zRead(page.data()) > 0; ++i)
        pages.push_back(page);
    return pages;
}

}  // namespace

TEST(CZCompTest, EpwingCompressedTextBecomesEbzip)
{
    for (int version : {4, 6}) {
        SCOPED_TRACE("version " + std::to_string(version));
        qxtest::EpwingText text;
        text.version = version;
        text.pages = qxtest::SplitPages(qxtest::BookLikeBytes(37 * 2048, 31));
        text.wordValues = {{0x24, 0x22}, {0x30, 0x21}, {0x1F, 0x09}};
        CTempDir tmp;
        const fs::path in = tmp.Path() / "HONMON";
        ASSERT_TRUE(WriteFileBytes(in, qxtest::WriteEpwing(text)));
        CZComp comp;
        ASSERT_EQ(comp.zCompress(U16(in).c_str(), nullptr, 3, version, 1, 0, 0), 0);
        EXPECT_EQ(comp.GetInfo()->error, kZCompDone);
        EXPECT_EQ(comp.GetInfo()->orgSize, 37 * 2048);
        EXPECT_EQ(ReadPages(tmp.Path() / "HONMON.ebz", 0), text.pages);
        // Restored directly from the compressed text as well.
        ASSERT_EQ(comp.zUncompress(U16(in).c_str(), nullptr, version, 1, 0), 0);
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
    const std::vector<qxtest::Page> source = ReadPages(in, 0);
    ASSERT_EQ(source.size(), 1u + 1 + 9 + 1);

    for (bool bCompress : {true, false}) {
        SCOPED_TRACE(bCompress ? "compressed" : "restored");
        CZComp comp;
        std::vector<qxtest::Page> pages;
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
        EXPECT_EQ(pages[0][16], 0x01);
        EXPECT_EQ(pages[0][32], 0x00);
        EXPECT_EQ(pages[0][48], 0x02);
        EXPECT_EQ(pages[0][64], 0x00);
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
    comps[0].firstPage = 2;
    for (uint32_t i = 0; i < 20; ++i)
        comps[0].pages.push_back(qxtest::BookLikeBytes(2048, 70 + i));
    comps[1].name = "INDEX.DAT";
    comps[1].indexId = 0x91;
    comps[1].firstPage = 22;
    for (uint32_t i = 0; i < 3; ++i)
        comps[1].pages.push_back(qxtest::BookLikeBytes(2048, 90 + i));
    const fs::path idx = qxtest::WriteSebxa(bookDir, "BOOK.IDX", comps);
    const std::vector<qxtest::Page> source = ReadPages(idx, 0);
    ASSERT_EQ(source.size(), 24u);
    const fs::path outDir = tmp.Path() / "out";
    fs::create_directory(outDir);

    CZComp comp;
    ASSERT_EQ(comp.zCompress(U16(idx).c_str(), U16(outDir).c_str(), 2, 0, 1, 0, 0), 0);
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / "HONMON.ebz"));
    EXPECT_EQ(ReadPages(outDir / "HONMON.ebz", 0), source);
    ASSERT_EQ(comp.zUncompress(U16(idx).c_str(), U16(outDir).c_str(), 0, 1, 0), 0);
    EXPECT_EQ(std::u16string(comp.GetInfo()->outPath), U16(outDir / "HONMON.org"));
    EXPECT_EQ(qxtest::SplitPages(ReadFileBytes(outDir / "HONMON.org")), source);
}

// ---- Compression version of EPWING text files ----

TEST(CZCompTest, EpwingVersionFromTheCatalog)
{
    struct Case {
        const char* szName;
        uint8_t nCharCode;
        uint8_t nExtKind, nDataKind, nTextKind;
        const char* szFile;     // below the book root
        int nVersion;
    };
    static const Case kCases[] = {
        {"text kind 0x12", 2, 0, 0, 0x12, "TEST/DATA/HONMON", 6},
        {"text kind 0x11", 2, 0, 0, 0x11, "TEST/DATA/HONMON", 4},
        {"other text kind keeps the char code", 2, 0, 0, 0x01, "TEST/DATA/HONMON", 2},
        {"compressed copy", 2, 0, 0, 0x12, "TEST/DATA/HONMON.ebz", 6},
        {"graphics file takes the data kind", 2, 0x11, 0x12, 0x11, "TEST/DATA/HONMONG", 6},
        {"sound file takes the extension kind", 2, 0x11, 0x12, 0x12, "TEST/DATA/HONMONS", 4},
        {"folder names ignore case", 2, 0, 0, 0x12, "test/data/HONMON", 6},
        {"outside a DATA folder", 2, 0, 0, 0x12, "TEST/HONMON", 0},
        {"not a text file", 2, 0, 0, 0x12, "TEST/DATA/CATALOGS", 0},
        {"unknown subbook", 2, 0, 0, 0x12, "OTHER/DATA/HONMON", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir tmp;
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("TEST", "TEST");
        sb.CharCode(c.nCharCode).Extension("HONMONG", "HONMONS", "", c.nExtKind, c.nDataKind, c.nTextKind);
        sb.Text().AddArea(0x00, qxtest::CTextBytes().Ascii("ABC").Data());
        ASSERT_TRUE(book.Write(tmp.Path()));
        CZComp comp;
        EXPECT_EQ(comp.GetEPWINGVer(U16(tmp.Path() / c.szFile).c_str()), c.nVersion);
    }
    CZComp comp;
    EXPECT_EQ(comp.GetEPWINGVer(nullptr), 0);
    CTempDir empty;
    EXPECT_EQ(comp.GetEPWINGVer(U16(empty.Path() / "TEST/DATA/HONMON").c_str()), 0) << "no catalog";
}

TEST(CZCompTest, EpwingVersionOfRealBooks)
{
    for (const char* file : {"epwing/basic/test/DATA/HONMON", "epwing/ebzip/chimei/DATA/HONMON.ebz"}) {
        QX_REQUIRE_FIXTURE(file);
        CZComp comp;
        // Both books' records carry character code 1 and no extension record.
        EXPECT_EQ(comp.GetEPWINGVer(U16(qxtest::FixturePath(file)).c_str()), 1) << file;
    }
}

TEST(CZCompTest, ClaimedSizeWithoutPagesFailsCleanly)
{
    // An S-EBXA index whose only component claims pages far beyond any real
    // book and whose data file is missing: no page can be read.
    CTempDir tmp;
    std::vector<qxtest::SebxaComponent> comps(1);
    comps[0].name = "GONE.DAT";
    comps[0].firstPage = 0x7FFFFFF0;
    comps[0].pages.resize(4, qxtest::Page(2048, 0x41));
    comps[0].bWriteData = false;
    const fs::path idx = qxtest::WriteSebxa(tmp.Path(), "BOOK.IDX", comps);
    CZComp comp;
    EXPECT_EQ(comp.zCompress(U16(idx).c_str(), nullptr, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompBadIndex);
    EXPECT_TRUE(fs::exists(idx));
    EXPECT_EQ(comp.zUncompress(U16(idx).c_str(), nullptr, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_TRUE(fs::exists(idx));
}

TEST(CZCompTest, UnpairedSurrogateInPathFailsCleanly)
{
    CTempDir tmp;
    std::u16string bad = U16(tmp.Path() / "DATA" / "HONMON");
    bad += char16_t(0xD800);
    CZComp comp;
    EXPECT_EQ(comp.zCompress(bad.c_str(), nullptr, 2, 0, 1, 0, 0), 0);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_EQ(comp.zUncompress(bad.c_str(), nullptr, 0, 1, 0), 0);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotRead);
    EXPECT_EQ(comp.zCheckCRC(bad.c_str()), -1);
    EXPECT_EQ(comp.GetEPWINGVer(bad.c_str()), 0);
}

TEST(CZCompTest, OutputPathLongerThanTheRecordIsRefused)
{
    CTempDir tmp;
    const fs::path in = tmp.Path() / "HONMON";
    const std::vector<uint8_t> content = MakeBookText(9000, 16);
    ASSERT_TRUE(WriteFileBytes(in, content));
    const fs::path outDir = tmp.Path() / std::string(200, 'a') / std::string(60, 'b');
    fs::create_directories(outDir);
    CZComp comp;
    EXPECT_EQ(comp.zCompress(U16(in).c_str(), U16(outDir).c_str(), 2, 0, 0, 0, 0), -1);
    EXPECT_EQ(comp.GetInfo()->error, kZCompCannotWrite);
    EXPECT_TRUE(fs::is_empty(outDir));
    EXPECT_EQ(ReadFileBytes(in), content);
}
