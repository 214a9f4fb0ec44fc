// OtherFormatsTest.cpp -- PDIC and StarDict dictionaries in a group, through
// the public class: the real sample PDIC file and every real StarDict
// dictionary, each headword found by exact search and shown as HTML with no
// tagged-text tags left, titles, addresses that lead back to the same text,
// and a search over all dictionaries that mixes them with an EPWING book.
// The fixtures are copied first: the StarDict reader writes an .ebi beside
// the .idx.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/CStarDict.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

namespace {

const char* const kPdic = "pdic/Sample.dic";
const char* const kStarDicts[] = {
    "stardict/latin-francais/latin-francais.ifo",
    "stardict/latin-francais-dz/latin-francais.ifo",
    "stardict/100-en-de-v4.sd/100-en-de-v4.ifo",
    "stardict/100-en-fa.sd/100-en-fa.ifo",
    "stardict/002-plain-html.sd/002-plain-html.ifo",
    "stardict/004-bar.sd/004-bar.ifo",
    "stardict/stardict-mixed-types-1.sd/stardict-mixed-types-1.ifo",
    "stardict/stardict-mixed-types-2.sd/stardict-mixed-types-2.ifo",
};

// Tags of tagged entry text that must not reach the web view.
const char16_t* const kRawTags[] = {u"<INDENT", u"<HEAD>", u"</HEAD>", u"<PHO>", u"<COL=",
                                    u"</COL>", u"<URL>",   u"</URL>",  u"\r"};

std::string Narrow(const std::u16string& s)
{
    return Utf16ToUtf8(s);
}

std::u16string Escaped(const std::u16string& s)
{
    std::u16string out;
    for (char16_t c : s) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'"')
            out += u"&quot;";
        else
            out += c;
    }
    return out;
}

void ExpectNoRawTags(const std::u16string& html, const std::string& what)
{
    for (const char16_t* tag : kRawTags)
        EXPECT_EQ(html.find(tag), std::u16string::npos) << what << ": " << Narrow(tag) << " in " << Narrow(html);
}

// An engine with an empty group in a temporary data folder, the copied
// dictionaries added in order.
class COtherGroup
{
public:
    COtherGroup()
    {
        fs::create_directories(m_tmp.Path() / "data");
        d.InitializeDictionary();
        d.SetDataPath((m_tmp.Path() / "data").u16string());
        d.SelectGroup(u"TAVOLET.grp", false);
        d.SetHighlight(0);
    }
    ~COtherGroup() { d.FinalizeDictionary(); }

    // Copies the fixture (its whole folder for StarDict) and adds it; the
    // copy's path, empty when it could not be added.
    fs::path Add(const std::string& relative, bool bFolder)
    {
        const fs::path source = qxtest::FixturePath(relative);
        const fs::path copy = bFolder ? m_tmp.CopyIn(source.parent_path()) / source.filename() : m_tmp.CopyIn(source);
        return d.AddCatalog(ToU16Path(copy)) == 1 ? copy : fs::path();
    }

    Dictionary d;

private:
    qxtest::CTempDir m_tmp;
};

// Searches word exactly in dictionary dictno and checks every hit: title,
// HTML text with the headword, no raw tags, and the text at the hit's
// address. Returns the number of hits whose title is want.
int CheckExactHits(Dictionary& d, int dictno, const std::u16string& word, const std::u16string& want,
                   bool bTextIsRecordAfterHead)
{
    d.SelectDictionary(dictno);
    const int n = d.SearchWord(word);
    int nFound = 0;
    for (int i = 0; i < n; ++i) {
        const std::string what = Narrow(word) + " hit " + std::to_string(i);
        EXPECT_EQ(d.SelectItem(i), i) << what;
        EXPECT_EQ(d.GetDictionaryNumber(), dictno) << what;
        const std::u16string title = d.GetTitle();
        EXPECT_FALSE(title.empty()) << what;
        if (title != want)
            continue;
        ++nFound;
        const std::u16string html = d.GetText();
        EXPECT_NE(html.find(Escaped(want)), std::u16string::npos) << what << ": " << Narrow(html);
        ExpectNoRawTags(html, what);
        const unsigned page = d.GetPage();
        const int offs = d.GetOffs();
        const std::u16string at = d.GetTextByAddr(dictno, page, offs);
        // The position reported after a text at an address is that address,
        // so a host that records it (history) comes back to the same entry.
        EXPECT_EQ(d.GetPage(), page) << what;
        EXPECT_EQ(d.GetOffs(), offs) << what;
        if (bTextIsRecordAfterHead) {
            // StarDict: the text at an address is the record without its head.
            EXPECT_GE(html.size(), at.size()) << what;
            EXPECT_EQ(html.substr(html.size() - at.size()), at) << what;
        } else {
            EXPECT_EQ(at, html) << what;
        }
    }
    return nFound;
}

