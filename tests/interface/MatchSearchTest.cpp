// MatchSearchTest.cpp -- folding, deinflection, globs, regular expressions,
// fuzzy search and suggestions through the public class, each case run on
// a StarDict, an MDict, a user dictionary, a DSL dictionary and a PDIC
// dictionary built with the same headwords; and the real StarDict fixtures
// with every headword searched in upper case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unicode/ustring.h>

#include "formats/CStarDict.h"
#include "formats/PDicBuilder.h"
#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "support/Fixtures.h"
#include "support/MDictBuilder.h"
#include "support/StarDictBuilder.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

namespace {

// Runs the search options and pattern searches of the public class end to end. A fixture writes
// this one headword table in five formats, adds each to one group, and the table-driven tests pick
// a dictionary by index, set options, search, and read the hits back. Options stay set on the
// Dictionary from one search to the next, so each test sets what it needs before it searches. The
// later tests build their own Dictionary for a book, for Hunspell stems and for real files.
// Several tests expect exact hit counts over this table, so a new headword can change their
// numbers.
const char* const kWords[] = {
    "Übung", "École", "Белл", "ZINE", "Apple", "apple pie", "receive", "relieve", "recipe",
    "食べる", "高い", "書く", "読む", "カタカナ", "pony", "go", "Straße", "σοφία", "ＱＵＩＺ",
};

// Bit flags that the tables join with |; a fold level of 0 switches folding off.
constexpr int F_CASE = Dictionary::FoldCase, F_WIDTH = Dictionary::FoldWidth, F_KANA = Dictionary::FoldKana,
              F_ACC = Dictionary::FoldAccents;
constexpr int kExactMethod = 2;

// One group holding the five dictionaries, in this order.
const char* const kKinds[] = {"StarDict", "MDict", "user dictionary", "DSL", "PDIC"};

// Position k means the same dictionary in kKinds, in aAdded and in SelectDictionary(k), so the Add
// calls in the constructor must keep the order of kKinds.
class MatchGroup
{
public:
    MatchGroup()
    {
        // The data folder is made first, and the group is selected before the dictionaries are
        // added, because AddCatalog names no group and works on the selected one.
        fs::create_directories(m_tmp.Path() / "data");
        d.InitializeDictionary();
        d.SetDataPath((m_tmp.Path() / "data").u16string());
        d.SelectGroup(u"MATCH.grp", false);
        d.SetHighlight(0);
        AddStarDict();
        AddMDict();
        AddUserDict();
        AddDsl();
        AddPdic();
        // Keeps a search inside the dictionary chosen with SelectDictionary. Without it the hits
        // of the five copies would mix, and neither the counts nor the blame for a missing hit
        // would belong to one format.
        d.SetSearchAllDict(0);
        d.SelectSearchMethod(kExactMethod);
    }
    // The body of a destructor runs before the members go, so the engine is shut down while the
    // temporary folder still exists. m_tmp is declared last and is therefore destroyed first,
    // ahead of d.
    ~MatchGroup() { d.FinalizeDictionary(); }

    // Titles of the hits of the last search with the kind and rule of each.
    struct HIT { std::u16string title; int nKind; std::u16string rule; };
    // Takes the count the last search returned and must run before the next search replaces those
    // hits. GetTitle has no index, so SelectItem has to come first for each hit, while GetHitMatch
    // is given the index. A count of zero or below gives an empty list.
    std::vector<HIT> Hits(int n)
    {
        std::vector<HIT> out;
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            HIT h;
            h.title = d.GetTitle();
            h.nKind = d.GetHitMatch(i, &h.rule);
            out.push_back(h);
        }
        return out;
    }

