// PathSafetyTest.cpp -- paths the file system cannot take or give back as
// UTF-16: a lone surrogate in a path a host hands over, and folders whose
// names are not UTF-8 (CD-ROM copies with Shift_JIS names). Every call
// returns its failure value or works on what can be named; none throws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "html/CWebkit.h"
#include "library/CEBXOpt.h"
#include "quillex/Dictionary.h"
#include "reader/CBookFile.h"
#include "reader/CCatalog.h"
#include "reader/CEBReader.h"
#include "storage/CZio.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using Quillex::Dictionary;

const std::u16string kHigh = u"\xD800";   // lone high surrogate
const std::u16string kLow = u"\xDC00";    // lone low surrogate
// A folder name that is Shift_JIS, not UTF-8.
const std::string kSjisName = "\x8E\xAB\x8F\x91";

// A one-subbook EPWING book below root; the page of its text.
uint32_t WriteBook(const fs::path& root)
{
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("TEST", "Test");
    qxtest::CTextBytes t;
    t.Esc(0x02).Esc(0x41, {0x01, 0x00}).Ascii("CAT").Esc(0x61).Esc(0x0A).Ascii("An animal").Esc(0x0A).Esc(0x03);
    uint32_t nPage = sb.Text().AddArea(0x00, t.Data());
    EXPECT_TRUE(book.Write(root));
    return nPage;
}

// Points HOME and XDG_CONFIG_HOME at folder while it lives: a group edited
// before any group is loaded is saved to the default group file, which must
// not land in the real home folder.
class CHomeFolder
{
public:
    explicit CHomeFolder(const fs::path& folder)
    {
        for (Var& v : m_vars) {
            const char* sz = std::getenv(v.szName);
            v.bHad = sz != nullptr;
            v.value = sz ? sz : "";
            setenv(v.szName, folder.c_str(), 1);
        }
    }
    ~CHomeFolder()
    {
        for (Var& v : m_vars) {
            if (v.bHad)
                setenv(v.szName, v.value.c_str(), 1);
            else
                unsetenv(v.szName);
        }
    }

private:
    struct Var { const char* szName; bool bHad; std::string value; };
    Var m_vars[2] = {{"HOME", false, ""}, {"XDG_CONFIG_HOME", false, ""}};
};

class PathSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nTextPage = WriteBook(books.Path() / "B");
        good = books.Path().u16string();
        honmon = (books.Path() / "B" / "TEST" / "DATA" / "HONMON").u16string();
        catalog = (books.Path() / "B" / "CATALOGS").u16string();
        d.InitializeDictionary();
        d.SetDataPath(data.Path().u16string());
    }
    void TearDown() override { d.FinalizeDictionary(); }

    qxtest::CTempDir data, books, out, home;
    CHomeFolder homeFolder{home.Path()};
    Dictionary d;
    uint32_t nTextPage = 0;
    std::u16string good, honmon, catalog;
};

struct Case
{
    const char* szName;
    std::function<int()> call;
    int nExpect;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        int nGot = 0x7FFFFFFF;
        try {
            nGot = c.call();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.szName << ": threw " << e.what();
            continue;
        }
        EXPECT_EQ(nGot, c.nExpect) << c.szName;
    }
}

