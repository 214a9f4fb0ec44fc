// PDicTextTest.cpp -- PDIC markup to tagged text, and the layout of PDIC
// entries read from built dictionaries.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicBuilder.h"
#include "formats/PDicText.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

// Checks PDIC markup turned into tagged text, first piece by piece with AppendPDicText and then as
// whole entries. The entry tests build a small dictionary, open it from a temporary folder, find a
// record by exact search and hand the hit with its reader to the text functions. Since entry text
// runs on into the following records unless bOneEntry is set, the order of the built records
// decides what is expected. The last test reads a dictionary from the fixtures folder instead.
struct CONVERT
{
    const char* szName;
    const char16_t* szIn;
    bool bMarkup;
    const char16_t* szOut;
};

// Colours change from red, green, blue to blue, green, red, with upper-case digits: #336699
// becomes 996633 and #a0b1c2 becomes C2B1A0. Without bMarkup the tags are escaped, but addresses
// are still marked, as the rows with false show.
const CONVERT kConvert[] = {
    {"tags, ampersand and an unknown tag", u"<b>bold</b> & <x>", true, u"<B>bold</B> &amp; &lt;x&gt;"},
    {"plain mode escapes every tag", u"<b>bold</b>", false, u"&lt;b&gt;bold&lt;/b&gt;"},
    {"font colour as blue, green, red", u"<font color=\"#336699\">", true, u"<COL=996633>"},
    {"red", u"<font color=\"#FF0000\">r</font>", true, u"<COL=0000FF>r</COL>"},
    {"unquoted colour, other attributes dropped", u"<FONT size=2 COLOR=#a0b1c2 face=x>t</Font>", true,
     u"<COL=C2B1A0>t</COL>"},
    {"font without a colour", u"<font size=3>t</font>", true, u"<COL=000000>t</COL>"},
    {"font without its end is text", u"<font color=#112233", true, u"&lt;font color=#112233"},
    {"a longer tag name is not font", u"<fontx>", true, u"&lt;fontx&gt;"},
    {"upper-case tags", u"<I>i</I><U>u</U><s>s</S>", true, u"<I>i</I><U>u</U><S>s</S>"},
    {"big is dropped, small is SUB", u"<big>B</big><small>s</small>", true, u"B<SUB>s</SUB>"},
    {"tab becomes a space", u"a\tb", true, u"a b"},
    {"file address ends before the space", u"see file:///c/x.txt now", true,
     u"see <URL>file:///c/x.txt</URL> now"},
    {"http address at the end is closed", u"http://a.example/p?q=1&r=2", false,
     u"<URL>http://a.example/p?q=1&amp;r=2</URL>"},
    {"https address ends before a non-ASCII letter", u"https://x.jpの", true, u"<URL>https://x.jp</URL>の"},
    {"address ends before a tag", u"http://x.org<b>b</b>", true, u"<URL>http://x.org</URL><B>b</B>"},
    {"address ends before >", u"<http://x.org>", false, u"&lt;<URL>http://x.org</URL>&gt;"},
    {"two addresses", u"http:a file:b", true, u"<URL>http:a</URL> <URL>file:b</URL>"},
    {"a word containing http without colon", u"https", true, u"https"},
    {"line breaks are kept", u"a\r\nb", true, u"a\r\nb"},
};

TEST(PDicTextTest, ConvertsMarkupAndAddresses)
{
    for (const CONVERT& c : kConvert) {
        std::u16string out;
        AppendPDicText(&out, c.szIn, c.bMarkup);
        EXPECT_EQ(out, c.szOut) << c.szName;
    }
}

// A built dictionary in a temporary folder, opened.
class CEntryDic
{
public:
    // The result of Open is kept instead of asserted here, because the ASSERT macros of GoogleTest
    // cannot be used in a constructor. Tests must check OpenResult before they use the reader.
    CEntryDic(const std::vector<qxtest::PDIC_BUILD_RECORD>& recs, int nMajor)
    {
        qxtest::PDIC_BUILD_OPTIONS o;
        o.nMajor = nMajor;
        o.bBocu = nMajor >= 5;
        // With two records to a logical block, the three records of EntryRecords need two blocks,
        // so reading on from the first to the last crosses a block border.
        o.nRecordsPerBlock = 2;
        const std::filesystem::path path = m_dir.Path() / "E.DIC";
        qxtest::WriteFileBytes(path, qxtest::BuildPDic(recs, o));
        m_nOpen = m_reader.Open(ToU16Path(path));
    }
    virtual ~CEntryDic() = default;
    CPDicReader& Reader() { return m_reader; }
    int OpenResult() const { return m_nOpen; }

