// DictzipTest.cpp -- dictzip random access, the chunk cache, gzip without a
// chunk table, plain files, damaged headers and chunks, and the real
// latin-francais data compressed by dictzip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "storage/CDictzip.h"
#include "storage/Dictzip.h"
#include "storage/DictzipWriter.h"
#include "storage/GzipWhole.h"
#include "support/Fixtures.h"

namespace {

using qxtest::MakeDictzip;
using qxtest::MakeGzip;

// Text-like bytes that compress but do not repeat exactly.
std::vector<uint8_t> SampleData(size_t n)
{
    std::vector<uint8_t> v(n);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same bytes on each run.
    // The first x is 3554416254, x >> 16 is 54236 and 54236 % 20 is 16, so the data starts with q.
    // Only a to t occur, hence no zero bytes, which the string comparison in the standalone reader
    // test relies on.
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245 + 12345;
        v[i] = uint8_t('a' + (x >> 16) % 20);
    }
    return v;
}

// Members are built before the constructor body runs, so the folder exists when the file is
// written. Keep the object alive while a reader works on path.
struct DzFile
{
    qxtest::CTempDir dir;
    std::filesystem::path path;
    explicit DzFile(const std::vector<uint8_t>& bytes, const char* szName = "data.dz")
    {
        path = dir.Path() / szName;
        qxtest::WriteFileBytes(path, bytes);
    }
};

// The buffer has nSize bytes even when the read fails, so callers must look at *pnOk before
// comparing.
std::vector<uint8_t> ReadRange(CDictzip& dz, uint64_t nStart, size_t nSize, int* pnOk)
{
    std::vector<uint8_t> out(nSize);
    *pnOk = dz.Read(nStart, nSize, out.data());
    return out;
}

TEST(Dictzip, RangesEqualTheOriginal)
{
    const auto data = SampleData(50000);
    struct Case
    {
        const char* szName;
        qxtest::DictzipOptions opt;
    };
    // The 50000 bytes make 13 chunks of 4096, 50 of 1000, or a single one shorter than 65535.
    const Case kCases[] = {
        {"plain header", {4096, "", "", false}},
        {"name, comment and header CRC", {1000, "data.txt", "made for a test", true}},
        {"largest chunk length", {65535, "", "", false}},
    };
    struct Range
    {
        uint64_t nStart;
        size_t nSize;
    };
    for (const Case& c : kCases) {
        DzFile f(MakeDictzip(data, c.opt));
        CDictzip dz;
        ASSERT_EQ(dz.Open(f.path, 0), 1) << c.szName;
        EXPECT_EQ(dz.Kind(), kDzChunked) << c.szName;
        const size_t L = c.opt.nChunkLength;
        // Among these are a range across a boundary, one of exactly one chunk, and one from the
        // middle of chunk 1 to the middle of chunk 3 (6144 to 14336 for L = 4096). With L = 65535
        // the three placed by L run past the data and are skipped below.
        const Range kRanges[] = {{0, 1}, {0, 100}, {L - 10, 20}, {L, L}, {3 * L / 2, 2 * L}, {49990, 10}, {0, 50000}};
        for (const Range& r : kRanges) {
            if (r.nStart + r.nSize > data.size())
                continue;
            int nOk = 0;
            auto got = ReadRange(dz, r.nStart, r.nSize, &nOk);
            ASSERT_EQ(nOk, 1) << c.szName << " at " << r.nStart;
            EXPECT_EQ(0, std::memcmp(got.data(), data.data() + r.nStart, r.nSize)) << c.szName << " at " << r.nStart;
        }
        int nOk = 1;
        // 49990 + 11 is 50001, one byte too many; the read must be refused as a whole, not
        // shortened.
        ReadRange(dz, 49990, 11, &nOk);
        EXPECT_EQ(nOk, 0) << c.szName << ": a range past the end";
    }
}

