// CEBLeafScanTest.cpp -- walking index areas written by the index builder:
// trees of several levels with fixed and variable key lengths and the
// last-page bit, the leaf families plain and grouped, the third key of EB
// kana areas, and damaged pages.
#include <gtest/gtest.h>

#include "tests/reader/IndexTestBook.h"

using namespace indextest;
using qxtest::BOOK_ADDR;
using qxtest::CIndexBuilder;

namespace {

// One index layout of the generated word index.
struct LAYOUT
{
    const char* szName;
    uint8_t id;
    bool bGrouped;
    int nLeafKey;
    int nNodeKey;
    bool bWholeNodeKeys;   // node keys are not cut: a lookup reads one path
};

const LAYOUT kLayouts[] = {
    {"family 2, variable keys", 0x91, false, 0, 0, true},
    {"family 2, fixed node keys cut to 7 bytes", 0x91, false, 0, 7, false},
    {"family 2, fixed keys padded to 30 bytes", 0x91, false, 30, 30, true},
    {"family 2 grouped", 0x91, true, 0, 0, true},
    {"family 1, variable keys", 0x40, false, 0, 0, true},
    {"family 1 grouped, fixed leaf keys", 0x40, true, 12, 0, true},
};

constexpr int kWords = 2000;

}  // namespace

TEST(CEBLeafScan, TreesOfSeveralLevels)
{
    for (const LAYOUT& l : kLayouts) {
        CIndexBook book;
        CIndexBuilder ix(l.id);
        ix.Grouped(l.bGrouped).LeafKeyLength(l.nLeafKey).NodeKeyLength(l.nNodeKey).EntriesPerLeaf(20).EntriesPerNode(8);
        AddWords(ix, kWords);
        qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
        ASSERT_TRUE(book.Open()) << l.szName;
        ASSERT_GE(ix.Levels().size(), 4u) << l.szName << ": a tree of several levels";
        CEBReader& r = book.Reader();
        const int nDepth = int(ix.Levels().size());
        for (int i = 0; i < kWords; i += 37) {
            r.Index().ClearHits();
            ASSERT_EQ(r.Index().WordSearch(WordOf(i).c_str(), 1, 0, 0), 1) << l.szName << ": " << WordOf(i);
            if (l.bWholeNodeKeys) {
                EXPECT_LE(r.Index().GetPagesRead(), nDepth + 1) << l.szName << ": " << WordOf(i);
            }
            std::vector<ADDRPTR> hits = Delivered(r);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0], Ptr(TextOf(i))) << l.szName << ": " << WordOf(i);
        }
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().WordSearch("w01", 0, 0, 0), 100) << l.szName << ": W0100-W0199";
        EXPECT_EQ(Delivered(r).front(), Ptr(TextOf(100))) << l.szName;
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().WordSearch("W2", 0, 0, 0), 0) << l.szName << ": after the last key";
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().WordSearch("A", 0, 0, 0), 0) << l.szName << ": before the first key";
    }
}

TEST(CEBLeafScan, DamagedPages)
{
    struct Case
    {
        const char* szName;
        uint32_t nPageOfArea;   // page of the area to damage
        int nOffset;
        std::vector<uint8_t> bytes;
        bool bSelfChild;        // the root's first child is the root
        int nExpect;
    };
    // The index: root (page 0 of the area), two leaves (pages 1 and 2) of
    // A1 A2 A3 and A4 B1 B2. A leaf entry: length byte, 4 key bytes, text
    // and heading addresses.
    const Case kCases[] = {
        {"undamaged", 0, 0, {}, false, 4},
        {"root points at itself", 0, 0, {}, true, 0},
        {"leaf of an unknown kind", 1, 0, {0x85}, false, 0},
        {"root of leaf kind 0x81", 0, 0, {0x81}, false, 0},
        {"entry count beyond the page", 1, 2, {0xFF, 0xFF}, false, 3},
        {"end marker in the first leaf", 1, 4 + 1 + 4 + 4, {0x08, 0x01}, false, 2},
        {"intermediate page without entries", 0, 2, {0, 0}, false, 0},
    };
    for (const Case& c : kCases) {
        CIndexBook book;
        CIndexBuilder ix(0x91);
        ix.EntriesPerLeaf(3);
        uint32_t nPage = 100;
        for (const char* k : {"A1", "A2", "A3", "A4", "B1", "B2"}) {
            ix.Add(Key(k), Addr(nPage, 0), Addr(nPage, 0));
            ++nPage;
        }
        uint32_t nFirst = qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
        std::vector<uint8_t> bytes = c.bytes;
        int nOffset = c.nOffset;
        if (c.bSelfChild) {
            bytes = {uint8_t(nFirst >> 24), uint8_t(nFirst >> 16), uint8_t(nFirst >> 8), uint8_t(nFirst)};
            nOffset = 4 + 1 + 4;
        }
        if (!bytes.empty())
            book.File().Put(nFirst + c.nPageOfArea, uint32_t(nOffset), bytes);
        ASSERT_TRUE(book.Open()) << c.szName;
        book.Reader().Index().ClearHits();
        EXPECT_EQ(book.Reader().Index().WordSearch("A", 0, 0, 0), c.nExpect) << c.szName;
    }
}