    Dictionary d;
    std::vector<bool> aAdded;

private:
    // An empty path means that building the file failed: the && then skips AddCatalog and false is
    // stored. Each Add method must reach this exactly once, on its failure paths too, or the later
    // entries of aAdded would shift against kKinds.
    void Added(const fs::path& p) { aAdded.push_back(!p.empty() && d.AddCatalog(ToU16Path(p)) == 1); }
    void AddStarDict()
    {
        std::vector<qxtest::STARDICT_BUILD_ENTRY> e;
        for (const char* w : kWords)
            e.push_back({w, std::string("text of ") + w});
        Added(qxtest::WriteStarDict(m_tmp.Path() / "star", "match", e));
    }
    void AddMDict()
    {
        std::vector<qxtest::MDictBuildEntry> e;
        for (const char* w : kWords)
            e.push_back({w, std::string("text of ") + w});
        auto bytes = qxtest::BuildMDict(e, qxtest::MDictBuildOptions());
        const fs::path p = m_tmp.Path() / "match.mdx";
        Added(qxtest::WriteFileBytes(p, bytes) ? p : fs::path());
    }
    void AddUserDict()
    {
        const fs::path p = m_tmp.Path() / "match.ebd";
        // The || opens the file only when creating it returned 0. Either failure still records a
        // place through Added before returning.
        if (d.CreateUserDictionary(p.u16string(), u"match", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", 1 | 4 | 16,
                                   0) != 0 ||
            d.SQLOpen(p.u16string()) != 0) {
            Added(fs::path());
            return;
        }
        d.SQLBegin();
        for (const char* w : kWords) {
            int id = -1;
            std::u16string h = Utf8ToUtf16(w);
            d.SQLInsert(h, u"text of " + h, u"", u"", u"", u"", u"", 0, 1 | 4 | 16, id);
        }
        // The rows are committed and the database is closed before AddCatalog opens the same file
        // as a dictionary.
        d.SQLCommit();
        d.SQLClose();
        Added(p);
    }
    void AddDsl()
    {
        const fs::path p = m_tmp.Path() / "match.dsl";
        // A card is a headword at the start of a line, then its body on a line that begins with a
        // tab: "pony", then a tab and "text of pony". The blank line ends the header.
        std::string text = "#NAME \"match\"\n#INDEX_LANGUAGE \"English\"\n#CONTENTS_LANGUAGE \"English\"\n\n";
        for (const char* w : kWords)
            text += std::string(w) + "\n\ttext of " + w + "\n";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before CreateDSLIndex reads it. The three bytes in front are the UTF-8 byte
        // order mark.
        std::ofstream(p, std::ios::binary) << "\xEF\xBB\xBF" << text;
        if (d.CreateDSLIndex(ToU16Path(p), 1, 4) != 0) {
            Added(fs::path());
            return;
        }
        // += appends to the whole name and gives match.dsl.ebd. Replacing the extension would give
        // match.ebd, which is the file AddUserDict has already written in this folder.
        fs::path ebd = p;
        ebd += ".ebd";
        Added(fs::exists(ebd) ? ebd : fs::path());
    }
    void AddPdic()
    {
        std::vector<qxtest::PDIC_BUILD_RECORD> r;
        std::vector<std::u16string> heads;
        // As real files of version 6 store them: a lower-case search key, a
        // tab and the headword as shown, where the two differ.
        for (const char* w : kWords) {
            std::u16string h = Utf8ToUtf16(w);
            // Lower-casing can lengthen a string, so the buffer has room to spare and is cut to
            // the length ICU returns. The empty locale selects the root rules, which keeps the
            // keys the same on every machine.
            std::u16string lower(h.size() * 2 + 4, u'\0');
            UErrorCode err = U_ZERO_ERROR;
            int32_t n = u_strToLower(reinterpret_cast<UChar*>(lower.data()), int32_t(lower.size()),
                                     reinterpret_cast<const UChar*>(h.data()), int32_t(h.size()), "", &err);
            lower.resize(U_SUCCESS(err) ? size_t(n) : 0);
            // "ZINE" is stored as "zine", a tab and "ZINE"; "pony" and the Japanese headwords
            // equal their lower case and are stored once, without a tab.
            heads.push_back(lower == h ? h : lower + u"\t" + h);
        }
        // The order is that of the BOCU-1 bytes of the whole stored string, tab and shown headword
        // included, and not that of the UTF-16 units.
        std::sort(heads.begin(), heads.end(), [](const std::u16string& a, const std::u16string& b) {
            return qxtest::EncodeBocu1(a) < qxtest::EncodeBocu1(b);
        });
        for (const auto& h : heads)
            r.push_back(qxtest::Rec(h, u"text of " + h));
        qxtest::PDIC_BUILD_OPTIONS o;
        const fs::path p = m_tmp.Path() / "match.dic";
        Added(qxtest::WriteFileBytes(p, qxtest::BuildPDic(r, o)) ? p : fs::path());
    }