TEST(Dictzip, CacheKeepsTheChunksARangeTouched)
{
    const auto data = SampleData(10 * 1000);
    qxtest::DictzipOptions opt;
    opt.nChunkLength = 1000;
    DzFile f(MakeDictzip(data, opt));
    CDictzip dz;
    ASSERT_EQ(dz.Open(f.path, 0), 1);
    int nOk = 0;
    ReadRange(dz, 990, 20, &nOk);  // tail of chunk 0, head of chunk 1
    EXPECT_EQ(nOk, 1);
    // InflatedChunks is a running total, not the number of chunks held: it goes on rising when a
    // chunk is inflated a second time.
    EXPECT_EQ(dz.InflatedChunks(), 2u);
    ReadRange(dz, 990, 20, &nOk);
    EXPECT_EQ(dz.InflatedChunks(), 2u) << "the same range again inflates nothing";
    ReadRange(dz, 2000, 1000, &nOk);  // ends exactly at the end of chunk 2
    EXPECT_EQ(dz.InflatedChunks(), 3u) << "a range ending at a chunk boundary does not touch the next chunk";
    // One byte from each of chunks 3 to 7 brings the total from 3 to 8. Chunk 0 has to be inflated
    // again afterwards, which shows that the cache holds fewer than eight chunks.
    for (uint64_t c = 3; c < 8; ++c)
        ReadRange(dz, c * 1000, 1, &nOk);
    EXPECT_EQ(dz.InflatedChunks(), 8u);
    ReadRange(dz, 0, 1, &nOk);
    EXPECT_EQ(dz.InflatedChunks(), 9u) << "chunk 0 was replaced after five newer ones";
}

TEST(Dictzip, KindsOfFiles)
{
    const auto data = SampleData(3000);
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> bytes;
        int bAcceptPlain;
        int nOpen;
        int nKind;
        bool bReadsData;
    };
    // 3000 bytes at the default chunk length make one chunk. Spoiling the table leaves the gzip
    // member itself intact, so such files are expected to open and be inflated whole.
    std::vector<uint8_t> badVersion = MakeDictzip(data);
    badVersion[qxtest::kDzVersionOffset] = 2;
    std::vector<uint8_t> noChunks = MakeDictzip(data);
    noChunks[qxtest::kDzChunkCountOffset] = 0;
    std::vector<uint8_t> bigChunk = MakeDictzip(data);
    // The sizes are little-endian, so this is the high byte: the chunk now claims at least 65280
    // bytes, more than the file has.
    bigChunk[qxtest::kDzFirstSizeOffset + 1] = 0xFF;  // runs past the trailer
    std::vector<uint8_t> cutName = MakeDictzip(data, {4096, "name", "", false});
    cutName.resize(30);
    std::vector<uint8_t> badMethod = MakeGzip(data);
    // Byte 2 of a gzip header is the compression method, where deflate is 8.
    badMethod[2] = 7;
    const Case kCases[] = {
        {"gzip without a chunk table", MakeGzip(data), 0, 1, kDzGzip, true},
        {"plain data, accepted", data, 1, 1, kDzPlain, true},
        {"plain data, refused", data, 0, 0, kDzNone, false},
        {"version 2 table: inflated whole", badVersion, 0, 1, kDzGzip, true},
        {"no chunks: inflated whole", noChunks, 0, 1, kDzGzip, true},
        {"chunk past the trailer: inflated whole", bigChunk, 0, 1, kDzGzip, true},
        {"header cut inside the file name", cutName, 0, 0, kDzNone, false},
        {"method other than deflate", badMethod, 0, 0, kDzNone, false},
        {"empty file", {}, 1, 1, kDzPlain, false},
    };
    for (const Case& c : kCases) {
        DzFile f(c.bytes);
        CDictzip dz;
        EXPECT_EQ(dz.Open(f.path, c.bAcceptPlain), c.nOpen) << c.szName;
        EXPECT_EQ(dz.Kind(), c.nKind) << c.szName;
        int nOk = 0;
        // Read even when Open failed, since a refused file must also refuse reads. The empty file
        // opens as plain but has no bytes 100 to 2599 to give.
        auto got = ReadRange(dz, 100, 2500, &nOk);
        EXPECT_EQ(nOk == 1, c.bReadsData) << c.szName;
        if (c.bReadsData) {
            EXPECT_EQ(0, std::memcmp(got.data(), data.data() + 100, 2500)) << c.szName;
        }
    }
}

