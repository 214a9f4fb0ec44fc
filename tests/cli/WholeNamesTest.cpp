// WholeNamesTest.cpp -- dictionaries of the formats that are not books whose
// names do not fit the book catalog record or are no Shift_JIS text: a
// StarDict whose bookname is 187 bytes of Cyrillic, a DSL dictionary named
// "Deutsch–Englisch (Ä–Z)" and a user dictionary titled "Meine Wörter". Each
// is listed with its whole name, searched and shown, through the library
// (also after its group file is read back), `quillex list`, `quillex
// search` (its hit lines, and the page of --with-text), the viewer's dictionary list (/api/dicts) and the DICT server of
// `quillex dictd` (SHOW DB); and the three give a group the same unique
// short names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DictAsk.h"
#include "DictdProcess.h"
#include "ToolRun.h"
#include "formats/StarDictBuilder.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "viewer/CViewerApi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDslIndex = 4;

// 187 bytes: Cyrillic letters (two bytes each) and one ASCII hyphen short of
// the run; more than the 79 bytes of a catalog title.
std::string LongCyrillicName()
{
    std::string s = "Словарь";
    while (s.size() < 187)
        s += s.size() % 2 == 0 ? "-" : "ы";
    return s;
}

struct NAMED
{
    std::string szName;       // the whole name shown, UTF-8
    std::string szWord;       // a headword
    std::string szMeaning;    // words of its entry
};

class WholeNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = tmp.Path() / "dicts";
        fs::create_directories(folder);
        ASSERT_EQ(LongCyrillicName().size(), 187u);
        qxtest::StarDictOptions opt;
        opt.szBookName = LongCyrillicName();
        opt.szSameTypeSequence = "m";
        qxtest::WriteStarDict(folder / "ru", "slovar", {{"привет", "здравствуй"}}, opt);

        std::ofstream(folder / "de-en.dsl", std::ios::binary)
            << "\xEF\xBB\xBF#NAME \"Deutsch–Englisch (Ä–Z)\"\r\n#INDEX_LANGUAGE \"German\"\r\n"
               "#CONTENTS_LANGUAGE \"English\"\r\n\r\nHaus\r\n\t[trn]house[/trn]\r\n";
        Quillex::Dictionary d;
        d.InitializeDictionary();
        ASSERT_EQ(d.CreateDSLIndex(ToU16Path(folder / "de-en.dsl"), 1, kDslIndex), 0);
        const fs::path user = folder / "meine.ebd";
        ASSERT_EQ(d.CreateUserDictionary(ToU16Path(user), u"Meine Wörter", u"", u"", u"", u"", u"", u"", u"",
                                         u"", u"", u"", 0, 0),
                  0);
        ASSERT_EQ(d.SQLOpen(ToU16Path(user)), 0);
        int nRow = -1;
        ASSERT_EQ(d.SQLInsert(u"Wort", u"a word", u"", u"", u"", u"", u"", 0, 1, nRow), 0);
        d.SQLClose();
        d.FinalizeDictionary();
        ASSERT_TRUE(fs::exists(folder / "de-en.dsl.ebd"));
    }

    // The three in the order of `quillex list --dicts` (files of a folder
    // first, by name, then the folders below).
    static std::vector<NAMED> Expected()
    {
        return {{"Deutsch–Englisch (Ä–Z)", "Haus", "house"},
                {"Meine Wörter [User]", "Wort", "a word"},
                {LongCyrillicName(), "привет", "здравствуй"}};
    }
    std::vector<fs::path> Files() const
    {
        return {folder / "de-en.dsl.ebd", folder / "meine.ebd", folder / "ru" / "slovar.ifo"};
    }
    // An engine over the three dictionaries, its group file in data.
    void OpenEngine(Quillex::Dictionary& d, const fs::path& data, bool bAdd)
    {
        fs::create_directories(data);
        d.InitializeDictionary();
        d.SetDataPath(data.u16string());
        d.SelectGroup(u"TAVOLET.grp", false);
        if (!bAdd)
            return;
        for (const fs::path& f : Files()) {
            ASSERT_EQ(d.AddCatalog(ToU16Path(f)), 1) << f;
        }
    }

    qxtest::CTempDir tmp;
    fs::path folder;
};

