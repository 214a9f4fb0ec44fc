// SuggestIndexFileTest.cpp -- the "did you mean" index written and mapped
// back: the same suggestions as the index built, files that must not be
// taken, damaged records kept in bounds, and the headword index reading the
// file instead of building one.
#include "match/CSuggestIndex.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/CHeadwordIndex.h"
#include "match/MatchFold.h"
#include "support/Fixtures.h"

namespace {

const char16_t* const kWords[] = {u"receive", u"relieve", u"receive", u"recipe", u"apple", u"apply",
                                  u"Übung", u"cat", u"cart", u"international", u"internationalization"};
const char16_t* const kTypos[] = {u"recieve", u"receve", u"aple", u"ubung", u"ÜBUNK", u"cst", u"internatonal",
                                  u"zzzzzz"};

void Fill(CSuggestIndex& index)
{
    for (const char16_t* w : kWords)
        index.Add(w);
    index.Finish();
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Describe(const std::vector<SUGGESTION>& list)
{
    std::string s;
    for (const SUGGESTION& x : list) {
        for (char16_t c : x.word)
            s += c < 0x80 ? char(c) : '?';
        s += "/" + std::to_string(x.nDistance) + "/" + std::to_string(x.nCount) + " ";
    }
    return s;
}

void Put32(std::string& bytes, size_t at, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((n >> (8 * i)) & 0xFF);
}

TEST(SuggestIndexFile, MappedBackGivesTheSameSuggestions)
{
    qxtest::CTempDir tmp;
    CSuggestIndex built(kFoldDefault);
    Fill(built);
    const auto file = tmp.Path() / "x.qxsugg";
    ASSERT_EQ(built.Save(file, "10:20"), 1);
    CSuggestIndex back(kFoldDefault);
    ASSERT_EQ(back.Load(file, "10:20"), 1);
    EXPECT_EQ(back.WordCount(), built.WordCount());
    for (const char16_t* q : kTypos)
        EXPECT_EQ(Describe(back.Suggest(q)), Describe(built.Suggest(q))) << Describe(built.Suggest(q));
    EXPECT_EQ(back.Suggest(u"recieve").front().word, u"receive");
    EXPECT_EQ(back.Suggest(u"recieve").front().nCount, 2u);
    // A mapped index is not written again (it has no pools of its own).
    EXPECT_EQ(back.Save(tmp.Path() / "y.qxsugg", "10:20"), 0);
}

TEST(SuggestIndexFile, FilesNotTaken)
{
    qxtest::CTempDir tmp;
    CSuggestIndex built(kFoldDefault);
    Fill(built);
    const auto file = tmp.Path() / "x.qxsugg";
    ASSERT_EQ(built.Save(file, "10:20"), 1);
    const std::string bytes = ReadAll(file);
    std::string shift = bytes;
    Put32(shift, 28, 23);    // the hash shift, after the stamp padded to 24
    struct { const char* szName; std::string bytes; int nFold; const char* szStamp; } bad[] = {
        {"other folding levels", bytes, kFoldCase, "10:20"},
        {"the source changed", bytes, kFoldDefault, "10:21"},
        {"empty", "", kFoldDefault, "10:20"},
        {"cut", bytes.substr(0, bytes.size() - 1), kFoldDefault, "10:20"},
        {"longer", bytes + "x", kFoldDefault, "10:20"},
        {"magic", "QXSUGG00" + bytes.substr(8), kFoldDefault, "10:20"},
        {"a shift the bucket count does not follow", shift, kFoldDefault, "10:20"},
        {"the folded index's file", "QXFOLD02" + bytes.substr(8), kFoldDefault, "10:20"},
    };
    for (const auto& b : bad) {
        CSuggestIndex t(b.nFold);
        EXPECT_EQ(t.LoadBytes(b.bytes, b.szStamp), 0) << b.szName;
        EXPECT_TRUE(t.Suggest(u"recieve").empty()) << b.szName;
    }
    CSuggestIndex t(kFoldDefault);
    EXPECT_EQ(t.Load(tmp.Path() / "missing", "10:20"), 0);
}

// Records and bucket starts are not walked at load: each is kept inside the
// file when read, so every query stays within the file's bytes (the
// sanitizer tree sees any read past them).
TEST(SuggestIndexFile, DamagedRecordsStayInBounds)
{
    qxtest::CTempDir tmp;
    CSuggestIndex built(kFoldDefault);
    Fill(built);
    const auto file = tmp.Path() / "x.qxsugg";
    ASSERT_EQ(built.Save(file, "10:20"), 1);
    const std::string bytes = ReadAll(file);
    constexpr size_t kWordsAt = 48;    // 16 + stamp padded to 8, then 24 bytes of counts
    const size_t nWords = built.WordCount();
    const size_t nStartsAt = kWordsAt + 16 * nWords;
    const size_t nLast = kWordsAt + 16 * (nWords - 1);
    uint32_t nBuckets = 0;
    std::memcpy(&nBuckets, bytes.data() + 32, 4);
    struct { const char* szName; size_t nAt; uint32_t n; } cases[] = {
        {"folded offset past its pool", kWordsAt, 0x7FFFFFFF},
        {"shown offset past its pool", kWordsAt + 4, 0x7FFFFFFF},
        {"folded word running over the pool's end", nLast + 8, 0xFFFF},
        {"shown word running over the pool's end", nLast + 10, 0xFFFF},
        {"a bucket ending past the entries", nStartsAt + 4 * (nBuckets - 1), 0xFFFFFFFF},
        {"every bucket ending past the entries", nStartsAt + 4, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        std::string broken = bytes;
        Put32(broken, c.nAt, c.n);
        CSuggestIndex t(kFoldDefault);
        ASSERT_EQ(t.LoadBytes(broken, "10:20"), 1) << c.szName;
        for (const char16_t* q : kTypos)
            t.Suggest(q);
    }
    // Ids past the words are skipped: every entry made one.
    std::string ids = bytes;
    const size_t nIdsAt = nStartsAt + 4 * size_t(nBuckets);
    for (size_t at = nIdsAt; at + 4 <= ids.size() && at < nIdsAt + 4 * 64; at += 4)
        Put32(ids, at, 0xFFFFFFF0);
    CSuggestIndex t(kFoldDefault);
    ASSERT_EQ(t.LoadBytes(ids, "10:20"), 1);
    for (const char16_t* q : kTypos)
        t.Suggest(q);
}

// The headword index maps the suggestion file it is pointed at rather than
// building one (the file's words, not its own, are suggested), and builds
// and writes one when the file there is stale.
TEST(SuggestIndexFile, HeadwordIndexReadsTheFileOrWritesIt)
{
    qxtest::CTempDir tmp;
    const auto file = tmp.Path() / "x.qxsugg";
    CSuggestIndex other(kFoldDefault);
    other.Add(u"elsewhere");
    other.Finish();
    ASSERT_EQ(other.Save(file, "1:1"), 1);
    int nWrites = 0;
    auto make = [&](const std::string& stamp) {
        auto p = std::make_unique<CHeadwordIndex>(kFoldDefault);
        for (const char16_t* w : kWords)
            p->Add(w);
        p->Finish(0);
        p->SetSuggestionFiles({tmp.Path() / "missing", file}, [&] { ++nWrites; return file; }, stamp);
        return p;
    };
    auto fromFile = make("1:1");
    ASSERT_NE(fromFile->Suggestions(), nullptr);
    EXPECT_EQ(fromFile->Suggestions()->Suggest(u"elsewher").front().word, u"elsewhere");
    EXPECT_TRUE(fromFile->Suggestions()->Suggest(u"recieve").empty());
    EXPECT_EQ(nWrites, 0);

    auto rebuilt = make("2:2");
    ASSERT_NE(rebuilt->Suggestions(), nullptr);
    EXPECT_EQ(rebuilt->Suggestions()->Suggest(u"recieve").front().word, u"receive");
    EXPECT_EQ(nWrites, 1);
    auto again = make("2:2");
    EXPECT_EQ(again->Suggestions()->Suggest(u"recieve").front().word, u"receive");
    EXPECT_EQ(nWrites, 1) << "the file written was read back";
}

}  // namespace