TEST(CEBLeafScan, FamilyFourAndConditionsByArea)
{
    CIndexBook book;
    CIndexBuilder a(0xA0), b(0xA1);
    a.Grouped().AddGroup(Key("１２"), {}, {{{}, Addr(90, 0), Addr(95, 0)}, {{}, Addr(91, 0), Addr(96, 0)}});
    b.Add(Key("ＲＥＤ"), Addr(91, 0), Addr(96, 0));
    uint32_t nA = qxtest::AddIndexArea(book.File(), a);
    uint32_t nB = qxtest::AddIndexArea(book.File(), b);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    AREA_INFO areaA = *r.FindAreaById(0xA0), areaB = *r.FindAreaById(0xA1);
    EXPECT_EQ(areaA.firstPage, nA);
    EXPECT_EQ(areaB.firstPage, nB);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().SearchArea(areaA, "12", 0), 2);
    EXPECT_EQ(r.Index().SearchArea(areaB, "red", 1), 2);
    std::vector<ADDRPTR> hits = Delivered(r, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].page, 91u);
}


// Grouped kana indexes: members compared with the lightly normalised query
// (key 2) and, in EB books, also with the query as typed (key 3).
TEST(CEBLeafScan, GroupMembersAndTheThirdKey)
{
    struct Case
    {
        const char* szName;
        bool bEB;
        uint8_t id;
        int nLoose;
        std::string query;
        int nExpect;
    };
    const Case kCases[] = {
        {"EPWING: katakana member not matched by key 2", false, 0x90, 0, Sjis("ガッコウ"), 0},
        {"EB kana index 0x30: key 3 matches the katakana member", true, 0x30, 0, Sjis("ガッコウ"), 1},
        {"EB: hiragana query misses the katakana member", true, 0x30, 0, Sjis("がっこう"), 0},
        {"family 1 loose: member compared with key 1", true, 0x30, 1, Sjis("ガッコウ"), 0},
        {"family 2 loose: the group key decides", false, 0x90, 1, Sjis("がっこう"), 1},
    };
    for (const Case& c : kCases) {
        CIndexBook book(c.bEB);
        CIndexBuilder ix(c.id);
        ix.Grouped().AddGroup(Key("かつこう"), {}, {{Key("ガッコウ"), Addr(10, 0), Addr(20, 0)}});
        qxtest::AddIndexArea(book.File(), ix, 0, kKanaStyle);
        ASSERT_TRUE(book.Open()) << c.szName;
        CEBReader& r = book.Reader();
        r.Index().SetLooseMatch(c.nLoose);
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().WordSearch(c.query.c_str(), 1, 0, 0), c.nExpect) << c.szName;
    }
}

// A top level of two intermediate pages, hand-made: page 0 (key B -> the
// leaf on page 3) and page 1 (key D -> the leaf on page 2); leaves: page 2
// holds C, D and page 3 holds A, B. A query above every key of page 0 goes
// on to page 1, unless page 0 claims to be the last of its level, when it
// goes down to page 0's last child instead.
TEST(CEBLeafScan, LastPageOfALevel)
{
    struct Case
    {
        const char* szName;
        uint8_t nFirstKind;
        const char* szQuery;
        int nExpect;
    };
    const Case kCases[] = {
        {"on to the next page of the level", 0x40, "C", 1},
        {"found on the first page", 0x40, "A", 1},
        {"last-page bit: down to the last child", 0x60, "C", 0},
        {"beyond every key", 0x40, "E", 0},
    };
    for (const Case& c : kCases) {
        CIndexBook book;
        const uint32_t nFirst = book.File().NextFreePage();
        auto Node = [](uint8_t kind, const char* szKey, uint32_t nChild) {
            std::vector<uint8_t> k = Key(szKey);
            qxtest::CTextBytes t;
            t.Byte(kind).Byte(0).Word(1).Byte(uint8_t(k.size())).Bytes(k).Long(nChild).PadToPage();
            return t.Data();
        };
        auto Leaf = [](const char* a, const char* b) {
            qxtest::CTextBytes t;
            t.Byte(0xE0).Byte(0).Word(2);
            for (const char* sz : {a, b}) {
                std::vector<uint8_t> k = Key(sz);
                t.Byte(uint8_t(k.size())).Bytes(k).Long(100).Word(uint16_t(sz[0])).Long(100).Word(0);
            }
            t.PadToPage();
            return t.Data();
        };
        std::vector<uint8_t> area = Node(c.nFirstKind, "B", nFirst + 3);
        for (const auto& page : {Node(0x20, "D", nFirst + 2), Leaf("C", "D"), Leaf("A", "B")})
            area.insert(area.end(), page.begin(), page.end());
        book.File().AddArea(0x91, area, 0, kWordStyle);
        ASSERT_TRUE(book.Open()) << c.szName;
        book.Reader().Index().ClearHits();
        EXPECT_EQ(book.Reader().Index().WordSearch(c.szQuery, 1, 0, 0), c.nExpect) << c.szName;
    }
}