TEST_F(PathSafetyTest, PublicMethodsTakeLoneSurrogates)
{
    const std::u16string folder = data.Path().u16string() + u"/x" + kHigh;
    const std::u16string file = good + u"/B/" + kLow + u"CATALOGS";
    const std::u16string text = good + u"/B/TEST/DATA/HONMON" + kHigh;
    const std::u16string inBook = good + u"/B" + kHigh + u"/TEST/DATA/HONMON";
    int n = 5, m = 6;
    std::u16string s = u"kept";
    int64_t a = 7, b = 8;
    RunCases({
        {"SetDataPath", [&] { return d.SetDataPath(folder); }, 0},
        {"SetDictionaryPath, then a scan", [&] { d.SetDictionaryPath(folder); return d.SelectGroup(u"g.grp", true); }, 0},
        {"SetDictionaryPath2, then a scan", [&] { d.SetDictionaryPath2(folder); return d.SelectGroup(u"g.grp", true); }, 0},
        {"ReloadGroup over such folders", [&] { return d.ReloadGroup(u"g.grp"); }, 0},
        {"group file name", [&] { return d.SelectGroup(u"g" + kHigh + u".grp", true); }, 0},
        {"SaveGroup", [&] { d.SaveGroup(kLow + u".grp"); return d.GetDictionaryCount(); }, 0},
        {"AddCatalog", [&] { return d.AddCatalog(file); }, 0},
        {"AddDictionary", [&] { d.AddDictionary(file, 0); return d.GetDictionaryCount(); }, 0},
        {"zGetInfo result", [&] { return d.zGetInfo(text, 0, n, m, a, b); }, -1},
        {"zGetInfo leaves its outputs", [&] { d.zGetInfo(text, 0, n, m, a, b); return n * 1000 + m * 100 + int(a) * 10 + int(b); }, 5678},
        {"zCompress input: cannot read", [&] { d.zCompress(text, u"", 0, 0, 1, 0, 0, n, s, a, b); return n; }, 1},
        {"zUncompress input: cannot read", [&] { d.zUncompress(text, u"", 0, 1, 0, n, s, a, b); return n; }, 1},
        {"zCompress output folder: cannot write",
         [&] { return d.zCompress(honmon, folder, 0, 0, 1, 0, 0, n, s, a, b); }, -1},
        {"zUncompress output folder: cannot write",
         [&] { return d.zUncompress(honmon, folder, 0, 1, 0, n, s, a, b); }, -1},
        {"GetEPWINGVer", [&] { return d.GetEPWINGVer(inBook); }, 0},
        {"zCheckCRC", [&] { return d.zCheckCRC(text); }, -1},
    });
}

TEST_F(PathSafetyTest, DataFolderWithLoneSurrogateStillBuildsPages)
{
    // The data folder only receives files; the entry page is built all the same.
    d.SetDataPath(data.Path().u16string() + u"/d" + kLow);
    d.SetDictionaryPath(good);
    RunCases({
        {"scan finds the book", [&] { return d.SelectGroup(u"g.grp", true); }, 1},
        {"entry page", [&] { return int(!d.GetTextByAddr(0, nTextPage, 0).empty()); }, 1},
        {"ReloadProfile", [&] { d.ReloadProfile(); return d.GetDictionaryCount(); }, 1},
    });
}

TEST_F(PathSafetyTest, LoneSurrogateNeverOpensTheFileNamedWithU_FFFD)
{
    // Such a path cannot name a file here; it must not open the file whose
    // name holds U+FFFD in its place.
    const fs::path replaced = fs::path(Utf16ToUtf8(honmon)).parent_path() / "HONMON\xEF\xBF\xBD";
    fs::copy_file(fs::path(Utf16ToUtf8(honmon)), replaced);
    int n = 5, m = 6;
    int64_t a = 7, b = 8;
    RunCases({
        {"zGetInfo high", [&] { return d.zGetInfo(honmon + kHigh, 0, n, m, a, b); }, -1},
        {"zGetInfo low", [&] { return d.zGetInfo(honmon + kLow, 0, n, m, a, b); }, -1},
        {"zGetInfo of the replaced name", [&] { return d.zGetInfo(honmon + u"\xFFFD", 0, n, m, a, b); }, 0},
    });
}

TEST_F(PathSafetyTest, ReaderClassesTakePathsMadeFromLoneSurrogates)
{
    // Below the engine's boundary paths are the platform's; a lone surrogate
    // converted without the boundary's check names U+FFFD, which no book has.
    const std::u16string root = good + u"/B" + kHigh;
    const std::u16string text = honmon + kLow;
    auto path = [](const std::u16string& s) { return ToFsPath(s); };
    RunCases({
        {"CZio::zOpen", [&] { CZio z; return z.zOpen(path(text), 0); }, -1},
        {"CCatalog::ReadCatalog EPWING", [&] { CCatalog c; return c.ReadCatalog(path(root), 1); }, 0},
        {"CCatalog::ReadCatalog EB", [&] { CCatalog c; return c.ReadCatalog(path(root), 0); }, 0},
        {"CCatalog::ReadSsedInfo", [&] { CCatalog c; return c.ReadSsedInfo(path(root + u"/A.IDX")); }, 0},
        {"CCatalog::ReadLanguage", [&] { CCatalog c; return c.ReadLanguage(path(root + u"/CATALOG")); }, 0},
        {"CBookFile::Open folder", [&] { CBookFile f; return f.Open(path(root + u"/TEST"), "DATA/HONMON", 1, 1, 0); }, -1},
        {"CBookFile::Open name", [&] { CBookFile f; return f.Open(path(good + u"/B/TEST"), path(u"DATA/" + kHigh), 1, 1, 0); }, -1},
        {"CEBReader::OpenBook text file", [&] { CEBReader r; return r.OpenBook(path(text), 1, 0); }, 0},
        {"CEBReader::OpenBook data file", [&] { CEBReader r; return r.OpenBook(path(root + u"/TEST/DATA/SOUND"), 1, 0); }, 0},
        {"CEBReader::OpenFontFile", [&] { CEBReader r; return r.OpenFontFile(path(root + u"/TEST/GAIJI/FONT")); }, 0},
    });
}

