// DslIndexTest.cpp -- CreateDSLIndex through the public class over the real
// DSL sources of the fixtures folder (copied to a temporary folder first):
// every source indexes; every headword key finds its card by exact search
// of the index; every card reads back and converts with no DSL markup left;
// a .dsl.dz gives the cards of its .dsl. A run that is killed or fails
// leaves no index that opens, and keeps an index made before.
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "formats/CDSLIndexer.h"
#include "formats/DslText.h"
#include "html/DslCardHtml.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/AsciiCase.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDslIndex = 4;

// The DSL tag names a conversion must not leave in its text.
const std::set<std::u16string> kDslTags = {
    u"b", u"i", u"u", u"c", u"p", u"m", u"s", u"t", u"ex", u"com", u"trn", u"!trs", u"*", u"'",
    u"ref", u"url", u"lang", u"sub", u"sup", u"br", u"m0", u"m1", u"m2", u"m3", u"m4", u"m5",
    u"m6", u"m7", u"m8", u"m9", u"preview", u"video",
};

// The first DSL tag left in text ("[b]", "[/m]", "[c red]"), or empty.
std::u16string RawTag(const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'[')
            continue;
        size_t j = i + 1;
        if (j < text.size() && text[j] == u'/')
            ++j;
        size_t k = j;
        while (k < text.size() && text[k] != u']' && text[k] != u' ' && k - j < 10)
            ++k;
        if (k >= text.size() || (text[k] != u']' && text[k] != u' '))
            continue;
        std::u16string name = text.substr(j, k - j);
        for (char16_t& c : name)
            c = ToLowerAscii(c);
        if (kDslTags.count(name))
            return text.substr(i, k - i + 1);
    }
    return u"";
}

struct ENTRY
{
    std::u16string headword;
    std::u16string text;
};

// Every entry of an index with its converted card; checks each key's search.
std::vector<ENTRY> CheckIndex(const fs::path& index, const std::string& what)
{
    std::vector<ENTRY> out;
    CSQLIO db;
    const std::u16string name = ToU16Path(index);
    if (db.Open(name.c_str()) != 0) {
        ADD_FAILURE() << what << ": index does not open";
        return out;
    }
    const SQL_HEADER* h = db.GetHeader();
    EXPECT_EQ(h->contenttype, kDslIndex) << what;
    CDSLSource source;
    EXPECT_EQ(source.OpenForIndex(index, h->filename), 1) << what;
    std::vector<SQL_ROW> rows;
    for (int id = 1;; ++id) {
        SQL_ROW row;
        if (db.ReadEntry(id, &row) != 0)
            break;
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << what;
    for (const SQL_ROW& row : rows) {
        ENTRY e;
        e.headword = row.headword;
        std::u16string card;
        EXPECT_EQ(source.ReadMeaning(row.meaning, card), 1) << what << ": " << Utf16ToUtf8(row.headword);
        e.text = DslToTaggedText(card, row.headword);
        EXPECT_EQ(RawTag(e.text), u"") << what << ": " << Utf16ToUtf8(row.headword) << ": "
                                        << Utf16ToUtf8(e.text);
        EXPECT_EQ(RawTag(row.headword), u"") << what;
        out.push_back(e);
    }
    // Every key of every card finds that card.
    CDSLIndexer indexer;
    fs::path src = index.parent_path() / Utf16ToUtf8(h->filename).substr(0, Utf16ToUtf8(h->filename).rfind(".dsl") + 4);
    if (!fs::exists(src))
        src += ".dz";
    EXPECT_EQ(indexer.ReadHeader(src), 0) << what;
    int nCard = 0;
    indexer.CreateIndex([&](const DSL_CARD& c) {
        ++nCard;
        for (const std::u16string& key : *c.pKeys) {
            int nTruncated = 0;
            const int n = db.Search(key.c_str(), 0, 0, &nTruncated);
            const SQL_HIT* hits = nullptr;
            int nHits = 0;
            bool bFound = false;
            if (n > 0 && db.GetHits(&hits, &nHits) == 0)
                for (int i = 0; i < nHits; ++i)
                    bFound |= hits[i].rowid == uint32_t(nCard);
            EXPECT_TRUE(bFound) << what << ": key " << Utf16ToUtf8(key);
        }
        return 1;
    });
    EXPECT_EQ(size_t(nCard), rows.size()) << what;
    return out;
}

class DslIndexTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dict.InitializeDictionary(); }
    void TearDown() override { m_dict.FinalizeDictionary(); }
    int Index(const fs::path& p, int mask = 1) { return m_dict.CreateDSLIndex(ToU16Path(p), mask, kDslIndex); }

    Quillex::Dictionary m_dict;
};