    // The first hit of an exact search.
    PDIC_HIT Hit(const char16_t* szWord)
    {
        m_reader.Search(szWord, true, 0, nullptr);
        const PDIC_HIT* p = m_reader.GetHits(nullptr);
        // The hit is returned by value, so it does not depend on the reader's hit list when the
        // next search runs. Without a list the result is a default hit.
        return p ? p[0] : PDIC_HIT();
    }

private:
    // Members are destroyed in reverse order, so the reader goes before the folder that holds its
    // file.
    qxtest::CTempDir m_dir;
    CPDicReader m_reader;
    int m_nOpen = -1;
};

// In version 6 a headword field holds the search key and the form to show, parted by a tab:
// "cat\tCat" is found as cat and shown as Cat. The first record alone is extended, and its & and <
// test the escaping in the example and the pronunciation.
std::vector<qxtest::PDIC_BUILD_RECORD> EntryRecords(bool bVersion6)
{
    std::vector<qxtest::PDIC_BUILD_RECORD> v;
    v.push_back(qxtest::Rec(bVersion6 ? u"cat\tCat" : u"cat", u"a <b>small</b> animal"));
    v.back().bExtended = true;
    v.back().example = u"the cat & the hat";
    v.back().pron = u"k<t";
    v.back().nLevel = 3;
    v.push_back(qxtest::Rec(bVersion6 ? u"dog\tDog" : u"dog", u"barks"));
    v.push_back(qxtest::Rec(bVersion6 ? u"eel\tEel" : u"eel", u"swims"));
    return v;
}

std::u16string EntryText(CPDicReader& r, const PDIC_HIT& hit, size_t nCap, const PDIC_TEXT_OPTIONS& o)
{
    // The buffer has one unit more than the function is told of. That unit must keep its # and
    // buf[n] must be zero, so a write past nCap, or a text that leaves no room for its closing
    // zero, fails the test.
    std::vector<char16_t> buf(nCap + 1, u'#');
    const size_t n = PDicEntryText(r, hit, buf.data(), nCap, o);
    EXPECT_EQ(buf[n], 0);
    EXPECT_EQ(buf[nCap], u'#');
    return std::u16string(buf.data(), n);
}

// The parts come in the order headword, pronunciation between slashes, translation, example and
// level. The texts are escaped, so k<t becomes k&lt;t.
const std::u16string kCat = u"<INDENT=01><HEAD>Cat</HEAD>\r<INDENT=02>/<PHO>k&lt;t</PHO>/\r<BR>"
                            u"a <B>small</B> animal\r<BR>the cat &amp; the hat\r<BR>【レベル】3\r<BR>";
const std::u16string kDog = u"<INDENT=01><HEAD>Dog</HEAD>\r<INDENT=02>barks\r<BR>";
const std::u16string kEel = u"<INDENT=01><HEAD>Eel</HEAD>\r<INDENT=02>swims\r<BR>";

TEST(PDicTextTest, EntryLayoutAndTheEntriesAfterIt)
{
    CEntryDic d(EntryRecords(true), 6);
    ASSERT_EQ(d.OpenResult(), 0);
    PDIC_TEXT_OPTIONS o;
    o.bPhonetic = true;
    o.bOneEntry = true;
    const PDIC_HIT cat = d.Hit(u"cat");
    EXPECT_EQ(EntryText(d.Reader(), cat, 4000, o), kCat);
    o.bOneEntry = false;
    EXPECT_EQ(EntryText(d.Reader(), cat, 4000, o), kCat + kDog + kEel);
    o.bPhonetic = false;
    EXPECT_EQ(EntryText(d.Reader(), d.Hit(u"dog"), 4000, o), kDog + kEel);
    // The flag is set before the call, yet dog still comes out and eel does not: a stop takes
    // effect after the first entry, not in the middle of it.
    std::atomic<bool> bStop{true};
    o.pStop = &bStop;
    EXPECT_EQ(EntryText(d.Reader(), d.Hit(u"dog"), 4000, o), kDog);
}