TEST(Dictzip, DamagedChunksFailWithoutSpoilingTheOthers)
{
    const auto data = SampleData(8000);
    qxtest::DictzipOptions opt;
    opt.nChunkLength = 2000;
    auto bytes = MakeDictzip(data, opt);
    // Garble the middle of chunk 1.
    const size_t nStart = qxtest::kDzFirstSizeOffset + 8;
    // nStart is where chunk 0 begins, after the four 2-byte sizes, so adding chunk 0's compressed
    // size leads to chunk 1.
    const size_t nSize0 = bytes[qxtest::kDzFirstSizeOffset] | bytes[qxtest::kDzFirstSizeOffset + 1] << 8;
    for (size_t i = 0; i < 8; ++i)
        bytes[nStart + nSize0 + 5 + i] ^= 0xA5;
    DzFile f(bytes);
    CDictzip dz;
    ASSERT_EQ(dz.Open(f.path, 0), 1);
    int nOk = 1;
    auto got = ReadRange(dz, 2000, 2000, &nOk);
    bool bSame = nOk == 1 && std::memcmp(got.data(), data.data() + 2000, 2000) == 0;
    EXPECT_FALSE(bSame) << "garbled chunk read as the original";
    got = ReadRange(dz, 6000, 2000, &nOk);
    EXPECT_EQ(nOk, 1);
    EXPECT_EQ(0, std::memcmp(got.data(), data.data() + 6000, 2000)) << "a later chunk still reads";
}

// A file cut short, or with one byte flipped inside one chunk: only the
// chunks past the cut or the flipped one fail, each with "damaged at byte
// N" kept as the message and nothing on standard output; every other chunk
// reads as the original.
TEST(Dictzip, DamageSpoilsOnlyTheChunksItTouches)
{
    const auto data = SampleData(10000);
    qxtest::DictzipOptions opt;
    opt.nChunkLength = 2000;   // five chunks
    const auto whole = MakeDictzip(data, opt);
    std::vector<size_t> starts;   // file offset of each chunk, and the end of the last
    // The chunks follow the table of five 2-byte sizes: 22 + 10 = 32 for chunk 0. Each size then
    // leads to the next start.
    size_t nAt = qxtest::kDzFirstSizeOffset + 2 * 5;
    for (int c = 0; c < 5; ++c) {
        starts.push_back(nAt);
        nAt += whole[qxtest::kDzFirstSizeOffset + 2 * c] | whole[qxtest::kDzFirstSizeOffset + 2 * c + 1] << 8;
    }
    starts.push_back(nAt);
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> bytes;
        std::vector<bool> readable;   // chunk by chunk
        bool bTruncated;
    };
    auto Cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)); };
    auto Flip = [&](size_t nByte) {
        auto b = whole;
        b[nByte] ^= 0x5A;
        return b;
    };
    // A cut at starts[4] leaves chunk 3 whole, because its last byte is just before. The trailer
    // is 8 bytes, so losing 3 costs no chunk but still counts as truncation; a flipped byte leaves
    // the length alone and does not.
    const Case kCases[] = {
        {"intact", whole, {true, true, true, true, true}, false},
        {"cut inside chunk 2", Cut(starts[2] + 7), {true, true, false, false, false}, true},
        {"cut at the start of chunk 4", Cut(starts[4]), {true, true, true, true, false}, true},
        {"cut inside the trailer", Cut(whole.size() - 3), {true, true, true, true, true}, true},
        {"a byte flipped in chunk 1", Flip(starts[1] + (starts[2] - starts[1]) / 2), {true, false, true, true, true},
         false},
        {"a byte flipped in the last chunk", Flip(starts[4] + 3), {true, true, true, true, false}, false},
    };
    for (const Case& c : kCases) {
        DzFile f(c.bytes);
        CDictzip dz;
        ASSERT_EQ(dz.Open(f.path, 0), 1) << c.szName;
        EXPECT_EQ(dz.Truncated(), c.bTruncated) << c.szName;
        testing::internal::CaptureStdout();
        for (int round = 0; round < 2; ++round) {   // the cache must not hide or spread damage
            for (size_t k = 0; k < 5; ++k) {
                int nOk = 0;
                // Ten bytes short of the chunk at either end, so only chunk k is needed: k = 2
                // reads 4010 to 5989.
                const auto got = ReadRange(dz, k * 2000 + 10, 1980, &nOk);
                const bool bSame = nOk == 1 && std::memcmp(got.data(), data.data() + k * 2000 + 10, 1980) == 0;
                if (c.readable[k]) {
                    EXPECT_TRUE(bSame) << c.szName << ": chunk " << k;
                    continue;
                }
                // A flipped byte may still inflate; it must never pass as the original.
                EXPECT_FALSE(bSame) << c.szName << ": chunk " << k;
                if (nOk == 0) {
                    ASSERT_EQ(dz.Message().rfind("damaged at byte ", 0), 0u) << c.szName << ": " << dz.Message();
                    const size_t nByte = std::stoul(dz.Message().substr(16));
                    // After a cut a chunk may start beyond the end of the file; the lower bound is
                    // then the file's length. For the cut inside chunk 2, chunk 3 must report a
                    // byte from starts[2] + 7 up to starts[4].
                    EXPECT_GE(nByte, std::min(starts[k], c.bytes.size())) << c.szName;   // a cut: its end
                    EXPECT_LE(nByte, std::max(starts[k + 1], c.bytes.size())) << c.szName;
                }
            }
        }
        // A range across a good chunk and one that fails to read fails whole.
        int nBad = 1;
        // 4010 lies in chunk 2, which of the cases above only the cut inside it damages. The range
        // 3900 to 4099 then takes 100 bytes from the good chunk 1 and 100 from the bad one.
        ReadRange(dz, 4010, 1980, &nBad);
        if (nBad == 0) {
            int nOk = 1;
            ReadRange(dz, 3900, 200, &nOk);
            EXPECT_EQ(nOk, 0) << c.szName;
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.szName;
    }
}

