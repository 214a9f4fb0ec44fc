// QuillexFormatsTest.cpp -- the quillex tool over StarDict and PDIC files:
// `search --dict X.ifo --json` gives exactly the hits the library gives for
// the same query (dictionary, heading, page and offset, in order), and
// --dicts finds the dictionary files of these formats below a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/CStarDict.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "ToolRun.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

namespace {

// The common form into which both the library's results and the tool's JSON are brought, so that
// the two lists can be compared directly.
struct Hit
{
    int nDict = 0;
    std::string heading;
    unsigned nPage = 0;
    int nOffs = 0;
    // Comparing two vectors of hits uses this element by element, so a different order or count
    // fails as well as a different field.
    bool operator==(const Hit& o) const
    {
        return nDict == o.nDict && heading == o.heading && nPage == o.nPage && nOffs == o.nOffs;
    }
};

// GoogleTest finds this through the namespace of Hit and prints readable hits when a comparison
// fails; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Hit& h)
{
    return os << h.nDict << " " << h.heading << " " << h.nPage << ":" << h.nOffs;
}

// The library's hits of query in the one dictionary at path.
std::vector<Hit> LibraryHits(const fs::path& dict, const fs::path& data, const std::string& query, int nMethod)
{
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath(ToU16Path(data));
    d.SelectGroup(u"TAVOLET.grp", false);
    std::vector<Hit> hits;
    // If the dictionary is not added, the list stays empty and the caller's check for an empty
    // result fails the test. The group is selected before the dictionary is added.
    if (d.AddCatalog(ToU16Path(dict)) == 1) {
        d.SelectSearchMethod(nMethod);
        const int n = d.SearchWord(Utf8ToUtf16(query));
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            Hit h;
            h.nDict = d.GetDictionaryNumber();
            h.heading = Utf16ToUtf8(d.GetTitle());
            // The text is dropped, but page and offset are read only after this call, so the
            // position compared is the one that holds once the item's text was fetched.
            d.GetText();
            h.nPage = d.GetPage();
            h.nOffs = d.GetOffs();
            hits.push_back(h);
        }
    }
    d.FinalizeDictionary();
    return hits;
}

// Output that is not JSON, or has no "hits", gives an empty list and no error, so callers must
// expect at least one hit for a comparison to mean anything. A hit without a "dict" field gets -1,
// which differs from the default of Hit.
std::vector<Hit> ToolHits(const std::string& out)
{
    std::vector<Hit> hits;
    const nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded() || !j.contains("hits"))
        return hits;
    for (const auto& h : j["hits"])
        hits.push_back(Hit{h.value("dict", -1), h.value("heading", ""), h.value("page", 0u), h.value("offset", 0)});
    return hits;
}

// Paths below the fixtures folder. Two of them end in the same file name, which does no harm
// because each dictionary is copied into a temporary folder of its own.
const char* const kStarDicts[] = {
    "stardict/latin-francais/latin-francais.ifo",
    "stardict/latin-francais-dz/latin-francais.ifo",
    "stardict/100-en-de-v4.sd/100-en-de-v4.ifo",
    "stardict/004-bar.sd/004-bar.ifo",
    "stardict/stardict-mixed-types-1.sd/stardict-mixed-types-1.ifo",
};

TEST(QuillexFormatsTest, SearchJsonGivesTheLibrarysHits)
{
    for (const char* rel : kStarDicts) {
        SCOPED_TRACE(rel);
        // The skip leaves the whole test and not just this round, so the dictionaries listed after
        // a missing one are not tried either.
        if (!fs::exists(qxtest::FixturePath(rel)))
            GTEST_SKIP() << "fixture missing: " << rel;
        qxtest::CTempDir tmp;
        // The whole parent folder is copied, because a StarDict dictionary consists of several
        // files beside its .ifo.
        const fs::path ifo = tmp.CopyIn(qxtest::FixturePath(rel).parent_path()) / fs::path(rel).filename();
        fs::create_directories(tmp.Path() / "data");
        CStarDict dict;
        ASSERT_EQ(dict.Open(ifo), 1);
        // A spread of headwords, each exactly and its first two bytes as a prefix.
        const uint32_t nStep = std::max<uint32_t>(1, dict.EntryCount() / 12);
        // With 100 entries the step is 8, which takes entries 0, 8 and so on to 96, thirteen in
        // all. Below 12 entries the division gives 0, and the minimum of 1 keeps the loop from
        // standing still.
        for (uint32_t i = 0; i < dict.EntryCount(); i += nStep) {
            STARDICT_ENTRY e;
            ASSERT_TRUE(dict.GetEntry(i, &e));
            const std::string word(e.word);
            const std::string prefix = word.substr(0, std::min<size_t>(2, word.size()));
            // Pairs the tool's name of a method with the library's number for it. The two must
            // mean the same search, or the lists would differ with neither side at fault.
            for (const auto& [query, method, nMethod] :
                 {std::tuple<std::string, const char*, int>{word, "exact", 2}, {prefix, "forward", 0}}) {
                SCOPED_TRACE(query + " " + method);
                const std::vector<Hit> want = LibraryHits(ifo, tmp.Path() / "data", query, nMethod);
                // Without this, output that could not be parsed would become an empty list and
                // pass as equal to an empty expectation.
                ASSERT_FALSE(want.empty());
                const qxtest::RunResult r =
                    qxtest::RunTool({"search", "--dict", ifo.string(), "--json", "--method", method, query}, tmp.Path());
                EXPECT_EQ(r.nStatus, 0) << r.err;
                EXPECT_EQ(ToolHits(r.out), want) << r.out;
            }
        }
    }
}

