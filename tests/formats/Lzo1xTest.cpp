// Lzo1xTest.cpp -- the LZO1X decoder: round trips through the test tree's
// compressor, damaged and truncated streams, hand-made streams for the
// instruction forms the compressor does not write, and, when liblzo2 is
// installed, streams of its compressors and its decoder's verdict on the
// same damaged bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/Lzo1x.h"
#include "support/LzoWriter.h"

#ifdef QX_HAVE_LZO2
#include <lzo/lzo1x.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromString(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Inputs that reach every form of the compressor: empty, runs of 1-3 and of
// more than 238 literals, long matches (length extensions), overlapping
// matches, matches farther than 16 KiB, random bytes.
std::vector<std::pair<std::string, Bytes>> Inputs()
{
    std::vector<std::pair<std::string, Bytes>> v;
    v.push_back({"empty", {}});
    v.push_back({"one byte", {0x41}});
    v.push_back({"three bytes", FromString("abc")});
    v.push_back({"short text", FromString("the cat sat on the mat; the cat sat on the hat")});
    v.push_back({"run of one byte", Bytes(5000, 'z')});
    std::string sText;
    for (int i = 0; i < 400; ++i)
        sText += "entry " + std::to_string(i * 7919 % 1000) + " <b>headword</b> a meaning, ";
    v.push_back({"repetitive text", FromString(sText)});
    std::mt19937 rng(7);
    Bytes random(70000);
    for (auto& b : random)
        b = uint8_t(rng());
    v.push_back({"random bytes", random});
    // A block repeated after 20000 and 40000 random bytes: far matches.
    Bytes far(random.begin(), random.begin() + 300);
    far.insert(far.end(), random.begin() + 1000, random.begin() + 21000);
    far.insert(far.end(), random.begin(), random.begin() + 300);
    far.insert(far.end(), random.begin() + 30000, random.begin() + 50000);
    far.insert(far.end(), random.begin(), random.begin() + 300);
    v.push_back({"far repeats", far});
    Bytes shortRuns;
    for (int i = 0; i < 2000; ++i) {
        shortRuns.insert(shortRuns.end(), {'a', 'b', 'c', 'd', 'e'});
        for (int k = 0; k <= i % 4; ++k)
            shortRuns.push_back(uint8_t(rng()));
    }
    v.push_back({"matches with 1-3 literals between", shortRuns});
    return v;
}

long Decode(const Bytes& packed, Bytes* pOut, size_t nCap)
{
    pOut->assign(nCap, 0xEE);
    const long n = Lzo1xDecompress(packed.data(), packed.size(), pOut->data(), nCap);
    if (n >= 0)
        pOut->resize(size_t(n));
    return n;
}

TEST(Lzo1x, RoundTripsTheCompressorsStreams)
{
    for (const auto& [sName, data] : Inputs()) {
        const Bytes packed = qxtest::LzoCompress(data);
        Bytes out;
        EXPECT_EQ(Decode(packed, &out, data.size()), long(data.size())) << sName;
        EXPECT_EQ(out, data) << sName;
        if (!data.empty()) {
            // One byte less room than the stream needs: refused, no write past it.
            Bytes tight(data.size() + 16, 0xEE);
            EXPECT_EQ(Lzo1xDecompress(packed.data(), packed.size(), tight.data(), data.size() - 1), -1) << sName;
            for (size_t i = data.size() - 1; i < tight.size(); ++i)
                ASSERT_EQ(tight[i], 0xEE) << sName << " byte " << i;
        }
    }
}

TEST(Lzo1x, RefusesEveryTruncationAndTrailingBytes)
{
    for (const auto& [sName, data] : Inputs()) {
        if (data.size() > 6000)
            continue;
        const Bytes packed = qxtest::LzoCompress(data);
        Bytes out;
        for (size_t n = 0; n < packed.size(); ++n) {
            const Bytes cut(packed.begin(), packed.begin() + long(n));
            ASSERT_EQ(Lzo1xDecompress(cut.data(), cut.size(), out.data(), 0), -1) << sName << " cut at " << n;
            ASSERT_EQ(Decode(cut, &out, data.size() + 64), -1) << sName << " cut at " << n;
        }
        Bytes longer = packed;
        longer.push_back(0);
        EXPECT_EQ(Decode(longer, &out, data.size() + 64), -1) << sName;
    }
}

struct HandCase
{
    const char* szName;
    Bytes stream;
    long nExpect;        // bytes decoded, or -1
    std::string sOut;    // the bytes, when decoded
};