TEST(Dictzip, StandaloneReaderReturnsNulTerminatedRanges)
{
    const auto data = SampleData(5000);
    DzFile f(MakeDictzip(data));
    DICTZIP dz;
    // dzOpen reports success as 0 and failure as -1, unlike CDictzip::Open with its 1 and 0.
    ASSERT_EQ(dzOpen(f.path, &dz), 0);
    const char* p = dzRead(&dz, 4990, 10);
    ASSERT_NE(p, nullptr);
    // Building the string from p alone needs the zero after the 10 bytes; 4990 + 10 is exactly the
    // end of the data.
    EXPECT_EQ(std::string(p), std::string(data.begin() + 4990, data.end()));
    EXPECT_EQ(dzRead(&dz, 4990, 11), nullptr);
    EXPECT_EQ(dzRead(&dz, uint64_t(1) << 40, 0x7FFFFFFF), nullptr) << "a forged range allocates nothing";
    dzClose(&dz);
    EXPECT_EQ(dzRead(&dz, 0, 1), nullptr);

    DzFile plain(data);
    EXPECT_EQ(dzOpen(plain.path, &dz), -1);
    EXPECT_EQ(dzOpen(f.dir.Path() / "missing.dz", &dz), -1);
}

TEST(GzipWhole, LimitAndTruncation)
{
    const auto data = SampleData(100000);
    const auto gz = MakeGzip(data);
    std::vector<uint8_t> out;
    EXPECT_EQ(InflateGzipBytes(gz.data(), gz.size(), data.size(), out), 1);
    EXPECT_EQ(out, data);
    // The limit is inclusive: 100000 bytes fit a limit of 100000 but not one of 99999, and this
    // failure leaves out empty.
    EXPECT_EQ(InflateGzipBytes(gz.data(), gz.size(), data.size() - 1, out), 0) << "output over the limit";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(InflateGzipBytes(gz.data(), gz.size() - 5, data.size(), out), 0) << "cut trailer";
    // Two members are joined; padding after the last is ignored.
    std::vector<uint8_t> two = gz;
    two.insert(two.end(), gz.begin(), gz.end());
    two.insert(two.end(), 16, 0);
    EXPECT_EQ(InflateGzipBytes(two.data(), two.size(), 2 * data.size(), out), 1);
    EXPECT_EQ(out.size(), 2 * data.size());
}

TEST(Dictzip, RealDictzipFileMatchesThePlainData)
{
    QX_REQUIRE_FIXTURE("stardict/latin-francais-dz/latin-francais.dict.dz");
    QX_REQUIRE_FIXTURE("stardict/latin-francais/latin-francais.dict");
    const auto plain = qxtest::ReadFileBytes(qxtest::FixturePath("stardict/latin-francais/latin-francais.dict"));
    CDictzip dz;
    ASSERT_EQ(dz.Open(qxtest::FixturePath("stardict/latin-francais-dz/latin-francais.dict.dz"), 0), 1);
    ASSERT_EQ(dz.Kind(), kDzChunked);
    // The gzip trailer keeps the length modulo 2^32, so this equality holds for data below 4 GiB.
    EXPECT_EQ(dz.Header().nTrailerLength, plain.size());
    // Pieces of a prime length, so they start and end all over the chunks.
    for (size_t nPos = 0; nPos < plain.size(); nPos += 7919) {
        const size_t n = plain.size() - nPos < 7919 ? plain.size() - nPos : 7919;
        int nOk = 0;
        auto got = ReadRange(dz, nPos, n, &nOk);
        ASSERT_EQ(nOk, 1) << "at " << nPos;
        ASSERT_EQ(0, std::memcmp(got.data(), plain.data() + nPos, n)) << "at " << nPos;
    }
}

}  // namespace