TEST_F(WholeNamesTest, TheLibraryListsSearchesAndShowsThem)
{
    const std::vector<NAMED> expect = Expected();
    Quillex::Dictionary d;
    OpenEngine(d, tmp.Path() / "data", true);
    ASSERT_EQ(d.GetDictionaryCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const NAMED& e = expect[size_t(i)];
        SCOPED_TRACE(e.szName);
        EXPECT_EQ(Utf16ToUtf8(d.GetDictionaryName(i)), e.szName);
        ASSERT_EQ(d.SelectDictionary(i), 1);
        d.SelectSearchMethod(2);
        ASSERT_EQ(d.SearchWord(Utf8ToUtf16(e.szWord)), 1);
        ASSERT_EQ(d.SelectItem(0), 0);
        EXPECT_NE(Utf16ToUtf8(d.GetText()).find(e.szMeaning), std::string::npos);
    }
    EXPECT_EQ(Utf16ToUtf8(d.GetDirName(2)), "slovar") << "the folder name whole, no code page step";
    d.SaveGroup(u"TAVOLET.grp");
    d.FinalizeDictionary();

    Quillex::Dictionary again;
    OpenEngine(again, tmp.Path() / "data", false);
    ASSERT_EQ(again.GetDictionaryCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Utf16ToUtf8(again.GetDictionaryName(i)), expect[size_t(i)].szName) << "read back";
    again.FinalizeDictionary();
}

// The short name column of list's rows, in order.
std::vector<std::string> ListShortNames(const std::string& out)
{
    return qxtest::ListColumn(out, 2);
}

// list names each whole; a search's hit line ends with it; the page of
// search --with-text heads the dictionary's article with it (after the
// short name list gives), as text and as JSON.
TEST_F(WholeNamesTest, TheToolListsAndSearchesThem)
{
    const fs::path run = tmp.Path() / "run";
    fs::create_directories(run);
    const qxtest::RunResult list = qxtest::RunTool({"list", "--dicts", folder.string()}, run);
    ASSERT_EQ(list.nStatus, 0) << list.err;
    const std::vector<std::string> shortNames = ListShortNames(list.out);
    const std::vector<NAMED> expect = Expected();
    ASSERT_EQ(shortNames.size(), expect.size()) << list.out;
    for (size_t i = 0; i < expect.size(); ++i) {
        const NAMED& e = expect[i];
        SCOPED_TRACE(e.szName);
        EXPECT_NE(list.out.find("\t" + e.szName + "\t"), std::string::npos) << list.out;
        const std::vector<std::string> search = {"search", "--dicts", folder.string(), "--all", "--method", "exact"};
        std::vector<std::string> args = search;
        args.push_back(e.szWord);
        const qxtest::RunResult hits = qxtest::RunTool(args, run);
        ASSERT_EQ(hits.nStatus, 0) << hits.err;
        EXPECT_NE(hits.out.find("\t" + e.szWord + "\t" + e.szName + "\n"), std::string::npos) << hits.out;

        args = search;
        args.insert(args.end(), {"--with-text", e.szWord});
        const qxtest::RunResult page = qxtest::RunTool(args, run);
        ASSERT_EQ(page.nStatus, 0) << page.err;
        const std::string header = "-- " + shortNames[i] + ": " + e.szName + " -- " + e.szWord + "\n";
        const size_t nHeader = page.out.find(header);
        ASSERT_NE(nHeader, std::string::npos) << header << "\n" << page.out;
        EXPECT_NE(page.out.find(e.szMeaning, nHeader + header.size()), std::string::npos) << page.out;

        args.insert(args.end() - 1, "--json");
        const qxtest::RunResult json = qxtest::RunTool(args, run);
        ASSERT_EQ(json.nStatus, 0) << json.err;
        const nlohmann::json j = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_TRUE(j.is_object() && j["words"].is_array() && j["words"].size() == 1u) << json.out;
        const nlohmann::json& articles = j["words"][0]["articles"];
        ASSERT_TRUE(articles.is_array() && articles.size() == 1u) << json.out;
        EXPECT_EQ(articles[0]["dictName"], e.szName) << json.out;
        EXPECT_EQ(articles[0]["shortName"], shortNames[i]) << json.out;
        ASSERT_TRUE(articles[0]["entries"].is_array() && articles[0]["entries"].size() == 1u) << json.out;
        EXPECT_NE(articles[0]["entries"][0].value("text", "").find(e.szMeaning), std::string::npos) << json.out;
    }
}