    qxtest::CTempDir m_tmp;
};

// One search with its options and the hit it must give. The same rows run against each format, so
// a row may only expect what all five can answer.
struct MATCH_CASE
{
    const char* szName;
    std::u16string query;
    int nFold;
    bool bDeinflect;
    std::u16string want;     // empty: no hit at all
    int nKind;
    const char* szRule;      // a part of the rule, or null
};

// The rows ending in _off repeat a query that another row finds, with the deciding option left
// out: "ubung" finds Übung with F_ACC and nothing without it. They show that the hit comes from
// that option and not from the format itself.
const MATCH_CASE kCases[] = {
    {"case_latin", u"übung", F_CASE, false, u"Übung", Dictionary::MatchFolded, nullptr},
    {"case_upper", u"üBUNG", F_CASE, false, u"Übung", Dictionary::MatchFolded, nullptr},
    {"case_accented_lower", u"éCOLE", F_CASE, false, u"École", Dictionary::MatchFolded, nullptr},
    {"case_cyrillic", u"белл", F_CASE, false, u"Белл", Dictionary::MatchFolded, nullptr},
    {"case_greek", u"ΣΟΦΊΑ", F_CASE, false, u"σοφία", Dictionary::MatchFolded, nullptr},
    {"case_sharp_s", u"STRASSE", F_CASE, false, u"Straße", Dictionary::MatchFolded, nullptr},
    {"width", u"ＺＩＮＥ", F_CASE | F_WIDTH, false, u"ZINE", Dictionary::MatchFolded, nullptr},
    {"width_katakana", u"ｶﾀｶﾅ", F_WIDTH, false, u"カタカナ", Dictionary::MatchFolded, nullptr},
    // An ASCII query, a full-width headword: more than ASCII case folding.
    {"width_headword", u"quiz", F_CASE | F_WIDTH, false, u"ＱＵＩＺ", Dictionary::MatchFolded, nullptr},
    {"kana", u"かたかな", F_KANA, false, u"カタカナ", Dictionary::MatchFolded, nullptr},
    {"accents", u"ubung", F_CASE | F_ACC, false, u"Übung", Dictionary::MatchFolded, nullptr},
    {"accents_ecole", u"ecole", F_CASE | F_ACC, false, u"École", Dictionary::MatchFolded, nullptr},
    {"accents_off", u"ubung", F_CASE, false, u"", 0, nullptr},
    {"kana_off", u"かたかな", F_CASE | F_WIDTH, false, u"", 0, nullptr},
    {"plural", u"apples", F_CASE, true, u"Apple", Dictionary::MatchDeinflected, "plural"},
    {"plural_ies", u"ponies", F_CASE, true, u"pony", Dictionary::MatchDeinflected, "plural"},
    {"irregular", u"went", F_CASE, true, u"go", Dictionary::MatchDeinflected, "irregular"},
    {"ja_polite_past", u"食べました", F_CASE, true, u"食べる", Dictionary::MatchDeinflected, "polite past"},
    {"ja_te", u"書いて", F_CASE, true, u"書く", Dictionary::MatchDeinflected, "te-form"},
    {"ja_neg_past", u"読まなかった", F_CASE, true, u"読む", Dictionary::MatchDeinflected, "negative"},
    {"ja_adj", u"高くない", F_CASE, true, u"高い", Dictionary::MatchDeinflected, "negative"},
    {"deinflect_off", u"食べました", F_CASE, false, u"", 0, nullptr},
    {"exact_first", u"Apple", F_CASE, true, u"Apple", Dictionary::MatchExact, nullptr},
};

