// IndexNamesTest.cpp -- names of index ids: EB-only rows, ranges after
// single ids, categories and kinds used by the information dump.
#include "reader/IndexNames.h"

#include <gtest/gtest.h>

TEST(IndexNames, Lookup)
{
    struct Case
    {
        const char* szName;
        unsigned id;
        int bEB;
        const char* szExpect;   // Shift_JIS
        // 1 is text, 2 an index, 3 multimedia data, 4 the complex search and 5 a font; 0 marks an
        // id without a name.
        int nCategory;
        // Told apart only within category 2; the other rows give 0.
        int nKind;
    };
    // An id with a row of its own takes that name before the range around it is tried: 0x09 has
    // its own name, while 0x0C falls through to the range 0x00-0x2F. The EB flag can change the
    // name and leave the category alone. Some literals are split because a hex escape takes in all
    // hex digits after it: "\x7E16" would be read as one escape.
    const Case kCases[] = {
        {"0x09 in an EB book", 0x09, 1, "\x89\x70\x92\x50\x8C\xEA" "JUMP\x8C\xA9\x8F\x6F\x82\xB5", 1, 0},   // 英単語JUMP見出し
        {"0x09 in an EPWING book", 0x09, 0, "\x8C\xE3\x95\xFB\x88\xEA\x92\x76\x89\x70\x8E\x9A\x8C\xA9\x8F\x6F\x82\xB5", 1, 0},  // 後方一致英字見出し
        {"0x21 in an EB book", 0x21, 1, "\x88\xB3\x8F\x6B\x96\x7B\x95\xB6", 1, 0},   // 圧縮本文
        {"0x21 in an EPWING book", 0x21, 0, "\x92\x98\x8D\xEC\x8C\xA0\x95\x5C\x8E\xA6", 1, 0},   // 著作権表示
        {"range 0x00-0x2F", 0x0C, 0, "\x82\xBB\x82\xCC\x91\xBC\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x83\x66\x81\x5B\x83\x5E", 1, 0},  // その他のテキストデータ
        {"single id before its range", 0x91, 0, "\x91\x4F\x95\xFB\x88\xEA\x92\x76\x95\x5C\x8B\x4C\x8C\x60INDEX", 2, 2},
        {"range 0xD0-0xDF", 0xDA, 0, "\x83\x7D\x83\x8B\x83\x60\x83\x81\x83\x66\x83\x42\x83\x41\x83\x66\x81\x5B\x83\x5E", 3, 0},  // マルチメディアデータ
        {"kana index kind 1", 0x30, 0, "\x82\xA9\x82\xC8INDEX", 2, 1},
        {"condition index kind 3", 0x80, 0, "\x8F\xF0\x8C\x8F\x8C\x9F\x8D\xF5INDEX", 2, 3},
        {"item number index kind 4", 0xA1, 0, "\x8D\x80\x96\xDA\x95\xCA\x8F\xF0\x8C\x8F\x8C\x9F\x8D\xF5INDEX", 2, 4},
        {"complex search", 0xFF, 0, "\x95\xA1\x8D\x87\x8C\x9F\x8D\xF5\x8A\xC7\x97\x9D\x8F\xEE\x95\xF1", 4, 0},
        {"font", 0xF2, 1, "\x8A\x4F\x8E\x9A(8\x81\x7E" "16\x83\x68\x83\x62\x83\x67)", 5, 0},   // 外字(8×16ドット)
        {"unknown id", 0xC0, 0, "", 0, 0},
        {"id above a byte", 0x1FF, 1, "", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // An unknown id must give an empty string, since a null pointer would not compare equal
        // here. 0x1FF has to stay unknown: cut to a byte it would be 0xFF and return the
        // complex-search name.
        EXPECT_STREQ(IndexName(c.id, c.bEB), c.szExpect);
        EXPECT_EQ(IndexCategory(c.id, c.bEB), c.nCategory);
        EXPECT_EQ(IndexKind(c.id, c.bEB), c.nKind);
    }
}
