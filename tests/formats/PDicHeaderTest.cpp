// PDicHeaderTest.cpp -- header checks, the version 4 field places and the
// names in the information text, on headers written by PDicBuilder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/PDicBuilder.h"
#include "formats/PDicHeader.h"

namespace {

// Builds one-record dictionaries, cuts them down to their header bytes, patches single bytes and
// checks what ParsePDicHeader takes from them or refuses. The helper returns exactly
// kPDicHeaderSize bytes, so a test can offer the full size or one byte less, and it turns BOCU-1
// off for version 4. The last test leaves the parser out: it fills a PDIC_HEADER by hand and looks
// for fragments of the text that PDicHeaderInfo makes of it.
std::vector<uint8_t> Header(int nMajor)
{
    qxtest::PDIC_BUILD_OPTIONS o;
    o.nMajor = nMajor;
    o.bBocu = nMajor >= 5;
    std::vector<uint8_t> f = qxtest::BuildPDic({qxtest::Rec(u"a", u"b")}, o);
    f.resize(kPDicHeaderSize);
    return f;
}

TEST(PDicHeaderTest, FieldsMoveOnlyInVersion4)
{
    for (int nMajor : {4, 5, 6, 7}) {
        std::vector<uint8_t> f = Header(nMajor);
        const qxtest::PDIC_FIELD_AT at = qxtest::PDicFieldsAt(nMajor);
        f[at.os] = 3;
        f[at.blkbit] = 1;
        // Every byte written here is different, so swapped fields or a wrong byte order would
        // show. The bytes 10 11 12 13, low byte first, must come back as 0x13121110.
        for (int i = 0; i < 4; ++i) {
            f[at.extheader + i] = uint8_t(0x10 + i);
            f[at.nindex2 + i] = uint8_t(0x20 + i);
            f[at.nblock2 + i] = uint8_t(0x30 + i);
        }
        PDIC_HEADER h;
        ASSERT_EQ(ParsePDicHeader(f.data(), f.size(), &h), 1) << nMajor;
        EXPECT_EQ(h.os, 3) << nMajor;
        EXPECT_EQ(h.index_blkbit, 1) << nMajor;
        EXPECT_EQ(h.extheader, 0x13121110u) << nMajor;
        EXPECT_EQ(h.nindex2, 0x23222120u) << nMajor;
        EXPECT_EQ(h.nblock2, 0x33323130u) << nMajor;
        // These two fields are not patched. They still hold the builder's default of 256 if the
        // writes above went to the right places.
        EXPECT_EQ(h.block_size, 256) << nMajor;
        EXPECT_EQ(h.header_size, 256) << nMajor;
    }
}

TEST(PDicHeaderTest, RefusedHeaders)
{
    struct CASE
    {
        const char* szName;
        size_t nAt;
        std::vector<uint8_t> bytes;
        int nExpect;
    };
    // Two-byte values are given low byte first: {0, 4} is 1024 and {1, 4} is 1025, the two sides
    // of the block size limit.
    const CASE kCases[] = {
        {"as built", 0, {}, 1},
        {"major version 3", 141, {3}, 0},
        {"major version 255", 141, {255}, 1},
        {"block size 1", 146, {1, 0}, 1},
        {"block size 1024", 146, {0, 4}, 1},
        {"block size 1025", 146, {1, 4}, 0},
        {"header size 0", 150, {0, 0}, 0},
        {"header size 1024", 150, {0, 4}, 1},
        {"signature damaged", 40, {'x'}, 0},
    };
    for (const CASE& c : kCases) {
        // A new header for each case keeps one patch from reaching the next. The first case has no
        // bytes to copy, so it tests the header unchanged.
        std::vector<uint8_t> f = Header(6);
        std::copy(c.bytes.begin(), c.bytes.end(), f.begin() + long(c.nAt));
        PDIC_HEADER h;
        EXPECT_EQ(ParsePDicHeader(f.data(), f.size(), &h), c.nExpect) << c.szName;
    }
    const std::vector<uint8_t> f = Header(6);
    PDIC_HEADER h;
    EXPECT_EQ(ParsePDicHeader(f.data(), f.size() - 1, &h), 0);
}

TEST(PDicHeaderTest, InformationNamesTheCodes)
{
    struct CASE
    {
        uint8_t dicorder, dictype, os, blkbit;
        const char* szText;
    };
    const CASE kCases[] = {
        {1, 1, 1, 1, "dicorder= [01] ignore case \r\ndictype = [01] AR compressed\r\nattrlen = 0\r\n"
                     "os      = [01] Mac\r\nindex_blkbit = [01] 32bit\r\n"},
        {2, 8, 2, 0, "dicorder= [02] lexicographic order \r\ndictype = [08] BOCU-1 compressed\r\nattrlen = 0\r\n"
                     "os      = [02] UNIX - SJIS\r\nindex_blkbit = [00] 16bit\r\n"},
        {3, 0, 4, 2, "dicorder= [03] descending order \r\ndictype = [00] \r\nattrlen = 0\r\n"
                     "os      = [04] UNIX - JIS\r\nindex_blkbit = [02] \r\n"},
        {9, 0x40, 0x21, 0, "dicorder= [09] \r\ndictype = [40] \r\nattrlen = 0\r\n"
                           "os      = [21] \r\nindex_blkbit = [00] 16bit\r\n"},
    };
    for (const CASE& c : kCases) {
        PDIC_HEADER h;
        // The high byte is the major version and the low byte the minor one, printed with two
        // digits: 0x0502 gives 5.02.
        h.version = 0x0502;
        h.dicorder = c.dicorder;
        h.dictype = c.dictype;
        h.os = c.os;
        h.index_blkbit = c.blkbit;
        const std::string s = PDicHeaderInfo(h, 4096);
        EXPECT_NE(s.find(c.szText), std::string::npos) << s;
        EXPECT_NE(s.find("version = 5.02\r\n"), std::string::npos);
    }
}

}  // namespace
