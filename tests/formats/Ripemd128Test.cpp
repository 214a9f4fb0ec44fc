// Ripemd128Test.cpp -- RIPEMD-128 against the test vectors its authors published.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/Ripemd128.h"

namespace {

// Hashes each input in a single call and compares the digest, written as lower-case hexadecimal
// digits, with the expected string. Inputs go in with their length, so the empty one is hashed as
// zero bytes.
std::string Hex(const std::string& s)
{
    uint8_t d[kRipemd128Size];
    Ripemd128(reinterpret_cast<const uint8_t*>(s.data()), s.size(), d);
    std::string out;
    // Holds two digits and the zero that snprintf adds.
    char sz[3];
    for (uint8_t b : d) {
        std::snprintf(sz, sizeof sz, "%02x", b);
        out += sz;
    }
    return out;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Vector
{
    const char* szName;
    std::string sInput;
    const char* szDigest;
};

TEST(Ripemd128, PublishedVectors)
{
    // The lengths test the padding. A 64-byte block must also hold one marker byte and eight
    // length bytes, so 56 bytes of text already spill into a second block. A million bytes fill
    // exactly 15625 blocks and leave the padding a block of its own.
    const Vector kVectors[] = {
        {"empty", "", "cdf26213a150dc3ecb610f18f6b38b46"},
        {"a", "a", "86be7afa339d0fc7cfc785e72f578d33"},
        {"abc", "abc", "c14a12199c66e4ba84636b0f69144c77"},
        {"message digest", "message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "fd2aa607f71dc8f510714922b371834e"},
        {"56 bytes (two padding blocks)", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "a1aa0689d0fafa2ddc22e88b49133a06"},
        {"alphanumerics", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d1e959eb179c911faea4624c60c5c702"},
        {"8 x 1234567890", Repeat("1234567890", 8), "3f45ef194732c2dbb2c4a2c769795fa3"},
        {"a million a", std::string(1000000, 'a'), "4a7f5723f954eba1216c9d8f6320431f"},
    };
    for (const Vector& v : kVectors)
        EXPECT_EQ(Hex(v.sInput), v.szDigest) << v.szName;
}

}  // namespace