TEST(OtherFormatsTest, EveryPdicHeadwordIsFoundAndShownAsHtml)
{
    QX_REQUIRE_FIXTURE(kPdic);
    COtherGroup g;
    const fs::path dic = g.Add(kPdic, false);
    ASSERT_FALSE(dic.empty());
    ASSERT_EQ(g.d.GetDictionaryCount(), 1);
    EXPECT_EQ(g.d.GetDictionaryName(0), u"Sample");
    EXPECT_TRUE(g.d.HaveSearchMethod(0, 0));
    EXPECT_TRUE(g.d.HaveSearchMethod(0, 2));
    EXPECT_FALSE(g.d.HaveSearchMethod(0, 1));
    EXPECT_FALSE(g.d.HaveSearchMethod(0, 8));
    EXPECT_TRUE(g.d.GetCopyright(0).empty());
    EXPECT_TRUE(g.d.GetMenu(0).empty());
    EXPECT_NE(g.d.DumpInfo(0).find(u"6.10"), std::u16string::npos) << Narrow(g.d.DumpInfo(0));

    CPDicReader reader;
    ASSERT_EQ(reader.Open(ToU16Path(dic)), 0);
    ASSERT_EQ(reader.SeekIndex(0), 0);
    std::vector<PDIC_ENTRY> all;
    PDIC_ENTRY e;
    while (reader.ReadNext(&e) == 0)
        all.push_back(e);
    ASSERT_EQ(all.size(), 46u);
    g.d.SelectSearchMethod(2);
    for (const PDIC_ENTRY& entry : all) {
        const size_t tab = entry.head.find(u'\t');
        const std::u16string key = entry.head.substr(0, tab);
        const std::u16string shown = tab == std::u16string::npos ? entry.head : entry.head.substr(tab + 1);
        EXPECT_EQ(CheckExactHits(g.d, 0, key, shown, false), 1) << Narrow(key);
    }
}

TEST(OtherFormatsTest, PdicNeighboursAndPhoneticOption)
{
    QX_REQUIRE_FIXTURE(kPdic);
    COtherGroup g;
    ASSERT_FALSE(g.Add(kPdic, false).empty());
    g.d.SelectSearchMethod(0);
    const int n = g.d.SearchWord(u"a");
    ASSERT_GT(n, 0);
    ASSERT_EQ(g.d.SelectItem(0), 0);
    EXPECT_FALSE(g.d.GetText().empty());
    EXPECT_TRUE(g.d.GetNextText().empty()) << "a PDIC dictionary has no next entry to show";
    EXPECT_TRUE(g.d.GetRawTextByAddr(0, 0, 0).empty());
    // The phonetic option changes nothing but pronunciations: the text
    // stays free of raw tags either way.
    g.d.SetPDicPhonetic(1);
    ExpectNoRawTags(g.d.GetText(), "phonetic");

    // Highlighting marks the query in the text, not in the markup, and
    // never in the text at an address.
    g.d.SetHighlight(1);
    g.d.SelectSearchMethod(2);
    ASSERT_EQ(g.d.SearchWord(u"Arabic"), 1);
    g.d.SelectItem(0);
    const std::u16string html = g.d.GetText();
    EXPECT_NE(html.find(u"<span class=\"head\"><span class=\"key\">Arabic</span></span>"), std::u16string::npos)
        << Narrow(html);
    EXPECT_EQ(g.d.GetTextByAddr(0, g.d.GetPage(), g.d.GetOffs()).find(u"class=\"key\""), std::u16string::npos);
}

TEST(OtherFormatsTest, EveryStarDictHeadwordIsFoundAndShownAsHtml)
{
    for (const char* rel : kStarDicts) {
        SCOPED_TRACE(rel);
        if (!fs::exists(qxtest::FixturePath(rel)))
            GTEST_SKIP() << "fixture missing: " << rel;
        COtherGroup g;
        const fs::path ifo = g.Add(rel, true);
        ASSERT_FALSE(ifo.empty());
        CStarDict dict;
        ASSERT_EQ(dict.Open(ifo), 1);
        EXPECT_EQ(Narrow(g.d.GetDictionaryName(0)), dict.BookName());
        EXPECT_EQ(Narrow(g.d.GetCopyright(0)).empty(), dict.BookName().empty());
        EXPECT_NE(g.d.DumpInfo(0).find(u"wordcount="), std::u16string::npos);
        EXPECT_TRUE(g.d.HaveSearchMethod(0, 2));
        EXPECT_FALSE(g.d.HaveSearchMethod(0, 5));
        g.d.SelectSearchMethod(2);
        std::string last;
        for (uint32_t i = 0; i < dict.EntryCount(); ++i) {
            STARDICT_ENTRY e;
            ASSERT_TRUE(dict.GetEntry(i, &e));
            const std::string word(e.word);
            if (word == last)
                continue;   // one search shows every record of a headword
            last = word;
            EXPECT_GE(CheckExactHits(g.d, 0, Utf8ToUtf16(word), Utf8ToUtf16(word), true), 1) << word;
        }
    }
}

