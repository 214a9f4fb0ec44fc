// BookHeadwordsTest.cpp -- the headwords a book's word indexes list: every
// key of every leaf of trees of several levels (plain, grouped, fixed and
// variable keys, families 1 and 2, grouped kana with members of their own),
// each written back as text the book's exact search finds again; the bound,
// the stop flag, gaiji keys, and the real EPWING fixtures.
#include <gtest/gtest.h>

#include <set>

#include "tests/reader/IndexTestBook.h"

using namespace indextest;
using qxtest::CIndexBuilder;

namespace {

struct LISTED
{
    std::vector<ADDRPTR> text, head;
};

std::vector<std::u16string> Headwords(CEBReader& r, size_t nMax = 1u << 20, int* pn = nullptr, LISTED* pAt = nullptr)
{
    std::vector<std::u16string> out;
    int n = r.Index().ForEachHeadword([&](std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head) {
        out.emplace_back(h);
        if (pAt) {
            pAt->text.push_back(text);
            pAt->head.push_back(head);
        }
        return 1;
    }, nMax);
    if (pn)
        *pn = n;
    return out;
}

std::string Sjis16(const std::u16string& s)
{
    std::string out(s.size() * 2 + 1, '\0');
    out.resize(size_t(_wcstombs(out.data(), s.c_str(), int(s.size()))));
    return out;
}

std::string U8(const std::u16string& s)
{
    std::string out(s.size() * 3, '\0');
    out.resize(size_t(Utf16ToUtf8(s.data(), int(s.size()), out.data())));
    return out;
}

// The exact search of headword h finds an entry at want.
bool Finds(CEBReader& r, const std::u16string& h, ADDRPTR want)
{
    r.Index().ClearHits();
    r.Index().WordSearch(Sjis16(h).c_str(), 1, 0, 0);
    for (const ADDRPTR& a : Delivered(r))
        if (a == want)
            return true;
    return false;
}

struct LAYOUT
{
    const char* szName;
    uint8_t id;
    bool bGrouped;
    int nLeafKey;
    std::array<uint8_t, 3> style;
    const char* szFirst;   // the first headword listed
};

const LAYOUT kLayouts[] = {
    {"family 2, variable keys", 0x91, false, 0, kWordStyle, "w0000"},
    {"family 2, fixed keys padded", 0x91, false, 30, kWordStyle, "w0000"},
    {"family 2 grouped", 0x91, true, 0, kWordStyle, "w0000"},
    {"family 1, variable keys", 0x40, false, 0, kWordStyle, "w0000"},
    {"family 1 grouped, fixed keys", 0x40, true, 12, kWordStyle, "w0000"},
    // Bits 20-21 not 00: the area keeps the case of letters, so do we.
    {"case kept", 0x91, false, 0, {0x51, 0x55, 0x40}, "W0000"},
};

constexpr int kWords = 1500;

}  // namespace

TEST(BookHeadwords, EveryKeyOfEveryLeafFindsItsEntry)
{
    for (const LAYOUT& l : kLayouts) {
        CIndexBook book;
        CIndexBuilder ix(l.id);
        ix.Grouped(l.bGrouped).LeafKeyLength(l.nLeafKey).EntriesPerLeaf(20).EntriesPerNode(8);
        AddWords(ix, kWords);
        qxtest::AddIndexArea(book.File(), ix, 0, l.style);
        ASSERT_TRUE(book.Open()) << l.szName;
        ASSERT_GE(ix.Levels().size(), 3u) << l.szName << ": a tree of several levels";
        CEBReader& r = book.Reader();
        int n = 0;
        LISTED at;
        std::vector<std::u16string> heads = Headwords(r, 1u << 20, &n, &at);
        ASSERT_EQ(n, kWords) << l.szName;
        // Each with its entry's addresses (family 1: the heading is the text).
        ASSERT_EQ(at.text.size(), size_t(kWords));
        for (int i = 0; i < kWords; i += 97) {
            EXPECT_EQ(at.text[size_t(i)], Ptr(TextOf(i))) << l.szName << " " << i;
            EXPECT_EQ(at.head[size_t(i)], Ptr(l.id == 0x40 ? TextOf(i) : HeadOf(i))) << l.szName << " " << i;
        }
        ASSERT_EQ(heads.size(), size_t(kWords)) << l.szName;
        EXPECT_EQ(U8(heads[0]), l.szFirst) << l.szName;
        EXPECT_EQ(std::set<std::u16string>(heads.begin(), heads.end()).size(), size_t(kWords)) << l.szName;
        for (int i = 0; i < kWords; i += 41)
            EXPECT_TRUE(Finds(r, heads[size_t(i)], Ptr(TextOf(i)))) << l.szName << ": " << U8(heads[size_t(i)]);
    }
}