TEST_F(PathSafetyTest, PageBuilderTakesLoneSurrogates)
{
    // An S-EBXA book's folder is looked into for gaiji pictures, and the
    // data folder receives the dictionary's files; neither stops the page.
    auto convert = [&](const std::u16string& dataPath, const std::u16string& bookFolder) {
        CEBXOpt opt;
        opt.szDataPath = dataPath;
        CWebkit webkit(&opt);
        WEBKIT_BOOK book;
        book.bSingleFile = 1;
        book.szDir = "TEST";
        book.szFolder = bookFolder;
        std::vector<char16_t> html(4096);
        return webkit.ConvertBook(book, 0, "text", 4, html.data(), int(html.size()), nullptr, nullptr, nullptr) > 0;
    };
    RunCases({
        {"book folder", [&] { return int(convert(u"", good + kHigh)); }, 1},
        {"data folder", [&] { return int(convert(data.Path().u16string() + kLow, good)); }, 1},
    });
}

TEST_F(PathSafetyTest, FoldersNamedInShiftJis)
{
    // A second book in a folder whose name cannot be given as UTF-16: the
    // scan passes over it and keeps the first book.
    const fs::path sjis = books.Path() / kSjisName;
    WriteBook(sjis);
    ASSERT_TRUE(fs::exists(sjis / "CATALOGS"));
    const std::u16string replaced = good + u"/\xFFFD\xFFFD\xFFFD\xFFFD";
    int n = 5, m = 6;
    std::u16string s;
    int64_t a = 7, b = 8;
    RunCases({
        {"scan of the folder above", [&] { d.SetDictionaryPath(good); return d.SelectGroup(u"g.grp", true); }, 1},
        {"scan of the replaced name", [&] { d.SetDictionaryPath(replaced); return d.SelectGroup(u"h.grp", true); }, 0},
        {"AddCatalog of the replaced name", [&] { return d.AddCatalog(replaced + u"/CATALOGS"); }, 0},
        {"zGetInfo of the replaced name",
         [&] { return d.zGetInfo(replaced + u"/TEST/DATA/HONMON", 0, n, m, a, b); }, -1},
    });
}

TEST_F(PathSafetyTest, RelativePathsBelowAWorkingFolderNamedInShiftJis)
{
    const fs::path sjis = books.Path() / kSjisName;
    WriteBook(sjis);
    const fs::path before = fs::current_path();
    ASSERT_EQ(chdir(sjis.c_str()), 0);
    int n = 5, m = 6;
    std::u16string s;
    int64_t a = 7, b = 8;
    RunCases({
        {"zGetInfo", [&] { return d.zGetInfo(u"TEST/DATA/HONMON", 0, n, m, a, b); }, 0},
        {"zCheckCRC of a plain file", [&] { return d.zCheckCRC(u"TEST/DATA/HONMON"); }, -1},
        {"GetEPWINGVer", [&] { return d.GetEPWINGVer(u"TEST/DATA/HONMON") >= 0; }, 1},
        {"zCompress", [&] { return d.zCompress(u"TEST/DATA/HONMON", u"", 0, 0, 1, 0, 0, n, s, a, b); }, 0},
        {"zCheckCRC of the copy", [&] { return d.zCheckCRC(u"TEST/DATA/HONMON.ebz"); }, 0},
        {"AddCatalog", [&] { return d.AddCatalog(u"CATALOGS"); }, 1},
        {"entry page", [&] { return int(!d.GetTextByAddr(0, nTextPage, 0).empty()); }, 1},
    });
    ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace
