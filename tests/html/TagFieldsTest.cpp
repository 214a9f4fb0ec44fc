// TagFieldsTest.cpp -- the field readers of tags: numbers and addresses
// that are cut, garbled or too short are refused, never read past.
#include <gtest/gtest.h>

#include <string>

#include "html/TagFields.h"

namespace {

struct AddressCase
{
    const char* szName;
    std::string field;
    bool bOk;
    uint32_t page;
    uint32_t offs;
};

// A valid field is 13 characters: eight hex digits, a colon and four hex digits, in either case.
// Shorter numbers are refused and not padded, so "1A2B:0100" fails although its digits are good.
const AddressCase kAddresses[] = {
    {"upper case", "00001A2B:0100", true, 0x1A2B, 0x100},
    {"lower case", "00001a2b:01ff", true, 0x1A2B, 0x1FF},
    {"largest", "FFFFFFFF:FFFF", true, 0xFFFFFFFF, 0xFFFF},
    {"offset cut", "00001A2B:010", false, 0, 0},
    {"no colon", "00001A2B-0100", false, 0, 0},
    {"page too short", "1A2B:0100", false, 0, 0},
    {"letter in the page", "0000G000:0100", false, 0, 0},
    {"empty", "", false, 0, 0},
};

TEST(TagFields, Addresses)
{
    for (const AddressCase& c : kAddresses) {
        uint32_t page = 0, offs = 0;
        bool bOk = tagfields::ParseAddress(c.field.data(), c.field.size(), 0, page, offs);
        EXPECT_EQ(bOk, c.bOk) << c.szName;
        // The output values are looked at only after a success; the rows that fail say nothing
        // about them.
        if (bOk) {
            EXPECT_EQ(page, c.page) << c.szName;
            EXPECT_EQ(offs, c.offs) << c.szName;
        }
    }
}

struct DecimalCase
{
    const char* szName;
    std::string field;
    bool bOk;
    int value;
    // Position after the last character used, counting the sign: "-01," ends at 3.
    size_t nEnd;
};

// Reading stops after four digits even if more follow, so "123456" gives 1234 and ends at 4. At
// least one digit is needed, and a sign alone is not a number.
const DecimalCase kDecimals[] = {
    {"two digits", "02>", true, 2, 2},
    {"three digits", "270,", true, 270, 3},
    {"negative", "-01,", true, -1, 3},
    {"at most four digits", "123456", true, 1234, 4},
    {"no digits", ",", false, 0, 0},
    {"sign alone", "-", false, 0, 0},
    {"empty", "", false, 0, 0},
};

TEST(TagFields, Decimals)
{
    for (const DecimalCase& c : kDecimals) {
        size_t pos = 0;
        int value = 0;
        bool bOk = tagfields::ParseDec(c.field.data(), c.field.size(), pos, value);
        EXPECT_EQ(bOk, c.bOk) << c.szName;
        if (bOk) {
            EXPECT_EQ(value, c.value) << c.szName;
            EXPECT_EQ(pos, c.nEnd) << c.szName;
        }
    }
}

// Asks for two digits at a given position. From 4 they fit in a length of 6; from 5 they would
// need 7.
TEST(TagFields, HexStaysWithinTheField)
{
    uint32_t v = 0;
    EXPECT_TRUE(tagfields::ParseHex("0000FF", 6, 4, 2, v));
    EXPECT_EQ(v, 0xFFu);
    EXPECT_FALSE(tagfields::ParseHex("0000FF", 6, 5, 2, v));
    EXPECT_FALSE(tagfields::ParseHex("0000FF", 6, 7, 2, v));
    // The string has a sixth character, but the given length of 5 excludes it, so the length
    // decides and not the terminator.
    EXPECT_FALSE(tagfields::ParseHex("0000FF", 5, 4, 2, v));
}

TEST(TagFields, Spellings)
{
    EXPECT_TRUE(tagfields::StartsWith("</LINK[0]>", 10, "</LINK["));
    // Text shorter than the prefix is no match, even though all of it agrees with the prefix.
    EXPECT_FALSE(tagfields::StartsWith("</LIN", 5, "</LINK["));
    EXPECT_TRUE(tagfields::Equals("<B>", 3, "<B>"));
    // Equals needs the whole tag, so a longer tag that starts with the same letters does not pass
    // as "<B>".
    EXPECT_FALSE(tagfields::Equals("<BODY>", 6, "<B>"));
    EXPECT_FALSE(tagfields::Equals("<B", 2, "<B>"));
}

}  // namespace
