// Md5Test.cpp -- the MD5 digest against the test suite of RFC 1321 (A.5),
// plus inputs whose padding needs a second block, and the book number
// derived from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "userdict/CSQLIO.h"
#include "userdict/Md5.h"

namespace {

std::string Hex(const std::array<uint8_t, 16>& d)
{
    std::string s;
    char sz[3];
    for (uint8_t b : d) {
        std::snprintf(sz, sizeof(sz), "%02x", b);
        s += sz;
    }
    return s;
}

struct DigestCase
{
    const char* szName;
    std::string input;
    const char* szDigest;
};

TEST(Md5Test, DigestsOfTheRfcTestSuite)
{
    const DigestCase kCases[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"alphanumerics", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"eight times 1234567890",
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 56 bytes: the length no longer fits in the block of the data.
        {"56 bytes", std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {"64 bytes", std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    for (const DigestCase& c : kCases)
        EXPECT_EQ(Hex(Md5Digest(c.input.data(), c.input.size())), c.szDigest) << c.szName;
}

TEST(Md5Test, BookNumberIsTheDigestOfTheHexDigits)
{
    // Expected values: MD5 of "%08X" of r, first four bytes big-endian,
    // modulo 0x80000000, computed independently.
    EXPECT_EQ(CSQLIO::BookNumberFrom(0), 1565204969);
    EXPECT_EQ(CSQLIO::BookNumberFrom(0x12345678u), 634739410);
    EXPECT_EQ(CSQLIO::BookNumberFrom(0xFFFFFFFFu), 2138929723);
}

}  // namespace