TEST(PDicTextTest, EntriesThatDoNotFitAreLeftOutWhole)
{
    CEntryDic d(EntryRecords(true), 6);
    ASSERT_EQ(d.OpenResult(), 0);
    const PDIC_HIT dog = d.Hit(u"dog");
    PDIC_TEXT_OPTIONS o;
    // Each entry needs its texts (7 + 5 units) plus 50 free.
    EXPECT_EQ(EntryText(d.Reader(), dog, 61, o), u"");
    EXPECT_EQ(EntryText(d.Reader(), dog, 62, o), kDog);
    // The second entry also has 7 + 5 units and needs 50 free, so it fits when 62 units remain
    // after the text of the first.
    EXPECT_EQ(EntryText(d.Reader(), dog, kDog.size() + 62, o), kDog + kEel);
    // The soft limit holds back later entries just as a smaller buffer would. One unit less than
    // eel needs leaves it out, though the buffer has 4000.
    o.nSoftLimit = kDog.size() + 61;
    EXPECT_EQ(EntryText(d.Reader(), dog, 4000, o), kDog);
    EXPECT_EQ(EntryText(d.Reader(), PDIC_HIT{99, 0, 2}, 4000, o), u"");
}

TEST(PDicTextTest, OlderVersionsKeepTheTabInTheHeadword)
{
    // Before version 6 the tab does not part the headword. The whole of "a\tb" is the search key,
    // and the tab is shown as a space.
    std::vector<qxtest::PDIC_BUILD_RECORD> recs{qxtest::Rec(u"a\tb", u"t")};
    for (int nMajor : {4, 5}) {
        CEntryDic d(recs, nMajor);
        ASSERT_EQ(d.OpenResult(), 0);
        PDIC_TEXT_OPTIONS o;
        EXPECT_EQ(EntryText(d.Reader(), d.Hit(u"a\tb"), 4000, o),
                  u"<INDENT=01><HEAD>a b</HEAD>\r<INDENT=02>t\r<BR>") << nMajor;
    }
}

TEST(PDicTextTest, TextAtAnAddressAndTheHeadwordOfAHit)
{
    CEntryDic d(EntryRecords(true), 6);
    ASSERT_EQ(d.OpenResult(), 0);
    const PDIC_HIT eel = d.Hit(u"eel");
    char16_t buf[400];
    PDIC_TEXT_OPTIONS o;
    // The call fills buf before the string constructor copies from it, in whatever order the two
    // arguments are evaluated.
    EXPECT_EQ(std::u16string(buf, PDicTextAt(d.Reader(), eel.nIndex, eel.nPos, buf, 400, o)), kEel);
    // Three past the start of the record is not where a record begins, so nothing is written but
    // the closing zero.
    EXPECT_EQ(PDicTextAt(d.Reader(), eel.nIndex, eel.nPos + 3, buf, 400, o), 0u);
    EXPECT_EQ(buf[0], 0);
    size_t nPool = 0;
    const uint8_t* pPool = d.Reader().GetPool(&nPool);
    EXPECT_EQ(std::u16string(buf, PDicHeadwordText(d.Reader(), eel, pPool, nPool, buf, 400)), u"Eel");
    // The capacity counts the closing zero, so 3 units hold two letters and the headword is cut to
    // Ee.
    EXPECT_EQ(std::u16string(buf, PDicHeadwordText(d.Reader(), eel, pPool, nPool, buf, 3)), u"Ee");
    PDIC_HIT outside = eel;
    // An offset equal to the pool size is the first one outside the pool and must give no text.
    outside.nHeadOffs = uint32_t(nPool);
    EXPECT_EQ(PDicHeadwordText(d.Reader(), outside, pPool, nPool, buf, 400), 0u);
}

TEST(PDicTextTest, SampleEntryWithMarkup)
{
    QX_REQUIRE_FIXTURE("pdic/Sample.dic");
    CPDicReader r;
    ASSERT_EQ(r.Open(ToU16Path(qxtest::FixturePath("pdic/Sample.dic"))), 0);
    ASSERT_EQ(r.Search(u"{simple html example}", true, 0, nullptr), 1);
    std::vector<char16_t> buf(20000);
    PDIC_TEXT_OPTIONS o;
    o.bOneEntry = true;
    const std::u16string s(buf.data(), PDicEntryText(r, r.GetHits(nullptr)[0], buf.data(), buf.size(), o));
    // A search backwards from position 0 can match only at the very start, so this tests how the
    // text begins without fixing what follows.
    EXPECT_EQ(s.rfind(u"<INDENT=01><HEAD>Simple HTML Example</HEAD>\r<INDENT=02>big\r\n<B>bold</B>\r\n<I>Italic</I>", 0),
              0u);
    EXPECT_EQ(s.find(u"<big>"), std::u16string::npos);
}

}  // namespace