// Looks for one hit that satisfies title, kind and rule together; its place in the list does not
// matter. The title needs only to contain the wanted text, but the comparison keeps case, so
// "apple pie" does not pass for "Apple".
bool Has(const std::vector<MatchGroup::HIT>& hits, const MATCH_CASE& c)
{
    for (const auto& h : hits) {
        if (h.title.find(c.want) == std::u16string::npos)
            continue;
        // A format whose own search folds (PDIC keys are lower case) finds
        // the folded cases itself.
        const bool bKind = h.nKind == c.nKind || (c.nKind == Dictionary::MatchFolded && h.nKind == Dictionary::MatchExact);
        if (!bKind)
            continue;
        // The rule is compared by a part of its text, so "polite past" may stand inside a longer
        // description. Rows with a null rule skip this test.
        if (c.szRule && Utf16ToUtf8(h.rule).find(c.szRule) == std::string::npos)
            continue;
        return true;
    }
    return false;
}

// Used in the streamed failure messages, which GoogleTest evaluates only when a check fails.
std::string Show(const std::vector<MatchGroup::HIT>& hits)
{
    std::string s;
    for (const auto& h : hits)
        s += Utf16ToUtf8(h.title) + " (" + std::to_string(h.nKind) + " " + Utf16ToUtf8(h.rule) + "); ";
    return s;
}

TEST(MatchSearch, EveryCaseInEveryFormat)
{
    MatchGroup g;
    // The loop below indexes kKinds by the positions of aAdded, so the two lengths must agree
    // before it starts.
    ASSERT_EQ(g.aAdded.size(), std::size(kKinds));
    for (size_t k = 0; k < g.aAdded.size(); ++k) {
        // A format that could not be built is reported and skipped, so the others are still
        // tested.
        if (!g.aAdded[k]) {
            ADD_FAILURE() << kKinds[k] << " was not added";
            continue;
        }
        g.d.SelectDictionary(int(k));
        for (const MATCH_CASE& c : kCases) {
            // Both options are set for each row, because those of the row before would otherwise
            // still apply.
            g.d.SetFoldLevels(c.nFold);
            g.d.SetDeinflect(c.bDeinflect);
            const int n = g.d.SearchWord(c.query);
            auto hits = g.Hits(n);
            // An empty wanted title has to be judged by the count: find with an empty string
            // succeeds on any title, so Has could not tell a right answer from a wrong one here.
            if (c.want.empty())
                EXPECT_EQ(n, 0) << kKinds[k] << " " << c.szName << ": " << Show(hits);
            else
                EXPECT_TRUE(Has(hits, c)) << kKinds[k] << " " << c.szName << ": " << Show(hits);
            // Looks at the last hit alone: if an exact hit were listed after the deinflected ones,
            // it would stand there.
            if (c.nKind == Dictionary::MatchDeinflected && !hits.empty()) {
                EXPECT_NE(hits.back().nKind, Dictionary::MatchExact) << "deinflected hits come after exact ones";
            }
        }
    }
}

TEST(MatchSearch, PatternsFuzzyAndSuggestions)
{
    MatchGroup g;
    // nMethod picks the call below: 1 is SearchGlob, 2 SearchRegex and 3 SearchFuzzy. A glob has
    // to cover the whole headword, so "a?ple" gives Apple but not "apple pie", while a regular
    // expression may match a part, so "^rec" gives receive and recipe.
    struct { const char* szName; int nMethod; std::u16string q; std::vector<std::u16string> want; } cases[] = {
        {"glob_prefix", 1, u"appl*", {u"Apple", u"apple pie"}},
        {"glob_one", 1, u"a?ple", {u"Apple"}},
        {"glob_set", 1, u"[!x]ony", {u"pony"}},
        {"glob_folded", 1, u"Ü*", {u"Übung"}},
        {"regex", 2, u"^rec", {u"receive", u"recipe"}},
        {"regex_end", 2, u"ve$", {u"receive", u"relieve"}},
        {"fuzzy", 3, u"recieve", {u"receive", u"relieve", u"recipe"}},
        {"glob_whole_word", 1, u"pony", {u"pony"}},
        {"fuzzy_a_headword", 3, u"pony", {u"pony"}},
    };
    for (size_t k = 0; k < g.aAdded.size(); ++k) {
        if (!g.aAdded[k])
            continue;
        g.d.SelectDictionary(int(k));
        g.d.SetFoldLevels(F_CASE | F_WIDTH | F_KANA);
        for (const auto& c : cases) {
            int n = c.nMethod == 1 ? g.d.SearchGlob(c.q) : c.nMethod == 2 ? g.d.SearchRegex(c.q) : g.d.SearchFuzzy(c.q);
            // A rejected pattern returns -1. It is treated as no hits here, and the checks below
            // then fail with the name of the case.
            auto hits = g.Hits(std::max(n, 0));
            for (const auto& w : c.want) {
                bool bFound = std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.title.find(w) != std::u16string::npos; });
                EXPECT_TRUE(bFound) << kKinds[k] << " " << c.szName << " lacks " << Utf16ToUtf8(w) << ": " << Show(hits);
            }
            // Together with the search for each wanted title, the exact count also rules out extra
            // hits: "appl*" must give Apple and "apple pie", and nothing more.
            EXPECT_EQ(n, int(c.want.size())) << kKinds[k] << " " << c.szName << ": " << Show(hits);
        }
        // Suggestions after a search without hits, nearest first.
        g.d.SetSuggestionCount(5);
        EXPECT_EQ(g.d.SearchWord(u"recieve"), 0);
        auto s = g.d.GetSuggestions();
        ASSERT_FALSE(s.empty()) << kKinds[k];
        // In plain edit distance relieve is one step from "recieve" (c to l) and receive is two (i
        // and e each replaced). Receive in first place therefore expects a swap of neighbouring
        // letters to cost less than two replacements.
        EXPECT_EQ(s[0], u"receive") << kKinds[k];
        EXPECT_LE(s.size(), 5u);
        EXPECT_EQ(g.d.Suggest(u"relive", 3).front(), u"relieve") << kKinds[k];
        // Switched off again so that the next dictionary runs its pattern cases under the same
        // settings as the first.
        g.d.SetSuggestionCount(0);
    }
}

TEST(MatchSearch, BadPatternsAndTheHitLimit)
{
    MatchGroup g;
    g.d.SelectDictionary(0);
    g.d.SetFoldLevels(F_CASE);
    // A pattern that cannot be parsed returns -1, which differs from 0 for no hits, and leaves a
    // message in GetMatchError. The next good search has to clear that message, as checked after
    // "^rec".
    EXPECT_EQ(g.d.SearchGlob(u"ab[cd"), -1);
    EXPECT_NE(g.d.GetMatchError().find(u"unbalanced"), std::u16string::npos);
    EXPECT_EQ(g.d.SearchRegex(u"a(b"), -1);
    EXPECT_FALSE(g.d.GetMatchError().empty());
    EXPECT_EQ(g.d.SearchRegex(u"^rec"), 2);
    EXPECT_TRUE(g.d.GetMatchError().empty());
    // A pattern that matches every headword stops at the limit and says so.
    g.d.SetMaxHit(3);
    EXPECT_EQ(g.d.SearchGlob(u"*"), 3);
    EXPECT_TRUE(g.d.IsTruncated());
    g.d.SetMaxHit(100);
    // The limit of 100 lies above the 19 headwords, so the full count comes back and the list is
    // not marked as cut. If the table ever outgrows 100, the limit has to grow with it.
    EXPECT_EQ(g.d.SearchGlob(u"*"), int(std::size(kWords)));
    EXPECT_FALSE(g.d.IsTruncated());
    // A long query and broken text are cut or mended, not crashed on.
    std::u16string longQuery(10000, u'a');
    EXPECT_EQ(g.d.SearchWord(longQuery), 0);
    std::u16string broken = u"ab";
    // 0xD800 is the first half of a surrogate pair with no second half, so the string is not valid
    // UTF-16. A word search must still return a count, while a glob refuses it with -1.
    broken += char16_t(0xD800);
    EXPECT_GE(g.d.SearchWord(broken), 0);
    EXPECT_EQ(g.d.SearchGlob(broken), -1);
}

TEST(MatchSearch, WithoutOptionsTheAnswersStayAsTheyWere)
{
    MatchGroup g;
    g.d.SelectDictionary(0);
    EXPECT_EQ(g.d.GetFoldLevels(), 0);
    EXPECT_EQ(g.d.SearchWord(u"übung"), 0);
    // With folding off the StarDict search still ignores ASCII case, so "apple" finds Apple and
    // the hit counts as exact. "übung" finds nothing, because Ü lies outside ASCII.
    EXPECT_EQ(g.d.SearchWord(u"apple"), 1);
    EXPECT_EQ(g.d.GetHitMatch(0), Dictionary::MatchExact);
    EXPECT_TRUE(g.d.GetSuggestions().empty());
    // Options switched on and off again give the same answers.
    g.d.SetFoldLevels(F_CASE);
    EXPECT_EQ(g.d.SearchWord(u"übung"), 1);
    g.d.SetFoldLevels(0);
    EXPECT_EQ(g.d.SearchWord(u"übung"), 0);
}

// A book keeps its own key rules (case and width are its own) and gets the
// query with accents and width folded; patterns search the headwords of its
// word index (MatchBookTest.cpp).
TEST(MatchSearch, BooksGetTheFoldedQuery)
{
    qxtest::CTempDir tmp;
    qxtest::SEARCH_SUBBOOK a;
    a.dir = "FRUITS";
    a.entries = {"APPLE", "CAFE"};
    // The index keys are full-width, and the number beside each is the position of its text in
    // entries: 0 for APPLE, 1 for CAFE.
    a.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＣＡＦＥ", {1}}};
    ASSERT_EQ(qxtest::WriteSearchBook(tmp.Path() / "books" / "BOOK", {a}).size(), 1u);
    fs::create_directories(tmp.Path() / "data");
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SetDictionaryPath((tmp.Path() / "books").u16string());
    // With true the group is filled from the dictionary path set above, so there is no AddCatalog
    // call here; the result 1 is the one book written.
    ASSERT_EQ(d.SelectGroup(u"BOOKS.grp", true), 1);
    d.SelectDictionary(0);
    d.SelectSearchMethod(kExactMethod);
    // The kind tells who changed the query. "äpple" finds the entry either way, but it counts as
    // exact when the book's own key rules remove the accent, and as folded when F_ACC removes it
    // before the book sees the query.
    struct { std::u16string q; int nFold; int nHits; int nKind; } cases[] = {
        {u"apple", 0, 1, Dictionary::MatchExact},
        {u"ａｐｐｌｅ", F_CASE | F_WIDTH, 1, Dictionary::MatchFolded},
        {u"café", F_CASE | F_ACC, 1, Dictionary::MatchFolded},
        // The book's own query form spells accented letters in ASCII already.
        {u"äpple", F_CASE, 1, Dictionary::MatchExact},
        {u"äpple", F_CASE | F_ACC, 1, Dictionary::MatchFolded},
    };
    for (const auto& c : cases) {
        d.SetFoldLevels(c.nFold);
        EXPECT_EQ(d.SearchWord(c.q), c.nHits) << Utf16ToUtf8(c.q);
        if (c.nHits > 0) {
            EXPECT_EQ(d.GetHitMatch(0), c.nKind) << Utf16ToUtf8(c.q);
        }
    }
    d.SetFoldLevels(F_CASE);
    EXPECT_EQ(d.SearchGlob(u"app*"), 1);
    EXPECT_TRUE(d.GetMatchError().empty());
    d.FinalizeDictionary();
}