TEST_F(DslIndexTest, FixtureSourcesIndexAndShow)
{
    QX_REQUIRE_FIXTURE("dsl/set1");
    const fs::path root = qxtest::FixturePath("dsl");
    int nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.ends_with(".dsl"))
            continue;
        ++nFiles;
        // The plain source and the compressed one each in a folder of their
        // own, since both index into the same name.
        qxtest::CTempDir plainDir, dzDir;
        const fs::path plain = plainDir.CopyIn(entry.path());
        for (const auto& other : fs::directory_iterator(entry.path().parent_path()))
            if (other.path() != entry.path() && other.path().extension() == ".dsl")
                plainDir.CopyIn(other.path());   // #INCLUDEd files
        ASSERT_EQ(Index(plain, 5), 0) << name;
        int nCards = 0, nHeadwords = 0;
        EXPECT_EQ(m_dict.DSLIndexCounts(nCards, nHeadwords), 0);
        EXPECT_GT(nCards, 0);
        EXPECT_GE(nHeadwords, nCards);
        const std::vector<ENTRY> plainEntries = CheckIndex(plainDir.Path() / (name + ".ebd"), name);

        const fs::path dz = entry.path().string() + ".dz";
        if (fs::exists(dz)) {
            const fs::path copy = dzDir.CopyIn(dz);
            ASSERT_EQ(Index(copy, 5), 0) << copy;
            const std::vector<ENTRY> dzEntries = CheckIndex(dzDir.Path() / (name + ".ebd"), name + ".dz");
            ASSERT_EQ(dzEntries.size(), plainEntries.size()) << name;
            for (size_t i = 0; i < dzEntries.size(); ++i) {
                EXPECT_EQ(dzEntries[i].headword, plainEntries[i].headword) << name;
                EXPECT_EQ(dzEntries[i].text, plainEntries[i].text) << name;
            }
        }
    }
    EXPECT_GT(nFiles, 10);
}

TEST_F(DslIndexTest, IncludedCardsShow)
{
    QX_REQUIRE_FIXTURE("dsl/set2/006-include/main.dsl");
    qxtest::CTempDir dir;
    const fs::path folder = dir.CopyIn(qxtest::FixturePath("dsl/set2/006-include"));
    ASSERT_EQ(Index(folder / "main.dsl"), 0);
    const std::vector<ENTRY> entries = CheckIndex(folder / "main.dsl.ebd", "include");
    std::set<std::string> heads;
    for (const ENTRY& e : entries) {
        heads.insert(Utf16ToUtf8(e.headword));
        EXPECT_NE(Utf16ToUtf8(e.text).find("Test paragraph " + Utf16ToUtf8(e.headword).substr(5)), std::string::npos);
    }
    EXPECT_EQ(heads, (std::set<std::string>{"test 1", "test 2", "test 3", "test 4", "test 5", "test 6"}));
}

TEST_F(DslIndexTest, RejectedCalls)
{
    qxtest::CTempDir dir;
    const fs::path src = dir.Path() / "a.dsl";
    ASSERT_TRUE(qxtest::WriteFileBytes(src, {'c', 'a', 't', '\n', '\t', 'x', '\n'}));
    EXPECT_EQ(m_dict.CreateDSLIndex(ToU16Path(src), 1, 3), -1);
    EXPECT_FALSE(fs::exists(dir.Path() / "a.dsl.ebd"));
    EXPECT_EQ(Index(dir.Path() / "missing.dsl"), -1);
    EXPECT_EQ(m_dict.CreateDSLIndex(u"", 1, kDslIndex), -1);
    EXPECT_EQ(Index(src), 0);
    EXPECT_TRUE(fs::exists(dir.Path() / "a.dsl.ebd"));
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().extension() != ".part", true) << e.path();
}