// Forms the compressor does not write, and the damage each check guards.
TEST(Lzo1x, HandMadeStreams)
{
    const HandCase cases[] = {
        {"end marker only", {0x11, 0, 0}, 0, ""},
        {"first run of 4", {21, 'a', 'b', 'c', 'd', 0x11, 0, 0}, 4, "abcd"},
        // 4 literals via the run form, then a 3-byte match 2049+ back is impossible: refused.
        {"3-byte match before the start", {1, 'a', 'b', 'c', 'd', 0x00, 0x00, 0x11, 0, 0}, -1, ""},
        // First run of 2 (state 2), then a 2-byte match at distance 1 and 1 literal.
        {"2-byte match after a short run", {19, 'x', 'y', 0x01, 0x00, 'z', 0x11, 0, 0}, 5, "xyyyz"},
        // A 64-255 form: length (T>>5)+1 = 3, distance 1 + ((T>>2)&7) + B*8.
        {"short match form", {20, 'a', 'b', 'c', 0x44, 0x00, 0x11, 0, 0}, 6, "abcbcb"},
        {"match distance 0 past the start", {18, 'a', 0x40, 0x01, 0x11, 0, 0}, -1, ""},
        {"end marker with a length", {18, 'a', 0x12, 0, 0}, 1, "a"},
        {"bytes after the end marker", {18, 'a', 0x11, 0, 0, 0}, -1, ""},
        {"literal run past the input", {0, 0, 0, 5, 'a'}, -1, ""},
        {"match with no offset bytes", {18, 'a', 0x20}, -1, ""},
        {"only zero bytes", {0, 0, 0, 0}, -1, ""},
        {"empty input", {}, -1, ""},
    };
    for (const HandCase& c : cases) {
        Bytes out;
        EXPECT_EQ(Decode(c.stream, &out, 64), c.nExpect) << c.szName;
        if (c.nExpect >= 0) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.sOut) << c.szName;
        }
    }
}

#ifdef QX_HAVE_LZO2

Bytes Lzo2Compress(const Bytes& data, bool bBest)
{
    Bytes work(bBest ? LZO1X_999_MEM_COMPRESS : LZO1X_1_MEM_COMPRESS);
    Bytes packed(data.size() + data.size() / 16 + 64 + 3);
    lzo_uint n = packed.size();
    const int rc = bBest ? lzo1x_999_compress(data.data(), data.size(), packed.data(), &n, work.data())
                         : lzo1x_1_compress(data.data(), data.size(), packed.data(), &n, work.data());
    EXPECT_EQ(rc, LZO_E_OK);
    packed.resize(n);
    return packed;
}

long Lzo2Decode(const Bytes& packed, Bytes* pOut, size_t nCap)
{
    pOut->assign(nCap, 0);
    lzo_uint n = nCap;
    const int rc = lzo1x_decompress_safe(packed.data(), packed.size(), pOut->data(), &n, nullptr);
    if (rc != LZO_E_OK)
        return -1;
    pOut->resize(n);
    return long(n);
}

TEST(Lzo1x, DecodesLiblzo2Streams)
{
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    for (const auto& [sName, data] : Inputs()) {
        for (bool bBest : {false, true}) {
            const Bytes packed = Lzo2Compress(data, bBest);
            Bytes out;
            EXPECT_EQ(Decode(packed, &out, data.size()), long(data.size())) << sName << (bBest ? " 999" : " 1");
            EXPECT_EQ(out, data) << sName;
            // liblzo2's decoder reads the test tree's compressor's streams alike.
            Bytes theirs;
            EXPECT_EQ(Lzo2Decode(qxtest::LzoCompress(data), &theirs, data.size()), long(data.size())) << sName;
            EXPECT_EQ(theirs, data) << sName;
        }
    }
}

// Damaged copies of liblzo2's streams: where liblzo2's safe decoder accepts
// one, this one gives the same bytes; where it refuses, this one refuses too
// (or, for damage its decoder does not look at, still stays in bounds).
TEST(Lzo1x, AgreesWithLiblzo2OnDamagedStreams)
{
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    std::mt19937 rng(11);
    int nAccepted = 0;
    for (const auto& [sName, data] : Inputs()) {
        const Bytes packed = Lzo2Compress(data, false);
        for (int k = 0; k < 300; ++k) {
            Bytes bad = packed;
            bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
            Bytes ours;
            Bytes theirs;
            const long nOurs = Decode(bad, &ours, data.size() + 32);
            const long nTheirs = Lzo2Decode(bad, &theirs, data.size() + 32);
            if (nTheirs < 0) {
                EXPECT_EQ(nOurs, -1) << sName << " try " << k;
                continue;
            }
            ++nAccepted;
            EXPECT_EQ(nOurs, nTheirs) << sName << " try " << k;
            EXPECT_EQ(ours, theirs) << sName << " try " << k;
        }
    }
    EXPECT_GT(nAccepted, 0);
}

#else

TEST(Lzo1x, DecodesLiblzo2Streams)
{
    GTEST_SKIP() << "liblzo2 is not installed (Debian liblzo2-dev): no comparison with its streams";
}

#endif

}  // namespace