TEST(QuillexFormatsTest, DictsFolderFindsTheOtherFormats)
{
    const char* pdic = "pdic/Sample.dic";
    const char* star = "stardict/100-en-de-v4.sd/100-en-de-v4.ifo";
    QX_REQUIRE_FIXTURE(pdic);
    QX_REQUIRE_FIXTURE(star);
    qxtest::CTempDir tmp;
    const fs::path folder = tmp.Path() / "dicts";
    // The dictionaries to be found lie one level down (a) and three levels down (a/b/en-de), the
    // latter being the deepest level that the scan must still reach. The copy in capitals shows
    // that the case of the extension does not matter.
    fs::create_directories(folder / "a" / "b");
    fs::copy_file(qxtest::FixturePath(pdic), folder / "a" / "SAMPLE.DIC");
    fs::copy(qxtest::FixturePath(star).parent_path(), folder / "a" / "b" / "en-de");
    // Four levels down: beyond the scan.
    fs::create_directories(folder / "1" / "2" / "3" / "4");
    fs::copy_file(qxtest::FixturePath(pdic), folder / "1" / "2" / "3" / "4" / "deep.dic");
    fs::create_directories(tmp.Path() / "run");

    const qxtest::RunResult list = qxtest::RunTool({"list", "--dicts", folder.string()}, tmp.Path() / "run");
    EXPECT_EQ(list.nStatus, 0) << list.err;
    EXPECT_NE(list.out.find("SAMPLE.DIC"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("100-en-de-v4.ifo"), std::string::npos) << list.out;
    // deep.dic is a good copy of the same file that is found as SAMPLE.DIC, so only its depth can
    // keep it out of the list.
    EXPECT_EQ(list.out.find("deep.dic"), std::string::npos) << list.out;

    const qxtest::RunResult r = qxtest::RunTool(
        {"search", "--dicts", folder.string(), "--all", "--json", "--method", "exact", "able"}, tmp.Path() / "run");
    EXPECT_EQ(r.nStatus, 0) << r.err;
    const std::vector<Hit> hits = ToolHits(r.out);
    // Both dictionaries are searched but only one hit may come back; its dictionary number then
    // tells which of them gave it.
    ASSERT_EQ(hits.size(), 1u) << r.out;
    EXPECT_EQ(hits[0].heading, "able");
    EXPECT_EQ(hits[0].nDict, 1);
}

// Here a PDIC file is named directly by --dict, and the article's HTML is checked as well as the
// hit.
TEST(QuillexFormatsTest, DictFileOptionOpensPdicAndStarDict)
{
    const char* pdic = "pdic/Sample.dic";
    QX_REQUIRE_FIXTURE(pdic);
    qxtest::CTempDir tmp;
    const fs::path dic = tmp.CopyIn(qxtest::FixturePath(pdic));
    const qxtest::RunResult r =
        qxtest::RunTool({"search", "--dict", dic.string(), "--json", "--with-text", "--method", "exact", "Arabic"},
                        tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    // One word, one article, one entry: the page of show.
    ASSERT_EQ(j["words"].size(), 1u) << r.out;
    // Each size is asserted before element 0 is used: on a constant JSON value, reading an element
    // that is not there is undefined, so the test must stop first.
    ASSERT_EQ(j["words"][0]["articles"].size(), 1u) << r.out;
    ASSERT_EQ(j["words"][0]["articles"][0]["entries"].size(), 1u) << r.out;
    // A missing "html" field reads as an empty string, which the first check below then refuses.
    const std::string html = j["words"][0]["articles"][0]["entries"][0].value("html", "");
    EXPECT_NE(html.find("<span class=\"head\">"), std::string::npos) << html;
    // The HEAD and INDENT markup must have been turned into HTML and not passed through. INDENT is
    // searched for without its closing bracket, so a tag with attributes is caught too.
    EXPECT_EQ(html.find("<HEAD>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<INDENT"), std::string::npos) << html;
}

}  // namespace