// Grouped kana entries: the members' own keys (as written, katakana made
// hiragana) are listed, not the normalised group key.
TEST(BookHeadwords, GroupedKanaMembersAndGaiji)
{
    CIndexBook book;
    CIndexBuilder kana(0x90);
    kana.Grouped();
    kana.AddGroup(Key("かつこう"), {}, {{Key("がっこう"), Addr(10, 0), Addr(20, 0)},
                                         {Key("かっこう"), Addr(11, 0), Addr(21, 0)}});
    qxtest::AddIndexArea(book.File(), kana, 0, kKanaStyle);
    // A key holding a gaiji code (0xA121) between two letters.
    CIndexBuilder word(0x91);
    word.Add({0x23, 0x41, 0xA1, 0x21, 0x23, 0x42}, Addr(12, 0), Addr(22, 0));
    qxtest::AddIndexArea(book.File(), word, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    std::vector<std::u16string> heads = Headwords(r);
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0], u"がっこう");
    EXPECT_EQ(heads[1], u"かっこう");
    EXPECT_EQ(heads[2], u"a&hA121;b");
    EXPECT_TRUE(Finds(r, heads[0], Ptr(Addr(10, 0))));
    EXPECT_TRUE(Finds(r, heads[1], Ptr(Addr(11, 0))));
    EXPECT_TRUE(Finds(r, heads[2], Ptr(Addr(12, 0))));
}

// An EBG book's keys are its folded Shift_JIS bytes: ASCII letters upper
// case, other characters as they stand.
TEST(BookHeadwords, EbgKeys)
{
    CIndexBook book(true);
    CIndexBuilder ix(0x91);
    const std::string kanji = Sjis("漢字");
    ix.Add({'A', 'B', 'C'}, Addr(10, 0), Addr(20, 0));
    ix.Add(std::vector<uint8_t>(kanji.begin(), kanji.end()), Addr(11, 0), Addr(21, 0));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    r.SetEBG(1);
    std::vector<std::u16string> heads = Headwords(r);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0], u"abc");
    EXPECT_EQ(heads[1], u"漢字");
    EXPECT_TRUE(Finds(r, heads[0], Ptr(Addr(10, 0))));
    EXPECT_TRUE(Finds(r, heads[1], Ptr(Addr(11, 0))));
}

TEST(BookHeadwords, BoundAndStop)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    ix.EntriesPerLeaf(20).EntriesPerNode(8);
    AddWords(ix, 200);
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    int n = 0;
    EXPECT_EQ(Headwords(r, 50, &n).size(), 50u);
    EXPECT_EQ(n, 50);
    // A stop set before or during the walk ends it with -1.
    r.Index().Stop();
    EXPECT_EQ(r.Index().ForEachHeadword([](std::u16string_view, const ADDRPTR&, const ADDRPTR&) { return 1; }, 1000), -1);
    r.Index().ClearHits();
    int nSeen = 0;
    EXPECT_EQ(r.Index().ForEachHeadword([&](std::u16string_view, const ADDRPTR&, const ADDRPTR&) {
        if (++nSeen == 30)
            r.Index().Stop();
        return 1;
    }, 1000), -1);
    EXPECT_LT(nSeen, 200);
    r.Index().ClearHits();
    // fn returning 0 ends the walk.
    nSeen = 0;
    EXPECT_GE(r.Index().ForEachHeadword([&](std::u16string_view, const ADDRPTR&, const ADDRPTR&) { return ++nSeen < 5 ? 1 : 0; }, 1000), 0);
    EXPECT_EQ(nSeen, 5);
    // A reader without a book lists nothing.
    CEBReader none;
    EXPECT_EQ(none.Index().ForEachHeadword([](std::u16string_view, const ADDRPTR&, const ADDRPTR&) { return 1; }, 1000), 0);
}

// The real books: every headword listed is found again by the book's own
// exact search.
TEST(BookHeadwords, RealEpwingBooks)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    for (const char* rel : {"epwing/basic/test/DATA/HONMON", "epwing/basic/chimei/DATA/HONMON",
                            "epwing/ebzip/test/DATA/HONMON.ebz"}) {
        CEBReader r;
        ASSERT_EQ(r.OpenBook(qxtest::FixturePath(rel), 1, 0), 1) << rel;
        std::vector<std::u16string> heads = Headwords(r);
        ASSERT_FALSE(heads.empty()) << rel;
        for (const std::u16string& h : heads) {
            r.Index().ClearHits();
            EXPECT_GT(r.Index().WordSearch(Sjis16(h).c_str(), 1, 0, 0), 0) << rel << ": " << U8(h);
        }
    }
}
