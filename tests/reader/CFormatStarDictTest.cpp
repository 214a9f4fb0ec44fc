// CFormatStarDictTest.cpp -- the entry text of the StarDict part of the
// format seam, the one place that builds it, as the page builder writes its
// pieces: each record under its headword
// in the page's headword markup, the headword as text, synonyms under the
// headword they name, every record of a headword unless one entry is asked
// for, the text at an address without its head, an entry that does not fit,
// and hits of a dictionary that was reopened.
#include "reader/CFormatStarDict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/StarDictBuilder.h"
#include "html/CEntryHtml.h"
#include "support/Fixtures.h"

namespace {

using namespace std::string_literals;

// The dictionary's entries and synonyms in a temporary folder, opened.
struct StarDictPart
{
    qxtest::CTempDir dir;
    std::filesystem::path ifo;
    CFormatStarDict part;

    StarDictPart()
    {
        qxtest::StarDictOptions opt;
        opt.synonyms = {{"hue", "tint"}};
        ifo = qxtest::WriteStarDict(dir.Path(), "dict",
                                    {{"a<b & \"c\"", "mx\0"s}, {"tint", "mt\0"s}, {"two", "mfirst\0"s},
                                     {"two", "msecond\0"s}},
                                    opt);
        EXPECT_EQ(part.Open(ifo), 1);
    }

    // The hits of query as the hit list holds them (list emptied first).
    const CItemList& Search(const char16_t* query, int nMethod)
    {
        list.Clear();
        part.WordSearch(query, nMethod, 0);
        part.DeliverHits(&list);
        return list;
    }

    CItemList list;
};

std::u16string HitText(CFormatStarDict& part, const CItemList& list, int nCapacity, int bOneEntry)
{
    CEntryHtml page{size_t(nCapacity)};
    part.GetHitEntries(list, 0, page.Sink(), nCapacity, bOneEntry, 1);
    return page.Text();
}

TEST(CFormatStarDictTest, EntriesUnderTheirHeadwords)
{
    StarDictPart d;
    struct Case
    {
        const char* szName;
        const char16_t* query;
        int nMethod;
        int bOneEntry;
        std::u16string text;
    };
    const Case kCases[] = {
        {"headword in the headword markup, its record after it", u"tint", kSearchExact, 1,
         u"<b><span class=\"head\">tint</span></b><p>t</p>"},
        {"headword as text: & < > \" as references", u"a<b", kSearchForward, 1,
         u"<b><span class=\"head\">a&lt;b &amp; &quot;c&quot;</span></b><p>x</p>"},
        {"a synonym shows the headword it names", u"hue", kSearchExact, 1,
         u"<b><span class=\"head\">tint</span></b><p>t</p>"},
        {"every record of a headword, each under it", u"two", kSearchExact, 0,
         u"<b><span class=\"head\">two</span></b><p>first</p><b><span class=\"head\">two</span></b><p>second</p>"},
        {"one entry when asked", u"two", kSearchExact, 1, u"<b><span class=\"head\">two</span></b><p>first</p>"},
    };
    for (const Case& c : kCases) {
        const CItemList& list = d.Search(c.query, c.nMethod);
        ASSERT_GT(list.GetCount(), 0) << c.szName;
        EXPECT_EQ(HitText(d.part, list, 4096, c.bOneEntry), c.text) << c.szName;
    }
}

TEST(CFormatStarDictTest, TextAtAnAddressIsTheRecordAlone)
{
    StarDictPart d;
    const CItemList& list = d.Search(u"tint", kSearchExact);
    ASSERT_EQ(list.GetCount(), 1);
    // The address the host is given for the hit (GetPage, GetOffs).
    CEntryHtml page{256};
    d.part.GetEntriesAt(CFormatStarDict::HostPage(list, 0), CFormatStarDict::HostOffs(list, 0), page.Sink(), 256);
    EXPECT_EQ(page.Text(), u"<p>t</p>");
}

TEST(CFormatStarDictTest, NoTextWhenTheEntryDoesNotFitOrTheHitIsStale)
{
    StarDictPart d;
    const CItemList& list = d.Search(u"tint", kSearchExact);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(HitText(d.part, list, 20, 1), u"") << "the head does not fit";
    EXPECT_EQ(HitText(d.part, list, 37, 1), u"") << "the head and its 0 do not fit";
    EXPECT_EQ(HitText(d.part, list, 46, 1), u"<b><span class=\"head\">tint</span></b><p>t</p>") << "just fits";
    // Reopened, the dictionary is another instance: the old hits are not its own.
    d.part.Close();
    ASSERT_EQ(d.part.Open(d.ifo), 1);
    EXPECT_EQ(HitText(d.part, list, 4096, 1), u"");
}

}  // namespace