TEST(OtherFormatsTest, SynonymHitsShowTheMainHeadword)
{
    const char* rel = "stardict/004-bar.sd/004-bar.ifo";
    QX_REQUIRE_FIXTURE(rel);
    COtherGroup g;
    const fs::path ifo = g.Add(rel, true);
    ASSERT_FALSE(ifo.empty());
    CStarDict dict;
    ASSERT_EQ(dict.Open(ifo), 1);
    // Every synonym is found as the entry it names, under that entry's headword.
    std::vector<std::u16string> titles;
    for (uint32_t i = 0; i < dict.EntryCount(); ++i) {
        STARDICT_ENTRY e;
        ASSERT_TRUE(dict.GetEntry(i, &e));
        titles.push_back(Utf8ToUtf16(std::string(e.word)));
    }
    ASSERT_FALSE(titles.empty());
    g.d.SelectSearchMethod(2);
    const fs::path syn = ifo.parent_path() / "004-bar.syn";
    ASSERT_TRUE(fs::exists(syn));
    const std::vector<uint8_t> bytes = qxtest::ReadFileBytes(syn);
    // .syn: word, NUL, u32 big-endian entry number.
    for (size_t p = 0; p < bytes.size();) {
        size_t q = p;
        while (q < bytes.size() && bytes[q] != 0)
            ++q;
        if (q + 5 > bytes.size())
            break;
        const std::string word(bytes.begin() + long(p), bytes.begin() + long(q));
        const uint32_t nEntry = (uint32_t(bytes[q + 1]) << 24) | (uint32_t(bytes[q + 2]) << 16) |
                                (uint32_t(bytes[q + 3]) << 8) | uint32_t(bytes[q + 4]);
        p = q + 5;
        ASSERT_LT(nEntry, titles.size());
        const int n = g.d.SearchWord(Utf8ToUtf16(word));
        bool bMain = false;
        for (int i = 0; i < n; ++i) {
            g.d.SelectItem(i);
            bMain = bMain || g.d.GetTitle() == titles[nEntry];
        }
        EXPECT_TRUE(bMain) << word << " should show " << Narrow(titles[nEntry]);
    }
}

TEST(OtherFormatsTest, SearchOfAllDictionariesMixesABookAndTheFormats)
{
    const char* book = "epwing/basic/CATALOGS";
    const char* star = "stardict/100-en-de-v4.sd/100-en-de-v4.ifo";
    QX_REQUIRE_FIXTURE(book);
    QX_REQUIRE_FIXTURE(kPdic);
    QX_REQUIRE_FIXTURE(star);
    COtherGroup g;
    ASSERT_EQ(g.d.AddCatalog(ToU16Path(qxtest::FixturePath(book))), 1);
    const int nBooks = g.d.GetDictionaryCount();
    ASSERT_GT(nBooks, 0);
    ASSERT_FALSE(g.Add(kPdic, false).empty());
    ASSERT_FALSE(g.Add(star, true).empty());
    ASSERT_EQ(g.d.GetDictionaryCount(), nBooks + 2);
    const int nPdic = nBooks;
    const int nStar = nBooks + 1;

    // Per dictionary first, then all together: the same hits, dictionary by
    // dictionary in group order.
    g.d.SelectSearchMethod(0);
    std::vector<std::pair<int, std::u16string>> each;
    for (int dictno = 0; dictno < g.d.GetDictionaryCount(); ++dictno) {
        g.d.SelectDictionary(dictno);
        const int n = g.d.SearchWord(u"a");
        for (int i = 0; i < n; ++i) {
            g.d.SelectItem(i);
            each.emplace_back(dictno, g.d.GetTitle());
        }
    }
    g.d.SelectDictionary(0);
    g.d.SetSearchAllDict(1);
    const int nAll = g.d.SearchWord(u"a");
    ASSERT_EQ(size_t(nAll), each.size());
    bool bPdic = false, bStar = false;
    for (int i = 0; i < nAll; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(g.d.SelectItem(i), i);
        EXPECT_EQ(g.d.GetDictionaryNumber(), each[size_t(i)].first);
        EXPECT_EQ(g.d.GetTitle(), each[size_t(i)].second);
        const std::u16string html = g.d.GetText();
        EXPECT_FALSE(html.empty());
        ExpectNoRawTags(html, "all dictionaries");
        bPdic = bPdic || g.d.GetDictionaryNumber() == nPdic;
        bStar = bStar || g.d.GetDictionaryNumber() == nStar;
    }
    EXPECT_TRUE(bPdic);
    EXPECT_TRUE(bStar);
}

}  // namespace