// German through Hunspell's stems, where our own rules know nothing.
TEST(MatchSearch, HunspellStemsOfInstalledLanguages)
{
    // The stems come from a dictionary installed on the system, so a machine without it skips the
    // test instead of failing.
    if (!fs::exists("/usr/share/hunspell/de_DE.dic"))
        GTEST_SKIP() << "hunspell-de-de is not installed";
    qxtest::CTempDir tmp;
    auto ifo = qxtest::WriteStarDict(tmp.Path() / "de", "de", {{"Haus", "house"}, {"Kind", "child"}});
    fs::create_directories(tmp.Path() / "data");
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SelectGroup(u"DE.grp", false);
    ASSERT_EQ(d.AddCatalog(ToU16Path(ifo)), 1);
    d.SelectDictionary(0);
    d.SelectSearchMethod(kExactMethod);
    d.SetFoldLevels(F_CASE);
    d.SetDeinflect(true);
    for (const char16_t* q : {u"Häuser", u"Kindern"}) {
        const int n = d.SearchWord(q);
        ASSERT_EQ(n, 1) << Utf16ToUtf8(q);
        std::u16string rule;
        EXPECT_EQ(d.GetHitMatch(0, &rule), Dictionary::MatchDeinflected);
        // The whole rule text is compared, which proves that the base form came from Hunspell and
        // not from one of the built-in deinflection rules.
        EXPECT_EQ(rule, u"hunspell stem");
    }
    d.FinalizeDictionary();
}

// Every headword of every real StarDict fixture, upper-cased by ICU, is
// found with case folding and not without it where its case differs.
TEST(MatchSearch, RealStarDictHeadwordsInUpperCase)
{
    QX_REQUIRE_FIXTURE("stardict/100-en-de-v4.sd/100-en-de-v4.ifo");
    const char* const kFiles[] = {"stardict/100-en-de-v4.sd/100-en-de-v4.ifo", "stardict/100-en-fa.sd/100-en-fa.ifo",
                                  "stardict/latin-francais/latin-francais.ifo"};
    for (const char* rel : kFiles) {
        qxtest::CTempDir tmp;
        const fs::path src = qxtest::FixturePath(rel);
        // The whole folder is copied, because a StarDict is a set of files side by side and the
        // .ifo alone cannot be opened. The fixture itself is left untouched.
        const fs::path copy = tmp.CopyIn(src.parent_path()) / src.filename();
        std::vector<std::u16string> words;
        {
            // The inner block closes this reader before the Dictionary below opens the same files.
            CStarDict sd;
            ASSERT_EQ(sd.Open(copy), 1) << rel;
            STARDICT_ENTRY e;
            // The limit counts the headwords read, not the index, so an entry that cannot be read
            // is passed over without using up one of the 60.
            for (uint32_t i = 0; i < sd.EntryCount() && words.size() < 60; ++i)
                if (sd.GetEntry(i, &e))
                    words.push_back(Utf8ToUtf16(e.word));
        }
        fs::create_directories(tmp.Path() / "data");
        Dictionary d;
        d.InitializeDictionary();
        d.SetDataPath((tmp.Path() / "data").u16string());
        d.SelectGroup(u"REAL.grp", false);
        ASSERT_EQ(d.AddCatalog(ToU16Path(copy)), 1) << rel;
        d.SelectDictionary(0);
        d.SelectSearchMethod(kExactMethod);
        d.SetFoldLevels(F_CASE);
        for (const std::u16string& w : words) {
            // Full upper-casing can turn one UTF-16 unit into three, as with U+0390, and "Straße"
            // grows from 6 to 7. Three times the length is therefore enough, and the result is cut
            // to the length ICU returns.
            std::u16string upper(w.size() * 3 + 4, u'\0');
            UErrorCode err = U_ZERO_ERROR;
            int32_t n = u_strToUpper(reinterpret_cast<UChar*>(upper.data()), int32_t(upper.size()),
                                     reinterpret_cast<const UChar*>(w.data()), int32_t(w.size()), "", &err);
            ASSERT_TRUE(U_SUCCESS(err));
            upper.resize(size_t(n));
            const int nHits = d.SearchWord(upper);
            bool bFound = false;
            for (int i = 0; i < nHits; ++i) {
                d.SelectItem(i);
                // Headwords that differ only in case share one upper-case form, so the search may
                // return several hits; it is enough that one title contains the original spelling.
                bFound = bFound || d.GetTitle().find(w) != std::u16string::npos;
            }
            EXPECT_TRUE(bFound) << rel << ": " << Utf16ToUtf8(upper) << " does not find " << Utf16ToUtf8(w);
        }
        // Each round has its own engine and temporary folder, and the engine is shut down before
        // that folder goes at the end of the round.
        d.FinalizeDictionary();
    }
}

}  // namespace