TEST_F(WholeNamesTest, TheViewerListsThem)
{
    Quillex::Dictionary d;
    OpenEngine(d, tmp.Path() / "data", true);
    CViewerApi api(&d, (tmp.Path() / "data").string(), "TAVOLET.grp");
    const nlohmann::json dicts = api.Dicts()["dicts"];
    ASSERT_EQ(dicts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dicts[i]["name"], Expected()[i].szName) << i;
    d.FinalizeDictionary();
}

TEST_F(WholeNamesTest, TheDictServerShowsThem)
{
    qxtest::CDictdProcess server({"--dicts", folder.string(), "--data", (tmp.Path() / "data").string()},
                                 tmp.Path());
    ASSERT_GT(server.Port(), 0) << server.Output();
    const std::string show = qxtest::DictAsk(server.Port(), "SHOW DB");
    EXPECT_EQ(show.rfind("110 3 databases present\n", 0), 0u) << show;
    for (const NAMED& e : Expected()) {
        SCOPED_TRACE(e.szName);
        EXPECT_NE(show.find(" \"" + e.szName + "\"\n"), std::string::npos) << show;
        const std::string def = qxtest::DictAsk(server.Port(), "DEFINE * \"" + e.szWord + "\"");
        EXPECT_NE(def.find("\"" + e.szName + "\""), std::string::npos) << def;
        EXPECT_NE(def.find(e.szMeaning), std::string::npos) << def;
    }
}

// The database names of a SHOW DB answer ("NAME \"description\"" lines).
std::vector<std::string> ShowDbNames(const std::string& show)
{
    std::vector<std::string> names;
    std::istringstream in(show);
    for (std::string line; std::getline(in, line);) {
        const size_t k = line.find(" \"");
        if (k != std::string::npos && line.rfind("110 ", 0) != 0)
            names.push_back(line.substr(0, k));
    }
    return names;
}

// A group holding two dictionaries of one file name (ru/slovar.ifo and
// more/slovar.ifo) and one the user named in the group file: list, the
// viewer's /api/dicts and the DICT server's SHOW DB give every dictionary
// the same unique short name, the user's name kept.
TEST_F(WholeNamesTest, ListViewerAndDictServerGiveTheSameShortNames)
{
    qxtest::StarDictOptions opt;
    opt.szBookName = "Another slovar";
    opt.szSameTypeSequence = "m";
    qxtest::WriteStarDict(folder / "more", "slovar", {{"пока", "до свидания"}}, opt);
    const fs::path data = tmp.Path() / "data";
    {
        Quillex::Dictionary d;
        OpenEngine(d, data, true);
        ASSERT_EQ(d.AddCatalog(ToU16Path(folder / "more" / "slovar.ifo")), 1);
        ASSERT_EQ(d.GetDictionaryCount(), 4);
        d.SetShortName(1, u"mine");
        d.SaveGroup(u"TAVOLET.grp");
        d.FinalizeDictionary();
    }
    const std::string group = (data / "TAVOLET.grp").string();

    const fs::path run = tmp.Path() / "run";
    fs::create_directories(run);
    const qxtest::RunResult list = qxtest::RunTool({"list", "--group", group, "--data", data.string()}, run);
    ASSERT_EQ(list.nStatus, 0) << list.err;
    const std::vector<std::string> listed = ListShortNames(list.out);
    ASSERT_EQ(listed.size(), 4u) << list.out;
    EXPECT_EQ(listed[1], "mine") << list.out;
    EXPECT_EQ(listed[2], "slovar") << list.out;
    EXPECT_EQ(listed[3], "slovar-2") << list.out;

    std::vector<std::string> viewer;
    {
        Quillex::Dictionary d;
        OpenEngine(d, data, false);
        CViewerApi api(&d, data.string(), "TAVOLET.grp");
        const nlohmann::json dicts = api.Dicts()["dicts"];
        for (const nlohmann::json& e : dicts)
            viewer.push_back(e["shortName"].get<std::string>());
        d.FinalizeDictionary();
    }
    EXPECT_EQ(viewer, listed);

    qxtest::CDictdProcess server({"--group", group, "--data", data.string()}, tmp.Path());
    ASSERT_GT(server.Port(), 0) << server.Output();
    EXPECT_EQ(ShowDbNames(qxtest::DictAsk(server.Port(), "SHOW DB")), listed);
}

}  // namespace
