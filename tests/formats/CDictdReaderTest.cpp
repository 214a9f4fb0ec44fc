// CDictdReaderTest.cpp -- dictd databases: the index's numbers and order,
// damaged indexes and missing data (small files written in a temporary
// folder), and the real databases Debian installs under /usr/share/dictd
// (skipped with a message when a package is not installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/CDictdReader.h"
#include "formats/DictdText.h"
#include "formats/DictdKey.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;

// The folder for both the single database tests and the table of installed ones.
const fs::path kDictdDir = "/usr/share/dictd";

// Binary mode keeps the bytes as given, which the CR LF and Latin-1 cases depend on. The stream
// closes on return, so the file is complete before a reader opens it.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Opens the installed database NAME or skips the test.
#define OPEN_INSTALLED(db, name)                                                          \
    CDictdReader db;                                                                      \
    if (!fs::exists(kDictdDir / (std::string(name) + ".index")))                          \
        GTEST_SKIP() << "dictd database " << name << " not installed under " << kDictdDir; \
    ASSERT_EQ(db.Open(kDictdDir / (std::string(name) + ".index")), 1)

// Index numbers are base-64 digits, most significant first: A is 0, B is 1, d is 29, so "Bd" is 1
// * 64 + 29 = 93. "P" gives 4 bits and ten "/" give 60 more, which just fills 64 bits. "B" with
// ten "A" would still fit as 2^60, but one more makes 2^66 and has to be refused.
TEST(DictdKey, Numbers)
{
    struct Case { const char* szName; const char* szDigits; int bOk; uint64_t nValue; };
    const Case kCases[] = {
        {"one digit", "B", 1, 1},
        {"two digits", "Bd", 1, 64 + 29},
        {"every class of digit", "a0+/", 1, ((26ull * 64 + 52) * 64 + 62) * 64 + 63},
        {"empty", "", 0, 0},
        {"digit outside the alphabet", "B=", 0, 0},
        {"a blank", "B d", 0, 0},
        {"64 bits", "P//////////", 1, UINT64_MAX},
        {"past 64 bits", "BAAAAAAAAAAA", 0, 0},
    };
    for (const Case& c : kCases) {
        uint64_t v = 0;
        const std::string s = c.szDigits;
        EXPECT_EQ(DecodeDictdNumber(s.data(), s.size(), &v), c.bOk) << c.szName;
        // The value is compared only after success; the test sets no rule for what a failed call
        // leaves in v.
        if (c.bOk) {
            EXPECT_EQ(v, c.nValue) << c.szName;
        }
    }
}