// A source big enough that indexing takes a while.
fs::path WriteBigSource(const fs::path& folder, int nCards)
{
    std::string s = "#NAME \"Big\"\n\n";
    for (int i = 0; i < nCards; ++i)
        s += "word" + std::to_string(i) + "\n\t[m1][b]card[/b] " + std::to_string(i) + "[/m]\n";
    const fs::path p = folder / "big.dsl";
    qxtest::WriteFileBytes(p, std::vector<uint8_t>(s.begin(), s.end()));
    return p;
}

// Opens the index as a user dictionary and counts its entries; -1 when it
// does not open.
int CountEntries(const fs::path& index)
{
    CSQLIO db;
    const std::u16string name = ToU16Path(index);
    if (!fs::exists(index) || db.Open(name.c_str()) != 0)
        return -1;
    int n = 0;
    SQL_ROW row;
    while (db.ReadEntry(n + 1, &row) == 0)
        ++n;
    return n;
}

TEST_F(DslIndexTest, KilledRunLeavesNoIndexAndKeepsTheOldOne)
{
    qxtest::CTempDir dir;
    // A first, small index of the same name.
    const fs::path small = WriteBigSource(dir.Path(), 10);
    ASSERT_EQ(Index(small), 0);
    const fs::path index = dir.Path() / "big.dsl.ebd";
    ASSERT_EQ(CountEntries(index), 10);
    const fs::path big = WriteBigSource(dir.Path(), 400000);

    for (int nSignal : {SIGKILL, SIGABRT}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Quillex::Dictionary d;
            d.InitializeDictionary();
            d.CreateDSLIndex(ToU16Path(big), 1, kDslIndex);
            _exit(0);
        }
        // Wait until the child is writing its temporary index, then stop it.
        bool bSeen = false;
        for (int i = 0; i < 2000 && !bSeen; ++i) {
            for (const auto& e : fs::directory_iterator(dir.Path()))
                bSeen |= e.path().extension() == ".part";
            if (!bSeen)
                usleep(1000);
        }
        usleep(50000);
        kill(pid, nSignal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was stopped";
        EXPECT_EQ(CountEntries(index), 10) << nSignal;
    }
    // A full run replaces the old index and removes what the killed runs
    // left behind.
    ASSERT_EQ(Index(big), 0);
    EXPECT_EQ(CountEntries(index), 400000);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_TRUE(e.path().extension() != ".part" && !e.path().string().ends_with("-journal")) << e.path();
}

}  // namespace

// A "~" of a card stands for the headword in the entry a search opens, as
// it does in the converted card; the deepest indents keep their levels.
TEST(DslEntryTest, TildeShowsTheHeadwordAndDeepIndentsKeepTheirLevels)
{
    qxtest::CTempDir dir;
    const std::string dsl = "#NAME \"t\"\n#INDEX_LANGUAGE \"English\"\n#CONTENTS_LANGUAGE \"English\"\n\n"
                            "walk\n\t[m1]to ~ fast[/m]\n\t[m6]six[/m]\n\t[m9]nine[/m]\n";
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "t.dsl", std::vector<uint8_t>(dsl.begin(), dsl.end())));
    Quillex::Dictionary d;
    d.InitializeDictionary();
    ASSERT_EQ(d.CreateDSLIndex(ToU16Path(dir.Path() / "t.dsl"), 1, kDslIndex), 0);
    d.SetDataPath(ToU16Path(dir.Path() / "data"));
    d.SelectGroup(u"TAVOLET.grp", false);
    ASSERT_EQ(d.AddCatalog(ToU16Path(dir.Path() / "t.dsl.ebd")), 1);
    d.SetHighlight(0);
    d.SelectSearchMethod(2);
    ASSERT_EQ(d.SearchWord(u"walk"), 1);
    ASSERT_EQ(d.SelectItem(0), 0);
    const std::string html = Utf16ToUtf8(d.GetText());
    EXPECT_NE(html.find("to walk fast"), std::string::npos) << html;
    EXPECT_EQ(html.find('~'), std::string::npos) << html;
    const size_t nSix = html.find("six"), nNine = html.find("nine");
    ASSERT_NE(nSix, std::string::npos);
    ASSERT_NE(nNine, std::string::npos);
    EXPECT_NE(html.rfind("class=\"i7\"", nSix), std::string::npos) << html;
    EXPECT_NE(html.rfind("class=\"i10\"", nNine), std::string::npos) << html;
    d.FinalizeDictionary();
}
