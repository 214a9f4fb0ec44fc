// CHeadwordIndexTest.cpp -- lookups of the folded headword index (equal,
// prefix, patterns narrowed to their prefix, Porter stems), the index file
// written and read back, and files that must not be taken.
#include "match/CHeadwordIndex.h"

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

using Words = std::vector<std::u16string>;

// HEADWORDS holds string views. Turning them into strings lets the results be compared with
// literal lists, order included.
Words Copy(const HEADWORDS& views)
{
    return Words(views.begin(), views.end());
}

// The caller's unique_ptr owns the index, and the returned pointer is only a shortcut to it.
// Finish has to follow the last Add and come before any lookup. No word is given a place, so this
// index serves the tests that need none.
CHeadwordIndex* Make(std::unique_ptr<CHeadwordIndex>& p)
{
    p = std::make_unique<CHeadwordIndex>(kFoldDefault);
    for (const char16_t* w : {u"Übung", u"übung", u"Apple", u"apple pie", u"Application", u"pineapple", u"カタカナ",
                              u"generalization", u"general", u"Apple", u"ZINE"})
        p->Add(w);
    p->Finish(1);
    return p.get();
}

TEST(CHeadwordIndex, FindEqualAndPrefix)
{
    std::unique_ptr<CHeadwordIndex> p;
    CHeadwordIndex& idx = *Make(p);
    // A limit of 0 means no limit. Results come in the order of the folded keys, not of adding.
    // The prefix appl leaves out pineapple, where it stands inside the word, and an empty prefix
    // finds nothing instead of everything.
    struct { std::u16string q; int bPrefix; Words want; } cases[] = {
        {u"ÜBUNG", 0, {u"Übung", u"übung"}},
        {u"apple", 0, {u"Apple"}},                       // added twice, given once
        {u"appl", 1, {u"Apple", u"apple pie", u"Application"}},
        {u"かたかな", 0, {u"カタカナ"}},
        {u"ｚｉｎｅ", 0, {u"ZINE"}},
        {u"appl", 0, {}},
        {u"", 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy(idx.Find(c.q, c.bPrefix, 0)), c.want);
    // Three headwords match, so a limit of 2 cuts the list, and bMore reports that something was
    // left out.
    int bMore = 0;
    EXPECT_EQ(idx.Find(u"appl", 1, 2, &bMore).size(), 2u);
    EXPECT_EQ(bMore, 1);
}

// Many headwords over many pages: every lookup of a headword (as written,
// in capitals, as a prefix) finds what a scan of every headword finds,
// built and read back from its file; FindPlaced gives each record's place.
TEST(CHeadwordIndex, LookupsOverManyPagesAgreeWithAScan)
{
    // The fixed seed gives the same words on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    const char16_t* letters = u"abcdeéüßKk\u017F";
    std::vector<std::u16string> words;
    for (int i = 0; i < 3000; ++i) {
        std::u16string w;
        for (size_t n = 1 + rng() % 6; n > 0; --n)
            w += letters[rng() % 12];
        words.push_back(w);
    }
    CHeadwordIndex built(kFoldDefault);
    // The place is 1000 plus the word's position and thus unique, even for a word that occurs
    // twice. Comparing places therefore tells records apart where comparing headwords could not.
    for (size_t i = 0; i < words.size(); ++i)
        built.Add(words[i], 1000 + i);
    built.Finish(0);
    ASSERT_TRUE(built.HasPlaces());
    qxtest::CTempDir tmp;
    // The string given to Save has to be given to Load again, or the file is refused as belonging
    // to another source.
    ASSERT_EQ(built.Save(tmp.Path() / "x.qxfold", "1:1"), 1);
    CHeadwordIndex loaded(kFoldDefault);
    ASSERT_EQ(loaded.Load(tmp.Path() / "x.qxfold", "1:1", 0), 1);
    ASSERT_TRUE(loaded.HasPlaces());
    std::vector<std::u16string> folded;
    for (const auto& w : words)
        folded.push_back(FoldText(w, kFoldDefault));
    // The slow reference: it folds the query and tests every word. A word shorter than a prefix
    // query compares as unequal, so no length check is needed. The result holds the words as
    // written, not their keys.
    auto scan = [&](const std::u16string& q, int bPrefix) {
        const std::u16string f = FoldText(q, kFoldDefault);
        std::set<std::u16string> out;
        for (size_t i = 0; i < words.size(); ++i)
            if (bPrefix ? folded[i].compare(0, f.size(), f) == 0 : folded[i] == f)
                out.insert(words[i]);
        return out;
    };
    std::vector<std::u16string> queries(words.begin(), words.begin() + 400);
    // No headword contains a z, so these hundred queries have no match, either as whole words or
    // as prefixes.
    for (int i = 0; i < 100; ++i)
        queries.push_back(std::u16string(1, letters[i % 12]) + letters[(i / 12) % 12] + u"zz");  // misses
    for (const CHeadwordIndex* p : {&built, &loaded}) {
        for (const std::u16string& q : queries) {
            for (int bPrefix : {0, 1}) {
                const HEADWORDS found = p->Find(q, bPrefix, 0);
                EXPECT_EQ(std::set<std::u16string>(found.begin(), found.end()), scan(q, bPrefix))
                    << Utf16ToUtf8(q) << " prefix " << bPrefix;
            }
            PLACED_HEADWORDS placed;
            // The limit is far above the 3000 records, so FindPlaced has no reason to refuse and
            // must return 1 even for the misses.
            ASSERT_EQ(p->FindPlaced(q, 0xFFFF, placed), 1);
            std::multiset<uint64_t> want;
            const std::u16string f = FoldText(q, kFoldDefault);
            for (size_t i = 0; i < words.size(); ++i)
                if (folded[i] == f)
                    want.insert(1000 + i);
            std::multiset<uint64_t> got;
            for (const PLACED_HEADWORD& h : placed) {
                got.insert(h.nPlace);
                EXPECT_EQ(FoldText(h.head, kFoldDefault), f);
            }
            EXPECT_EQ(got, want) << Utf16ToUtf8(q);
            // Leaving out the places and repeated spellings must give the list of Find in the same
            // order, so a caller can use either route.
            EXPECT_EQ(Copy(CHeadwordIndex::Distinct(placed, 0)), Copy(p->Find(q, 0, 0))) << Utf16ToUtf8(q);
        }
    }
}

// Places: refused past the record limit or for a query longer than any
// headword indexed; an index with a headword without a place has none.
TEST(CHeadwordIndex, PlacesAndTheirLimits)
{
    CHeadwordIndex idx(kFoldDefault);
    for (const char16_t* w : {u"Übung", u"übung", u"UBUNG", u"apple"})
        idx.Add(w, 7);
    idx.Finish(0);
    PLACED_HEADWORDS placed;
    // Two records fit the limit of 2. UBUNG is not among them, since the default folding keeps the
    // umlaut apart from the plain letter.
    EXPECT_EQ(idx.FindPlaced(u"ÜBUNG", 2, placed), 1);
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_EQ(idx.FindPlaced(u"ÜBUNG", 1, placed), 0) << "more records than asked for";
    // The list held two records from the call before; a refusal empties it.
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(idx.FindPlaced(std::u16string(CHeadwordIndex::kMaxHeadword + 1, u'a'), 9, placed), 0);
    // A query without a match is still answered, with 1 and an empty list. The 0 above means that
    // no answer can be given, so callers must keep the two apart.
    EXPECT_EQ(idx.FindPlaced(u"pear", 9, placed), 1);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(idx.HasPlaces());
    int bMore = 0;
    ASSERT_EQ(idx.FindPlaced(u"übung", 9, placed), 1);
    EXPECT_EQ(CHeadwordIndex::Distinct(placed, 1, &bMore).size(), 1u);
    EXPECT_EQ(bMore, 1);

    CHeadwordIndex some(kFoldDefault);
    some.Add(u"apple", 1);
    // One headword without a place is enough to deny places to the whole index.
    some.Add(u"pear");
    some.Finish(0);
    EXPECT_FALSE(some.HasPlaces());
    qxtest::CTempDir tmp;
    ASSERT_EQ(some.Save(tmp.Path() / "x.qxfold", "1:1"), 1);
    CHeadwordIndex back(kFoldDefault);
    ASSERT_EQ(back.Load(tmp.Path() / "x.qxfold", "1:1", 0), 1);
    EXPECT_FALSE(back.HasPlaces()) << "kept in the file";
    EXPECT_FALSE(CHeadwordIndex(kFoldDefault).HasPlaces()) << "empty";
}

// Which ASCII keys a headword of other text folds to: an ASCII query of
// another key needs no lookup beyond the reader's own, built and read back.
TEST(CHeadwordIndex, AsciiKeysOfOtherText)
{
    // Straße folds to strasse, the Kelvin sign to k and the full-width letters to zine, so their
    // keys are ASCII although their text is not. The key of Übung stays outside ASCII, and apple
    // is ASCII to begin with.
    CHeadwordIndex idx(kFoldDefault);
    for (const char16_t* w : {u"Straße", u"strasse", u"\u212Aelvin", u"ＺＩＮＥ", u"apple", u"Übung"})
        idx.Add(w, 1);
    idx.Finish(0);
    qxtest::CTempDir tmp;
    ASSERT_EQ(idx.Save(tmp.Path() / "x.qxfold", "1:1"), 1);
    CHeadwordIndex back(kFoldDefault);
    ASSERT_EQ(back.Load(tmp.Path() / "x.qxfold", "1:1", 0), 1);
    // The answer concerns whole keys: strass is only the beginning of one and gives 0. The query
    // strasse gives 1 even though an ASCII headword of that spelling exists too, because Straße
    // shares its key.
    struct { const char16_t* q; int bMay; } cases[] = {
        {u"STRASSE", 1}, {u"strasse", 1}, {u"kelvin", 1}, {u"Zine", 1},
        {u"apple", 0},   {u"strass", 0},  {u"ubung", 0},  {u"pear", 0},
    };
    for (const CHeadwordIndex* p : {&idx, &back}) {
        EXPECT_TRUE(p->HasAsciiKeysOfOtherText());
        for (const auto& c : cases)
            EXPECT_EQ(p->MayHaveOtherTextFor(c.q), c.bMay) << Utf16ToUtf8(c.q);
    }
    CHeadwordIndex plain(kFoldDefault);
    plain.Add(u"apple");
    plain.Add(u"Übung");
    plain.Finish(0);
    EXPECT_FALSE(plain.HasAsciiKeysOfOtherText());
    EXPECT_EQ(plain.MayHaveOtherTextFor(u"apple"), 0);
}

TEST(CHeadwordIndex, PatternsAndStems)
{
    std::unique_ptr<CHeadwordIndex> p;
    CHeadwordIndex& idx = *Make(p);
    CMatchPattern glob;
    ASSERT_EQ(glob.Compile(CMatchPattern::kGlob, u"*apple*", kFoldDefault), 1);
    // This pattern starts with a wildcard and so has no prefix to narrow by; pineapple shows that
    // words are matched in the middle too.
    EXPECT_EQ(Copy(idx.Match(glob, 0, nullptr)), (Words{u"Apple", u"apple pie", u"pineapple"}));
    CMatchPattern regex;
    ASSERT_EQ(regex.Compile(CMatchPattern::kRegex, u"^gen", kFoldDefault), 1);
    // The anchor gives the regular expression a fixed beginning. The shorter word comes first
    // although it was added second.
    EXPECT_EQ(Copy(idx.Match(regex, 0, nullptr)), (Words{u"general", u"generalization"}));
    int bMore = 0;
    EXPECT_EQ(idx.Match(glob, 1, nullptr, &bMore).size(), 1u);
    EXPECT_EQ(bMore, 1);
    // A stopped search ends the scan.
    std::atomic<int> goOn{0};
    // The flag is already 0 when the scan starts, so nothing is returned. The calls above pass a
    // null pointer, meaning that nothing can stop them.
    EXPECT_TRUE(idx.Match(glob, 0, &goOn).empty());
    EXPECT_EQ(Copy(idx.FindStem("gener", 0)), (Words{u"general", u"generalization"}));
    EXPECT_TRUE(idx.FindStem("appl", 0).size() >= 1);
}

TEST(CHeadwordIndex, FileRoundTripAndRefusals)
{
    qxtest::CTempDir tmp;
    std::unique_ptr<CHeadwordIndex> p;
    CHeadwordIndex& idx = *Make(p);
    const auto file = tmp.Path() / "x.qxfold";
    ASSERT_EQ(idx.Save(file, "10:20"), 1);
    CHeadwordIndex back(kFoldDefault);
    // The last argument asks for the suggestions as well, which the checks below use.
    ASSERT_EQ(back.Load(file, "10:20", 1), 1);
    EXPECT_EQ(back.Count(), idx.Count());
    EXPECT_EQ(Copy(back.Find(u"ÜBUNG", 0, 0)), Copy(idx.Find(u"ÜBUNG", 0, 0)));
    ASSERT_NE(back.Suggestions(), nullptr);
    EXPECT_EQ(back.Suggestions()->Suggest(u"Aple").front().word, u"Apple");

    CHeadwordIndex other(kFoldCase);
    EXPECT_EQ(other.Load(file, "10:20", 1), 0) << "other folding levels";
    CHeadwordIndex stale(kFoldDefault);
    EXPECT_EQ(stale.Load(file, "10:21", 1), 0) << "the source changed";
    // A refused load leaves the index empty, not partly filled.
    EXPECT_EQ(stale.Count(), 0u);

    std::ifstream f(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The two magic cases replace the first eight bytes and keep the length, so only the mark can
    // give them away. The cut and the longer file differ by a single byte: the size must fit
    // exactly. The source string is right in each case.
    struct { const char* szName; std::string bytes; } bad[] = {
        {"empty", ""},
        {"cut", bytes.substr(0, bytes.size() - 1)},
        {"magic", "QXFOLD01" + bytes.substr(8)},
        {"the layout without places", "QXFOLD02" + bytes.substr(8)},
        {"longer", bytes + "x"},
    };
    for (const auto& b : bad) {
        CHeadwordIndex t(kFoldDefault);
        EXPECT_EQ(t.LoadBytes(b.bytes, "10:20", 0), 0) << b.szName;
    }
    CHeadwordIndex t(kFoldDefault);
    EXPECT_EQ(t.Load(tmp.Path() / "missing", "10:20", 0), 0);
}

// Records are not walked at load: one that points past its pool, or runs
// over its end, is read as the part inside the pool. Every lookup over the
// whole index then stays inside the file's bytes (the sanitizer tree sees
// any read past them) and finds the other headwords as before.
TEST(CHeadwordIndex, RecordsOutsideTheirPoolsAreCutWhenRead)
{
    qxtest::CTempDir tmp;
    std::unique_ptr<CHeadwordIndex> p;
    CHeadwordIndex& idx = *Make(p);
    const auto file = tmp.Path() / "x.qxfold";
    ASSERT_EQ(idx.Save(file, "10:20"), 1);
    std::ifstream f(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Byte offsets inside a record: key offset 0, headword offset 4, key
    // length 8, headword length 10 (little-endian).
    const size_t nRecords = CHeadwordIndex::RecordsOffset(5);
    const size_t nLast = nRecords + CHeadwordIndex::kRecordBytes * (idx.Count() - 1);
    // The writes hit the highest byte of a field. An offset whose top byte is 0x7F is at least
    // 0x7F000000, and a length whose high byte is 0xFF is at least 0xFF00 = 65280, both far beyond
    // this small file.
    struct { const char* szName; size_t nAt; char c; } cases[] = {
        {"key offset past the key pool", nRecords + 3, char(0x7F)},
        {"headword offset past the headword pool", nRecords + 7, char(0x7F)},
        {"key running over the pool's end", nLast + 9, char(0xFF)},
        {"headword running over the pool's end", nLast + 11, char(0xFF)},
    };
    for (const auto& c : cases) {
        std::string broken = bytes;
        broken[c.nAt] = c.c;
        CHeadwordIndex t(kFoldDefault);
        ASSERT_EQ(t.LoadBytes(broken, "10:20", 1), 1) << c.szName;
        // The damage is in the first and last records. The key general lies between apple and the
        // non-ASCII keys, so it must still be found.
        EXPECT_EQ(Copy(t.Find(u"general", 0, 0)), (Words{u"general"})) << c.szName;
        CMatchPattern all;
        ASSERT_EQ(all.Compile(CMatchPattern::kGlob, u"*", kFoldDefault), 1);
        const HEADWORDS every = t.Match(all, 0, nullptr);
        // The damaged record may drop out or appear cut, so one headword fewer is allowed, but no
        // more.
        EXPECT_GE(every.size() + 1, idx.Match(all, 0, nullptr).size()) << c.szName;   // one record hurt
        for (std::u16string_view h : every)
            EXPECT_LE(h.size(), CHeadwordIndex::kMaxHeadword) << c.szName;
        EXPECT_NE(t.Suggestions(), nullptr) << c.szName;
        // The result is of no interest; the call makes the stem lookup read the damaged records
        // too.
        t.FindStem("appl", 0);
    }
}

}  // namespace