// Each pair is compared under one set of rules. With the defaults, case and punctuation drop out
// but blanks count, so "a rort" sorts before "arort" because a blank is below "r". With bAllChars
// "-" (2D) counts too and sorts below "c" (63).
TEST(DictdKey, OrderByTheDatabasesRules)
{
    DICTD_KEY_RULES letters;                 // dictfmt without --allchars
    DICTD_KEY_RULES all;
    all.bAllChars = true;
    DICTD_KEY_RULES utf8;
    utf8.bUtf8 = true;
    DICTD_KEY_RULES kept;
    kept.bCaseSensitive = true;
    struct Case { const char* szName; const char* a; const char* b; const DICTD_KEY_RULES* pRules; int nSign; };
    const Case kCases[] = {
        {"case ignored", "Dabchick", "dabchick", &letters, 0},
        {"case kept", "Dabchick", "dabchick", &kept, -1},
        {"punctuation skipped", "dab-chick", "dabchick", &letters, 0},
        {"punctuation compared", "dab-chick", "dabchick", &all, -1},
        {"spaces compared", "a rort", "arort", &letters, -1},
        {"special entry either way", "00-database-short", "00databaseshort", &letters, 0},
        {"shorter first", "folk", "folks", &letters, -1},
        {"UTF-8 letters fold", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", &utf8, 0},
        {"UTF-8 after ASCII", "\xC3\xA0", "z", &utf8, 1},
        {"a broken UTF-8 byte reads as Latin-1", "\xC3", "\xC3\x83", &utf8, 0},
    };
    for (const Case& c : kCases) {
        const int n = CompareDictdKeys(c.a, c.b, *c.pRules);
        // Reduces any result to -1, 0 or 1, since only the sign matters: a result of -32 becomes 0
        // - 1 = -1.
        EXPECT_EQ((n > 0) - (n < 0), c.nSign) << c.szName;
    }
}

// The spans of a body: plain text and references with the word they look
// up; the braces stay in the text. (The page they make: CFormatDictdTest.)
TEST(DictdSpans, BracedReferencesAreSpansOfTheirOwn)
{
    // Each expected pair is a span's text and its target, with an empty target for plain text. The
    // texts joined in order give the body again, so no character may be lost.
    struct Case { const char* szName; const char* szBody; std::vector<std::pair<std::string, std::string>> spans; };
    const std::vector<Case> kCases = {
        {"plain text", "a & b <c>", {{"a & b <c>", ""}}},
        {"a reference", "see {moor hen}.", {{"see {", ""}, {"moor hen", "moor hen"}, {"}.", ""}}},
        {"over a line end", "{Ionornis\n   Martinica}",
         {{"{", ""}, {"Ionornis\n   Martinica", "Ionornis Martinica"}, {"}", ""}}},
        {"unclosed brace", "x { y", {{"x { y", ""}}},
        {"empty braces", "{}", {{"{}", ""}}},
        {"nested braces stay text", "{a {b} c}", {{"{a {", ""}, {"b", "b"}, {"} c}", ""}}},
        {"no body", "", {}},
    };
    // The target is not always the text: a line end with its indentation becomes one blank in the
    // target only. With nested braces the innermost pair is the reference, and "{}" makes none.
    for (const Case& c : kCases) {
        std::vector<std::pair<std::string, std::string>> spans;
        for (const DICTD_SPAN& span : DictdSpans(c.szBody))
            spans.emplace_back(std::string(span.text), span.target);
        EXPECT_EQ(spans, c.spans) << c.szName;
    }
}

// Open succeeds for every case: a bad line costs its own entry and a message with the line number,
// while the other entries stay usable. Lines merely out of order lose nothing, because the reader
// serves the entries sorted.
TEST(CDictdReader, DamagedIndexesAreReportedAndTheRestServed)
{
    // Three bodies of 6, 5 and 6 bytes, 17 in all. In the index these are A, G and L (0, 6, 11)
    // with lengths G, F and G. "ZZ" is 25 * 64 + 25 = 1625, far past the end. BETA is in capitals
    // so that a body can be told from its headword.
    const std::string kData = "alpha\nBETA\ngamma\n";
    const std::string kGood = "alpha\tA\tG\nbeta\tG\tF\ngamma\tL\tG\n";
    struct Case
    {
        const char* szName;
        std::string szIndex;
        // When false, t.dict is not written. The headwords must still be served, with empty
        // bodies.
        bool bWithData;
        std::vector<std::string> words;   // the entries served, in order
        const char* szMessage;             // part of the first message, "" for none
    };
    const std::vector<Case> kCases = {
        {"good", kGood, true, {"alpha", "beta", "gamma"}, ""},
        {"line without tabs", "alpha\tA\tG\nbeta\ngamma\tL\tG\n", true, {"alpha", "gamma"}, ":2: no tab after"},
        {"one tab only", "alpha\tA\tG\nbeta\tG\ngamma\tL\tG\n", true, {"alpha", "gamma"}, ":2: no tab between"},
        {"bad base-64 digit", "alpha\tA\tG\nbeta\tG!\tF\ngamma\tL\tG\n", true, {"alpha", "gamma"},
         ":2: the offset is not"},
        {"bad length", "alpha\tA\tG\nbeta\tG\t\ngamma\tL\tG\n", true, {"alpha", "gamma"}, ":2: the length is not"},
        {"body past the data", "alpha\tA\tG\nbeta\tG\tF\ngamma\tL\tZZ\n", true, {"alpha", "beta"},
         ":3: the body ends past"},
        {"offset past the data", "alpha\tA\tG\nbeta\tZZZZ\tB\ngamma\tL\tG\n", true, {"alpha", "gamma"},
         ":2: the body ends past"},
        {"out of order", "gamma\tL\tG\nalpha\tA\tG\nbeta\tG\tF\n", true, {"alpha", "beta", "gamma"},
         ":2: out of order"},
        {"CR LF line ends and an empty line", "alpha\tA\tG\r\n\r\nbeta\tG\tF\r\ngamma\tL\tG\r\n", true,
         {"alpha", "beta", "gamma"}, ""},
        {"no data file", kGood, false, {"alpha", "beta", "gamma"}, "the data file cannot be read"},
    };
    for (const Case& c : kCases) {
        qxtest::CTempDir dir;
        // Only the index is passed to Open; the reader has to find t.dict beside it by the shared
        // name.
        WriteText(dir.Path() / "t.index", c.szIndex);
        if (c.bWithData)
            WriteText(dir.Path() / "t.dict", kData);
        CDictdReader db;
        ASSERT_EQ(db.Open(dir.Path() / "t.index"), 1) << c.szName;
        std::vector<std::string> words;
        for (uint32_t i = 0; i < db.Count(); ++i)
            words.push_back(db.Headword(i));
        EXPECT_EQ(words, c.words) << c.szName;
        if (*c.szMessage) {
            // Has to stop the test when there is no message, as the next lines read the first one.
            ASSERT_FALSE(db.Messages().empty()) << c.szName;
            EXPECT_NE(db.Messages()[0].find(c.szMessage), std::string::npos) << c.szName << ": " << db.Messages()[0];
            if (c.bWithData) {
                // rfind with position 0 tests for a prefix: the message starts with the path of
                // the index. The case without data is left out because its message is about the
                // other file.
                EXPECT_EQ(db.Messages()[0].rfind((dir.Path() / "t.index").string(), 0), 0u) << c.szName;
            }
        } else {
            // The text after << is evaluated only when the expectation fails, so Messages()[0] is
            // not touched while the list is empty.
            EXPECT_TRUE(db.Messages().empty()) << c.szName << ": " << db.Messages()[0];
        }
        // Every entry served reads its own body, or nothing without data.
        for (uint32_t i = 0; i < db.Count(); ++i) {
            // Offsets are checked through the content: the first byte of the body, folded to lower
            // case, must be the first letter of the headword, as "BETA" for "beta". An entry that
            // had slipped to its neighbour's body would fail.
            const std::string body = db.Body(i);
            if (!c.bWithData)
                EXPECT_EQ(body, "") << c.szName;
            else
                EXPECT_EQ(FoldDictdChar(uint8_t(body[0])), uint8_t(db.Headword(i)[0])) << c.szName;
        }
        // The search must agree with the list: a dropped "beta" is not found, and a "beta" from an
        // unsorted index is. The capitals in the query check that case is ignored.
        const bool bHasBeta = std::find(c.words.begin(), c.words.end(), "beta") != c.words.end();
        EXPECT_EQ(db.Search("BETA", kSearchExact, 0, nullptr), bHasBeta ? 1 : 0) << c.szName;
    }
}

// Whatever the database stores, queries, headwords and bodies are UTF-8 at the reader's interface.
// Both kinds of database therefore have to give the same answers here.
TEST(CDictdReader, Latin1AndUtf8Databases)
{
    // Bodies: "caf\xE9 au lait\n" (Latin-1) at 0, 13 bytes. The UTF-8
    // database has the same text in UTF-8 (14 bytes), the special entry's
    // body after it.
    struct Case
    {
        const char* szName;
        // Only the 00-database-utf8 line marks the second kind. Its body is the single byte at O
        // (14) with length B (1), right behind the 14 bytes of the real entry.
        std::string szIndex;
        std::string szData;
        const char* szQuery;      // UTF-8, as the engine hands queries on
    };
    const std::vector<Case> kCases = {
        {"Latin-1", "caf\xE9\tA\tN\n", "caf\xE9 au lait\n", "caf\xC3\xA9"},
        {"Latin-1, capital in the query", "caf\xE9\tA\tN\n", "caf\xE9 au lait\n", "CAF\xC3\x89"},
        {"UTF-8", "00-database-utf8\tO\tB\ncaf\xC3\xA9\tA\tO\n", "caf\xC3\xA9 au lait\n\n", "caf\xC3\xA9"},
        {"UTF-8, capital in the query", "00-database-utf8\tO\tB\ncaf\xC3\xA9\tA\tO\n", "caf\xC3\xA9 au lait\n\n",
         "CAF\xC3\x89"},
    };
    for (const Case& c : kCases) {
        qxtest::CTempDir dir;
        WriteText(dir.Path() / "t.index", c.szIndex);
        WriteText(dir.Path() / "t.dict", c.szData);
        CDictdReader db;
        ASSERT_EQ(db.Open(dir.Path() / "t.index"), 1) << c.szName;
        ASSERT_EQ(db.Search(c.szQuery, kSearchExact, 0, nullptr), 1) << c.szName;
        // Hits holds entry numbers, which are what Headword and Body take.
        const uint32_t n = db.Hits()[0];
        EXPECT_EQ(db.Headword(n), "caf\xC3\xA9") << c.szName;
        EXPECT_EQ(db.Body(n), "caf\xC3\xA9 au lait\n") << c.szName;
        // The phrase crosses a word boundary and contains a non-ASCII letter, so the Latin-1 body
        // has to match a UTF-8 query. The limit flag, stop flag and progress callback are optional
        // and may be null.
        EXPECT_EQ(db.FullTextSearch("\xC3\xA9 au", 0, nullptr, nullptr, nullptr, nullptr), 1) << c.szName;
    }
}

// Without 00-database-allchars the keys keep letters, digits and spaces
// only: a query of other characters is no word, and finds nothing, not every
// headword (a stored headword of such characters has an empty key too).
TEST(CDictdReader, QueriesWithoutKeyCharactersFindNothing)
{
    qxtest::CTempDir dir;
    // All three entries share one body of 2 bytes, as only the headwords matter. "..." has an
    // empty key, and an empty key is a prefix of every other one, which is why an empty query has
    // to be refused before the search.
    WriteText(dir.Path() / "t.index", "...\tA\tC\nalpha\tA\tC\nbeta\tA\tC\n");
    WriteText(dir.Path() / "t.dict", "text\n");
    CDictdReader db;
    ASSERT_EQ(db.Open(dir.Path() / "t.index"), 1);
    struct Case { const char* szQuery; int nMethod; int nHits; };
    // In the last two cases the other characters drop out and a real key remains: "a." searches
    // for "a" and finds only alpha, "(beta)" finds beta.
    const Case kCases[] = {
        {"...", kSearchForward, 0}, {"...", kSearchExact, 0}, {"\xE2\x82\xAC", kSearchForward, 0},
        {"\xEF\xBF\xBD", kSearchExact, 0}, {"?!", kSearchBackward, 0}, {"?!", kSearchMatchSubstring, 0},
        {"a.", kSearchForward, 1}, {"(beta)", kSearchExact, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(db.Search(c.szQuery, c.nMethod, 0, nullptr), c.nHits) << c.szQuery << " " << c.nMethod;
}

// "dabchik" lacks one letter of "dabchick", so a near match must exist. A word of 65 letters has
// to be turned away with no hits.
TEST(CDictdReader, LevenshteinQueriesAreBounded)
{
    OPEN_INSTALLED(db, "gcide");
    EXPECT_GT(db.Search("dabchik", kSearchMatchLev, 0, nullptr), 0);
    // A long query would cost a look-up per place and letter of the alphabet.
    const std::string longWord(65, 'a');
    EXPECT_EQ(db.Search(longWord, kSearchMatchLev, 0, nullptr), 0);
}

TEST(CDictdReader, MissingIndexDoesNotOpen)
{
    qxtest::CTempDir dir;
    CDictdReader db;
    EXPECT_EQ(db.Open(dir.Path() / "none.index"), 0);
    EXPECT_FALSE(db.IsOpen());
    // A reader that failed to open must still answer a search, with nothing.
    EXPECT_EQ(db.Search("a", kSearchForward, 0, nullptr), 0);
}

// Four runs on one reader: to the end, with a cap of 3 hits, and with the stop flag set. The stop
// run comes last because the flag stays set from then on.
TEST(CDictdReader, FullTextSearchStopsAndReportsProgress)
{
    OPEN_INSTALLED(db, "jargon");
    // Set to 1 when the search ended early, through the cap or through the stop flag, and to 0
    // after a complete run.
    int bLimit = 0;
    std::atomic<int> stop{0};
    struct PROGRESS { int nCalls = 0; int nLastDone = 0; int nTotal = 0; } progress;
    // The callback is a plain function pointer, so the lambda captures nothing and gets its
    // counters through the void pointer.
    auto pfn = [](void* p, int, int nTotal, int nDone) {
        auto* pr = static_cast<PROGRESS*>(p);
        ++pr->nCalls;
        pr->nLastDone = nDone;
        pr->nTotal = nTotal;
    };
    // A maximum of 0 means no cap here.
    const int n = db.FullTextSearch("Unix", 0, &bLimit, &stop, pfn, &progress);
    EXPECT_GT(n, 10);
    EXPECT_EQ(bLimit, 0);
    // The last report must reach the total, or a progress display would stop short of its end.
    EXPECT_EQ(progress.nLastDone, progress.nTotal);
    // The comparison is case-sensitive: each hit's body holds "Unix" exactly as the query has it.
    for (uint32_t h : db.Hits())
        EXPECT_NE(db.Body(h).find("Unix"), std::string::npos) << db.Headword(h);
    EXPECT_EQ(db.FullTextSearch("Unix", 3, &bLimit, &stop, nullptr, nullptr), 3);
    EXPECT_EQ(bLimit, 1);
    stop.store(1);
    // With the flag set beforehand the search ends without hits, and the limit flag tells this
    // apart from a complete search that found nothing.
    EXPECT_EQ(db.FullTextSearch("Unix", 0, &bLimit, &stop, nullptr, nullptr), 0);
    EXPECT_EQ(bLimit, 1);
}

// The installed databases: names, rules and look-ups that the Debian dictd
// serving the same files answers so.
TEST(CDictdReader, InstalledDatabases)
{
    struct Case
    {
        const char* szDb;
        const char* szName;       // the start of 00-database-short
        // The rules the reader must derive from the database itself. They decide which keys count
        // as equal, and so what the queries below find.
        bool bUtf8, bAllChars;
        const char* szExact;      // a query and the headwords it finds
        std::vector<std::string> exact;
        const char* szPrefix;     // a prefix and the first headwords it finds
        std::vector<std::string> prefix;
        const char* szBodyHas;    // text in the body of the first exact hit
    };
    // Results keep the headword's own spelling: in gcide "Dabchick" finds two entries whose keys
    // differ only by case. An empty szPrefix skips the prefix search, and an empty szBodyHas
    // matches any body.
    const std::vector<Case> kCases = {
        {"gcide", "The Collaborative International Dictionary of English", false, false, "Dabchick",
         {"dabchick", "Dabchick"}, "dabc", {"dabchick", "Dabchick"}, "Gallinule"},
        {"wn", "WordNet", false, true, "FOLK", {"folk"}, "folk m", {"folk music"}, "people"},
        {"jargon", "The Jargon File", true, true, "hacker", {"hacker"}, "hack", {"hack", "hack attack"}, "programs"},
        {"foldoc", "The Free On-line Dictionary of Computing", true, true, "Unix", {"unix"}, "unix-", {},
         "operating system"},
        {"freedict-fra-eng", "French-English FreeDict Dictionary", true, false, "\xC3\xA0", {"\xC3\xA0"}, "", {},
         "at, to"},
        {"freedict-eng-deu", "English - German Ding/FreeDict dictionary", true, false, "a rort", {"a rort"}, "", {}, ""},
        {"vera", "V.E.R.A.", false, false, "ABC", {"abc"}, "", {}, ""},
    };
    int nFound = 0;
    for (const Case& c : kCases) {
        const fs::path index = kDictdDir / (std::string(c.szDb) + ".index");
        // A database that is absent only drops its own case; the test is skipped as a whole when
        // none of them is there.
        if (!fs::exists(index))
            continue;
        ++nFound;
        CDictdReader db;
        ASSERT_EQ(db.Open(index), 1) << c.szDb;
        EXPECT_TRUE(db.Messages().empty()) << c.szDb << ": " << db.Messages()[0];
        EXPECT_EQ(db.ShortName().rfind(c.szName, 0), 0u) << c.szDb << ": " << db.ShortName();
        EXPECT_EQ(db.Index().Rules().bUtf8, c.bUtf8) << c.szDb;
        EXPECT_EQ(db.Index().Rules().bAllChars, c.bAllChars) << c.szDb;
        EXPECT_FALSE(db.Information().empty()) << c.szDb;
        // The count is not looked at, because the comparison of the hit list below covers it.
        db.Search(c.szExact, kSearchExact, 0, nullptr);
        std::vector<std::string> words;
        for (uint32_t h : db.Hits())
            words.push_back(db.Headword(h));
        EXPECT_EQ(words, c.exact) << c.szDb;
        if (!db.Hits().empty()) {
            EXPECT_NE(db.Body(db.Hits()[0]).find(c.szBodyHas), std::string::npos) << c.szDb;
        }
        if (*c.szPrefix) {
            // The expected number of words is also the cap, so only the first hits are compared.
            // For foldoc's "unix-" the list is empty and the cap becomes 0, which means unlimited:
            // the search must then really find nothing.
            db.Search(c.szPrefix, kSearchForward, int(c.prefix.size()), nullptr);
            // The vector still holds the exact hits and is used again.
            words.clear();
            for (uint32_t h : db.Hits())
                words.push_back(db.Headword(h));
            EXPECT_EQ(words, c.prefix) << c.szDb;
        }
    }
    if (nFound == 0)
        GTEST_SKIP() << "no dictd database installed under " << kDictdDir;
}

}  // namespace
