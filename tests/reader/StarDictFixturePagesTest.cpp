// StarDictFixturePagesTest.cpp -- the pages of real StarDict dictionaries
// (the fixtures folder, copied to a temporary folder first) as the format
// seam and the page builder give them: a hit's entries under their
// headwords, or the record at an address alone, whole and cut to small
// pages. The expected texts were taken from the engine before the records'
// markup moved from the StarDict reader to the page builder, so they pin
// the HTML byte for byte: every field type of the mixed-type dictionaries
// (h, m, x, g and the others), records of HTML with right-to-left text and
// IPA, accented plain text, several records under one headword, and where a
// cut falls (never inside a tag, a reference or a character; a headword
// whole or not at all; the next entry whole or not at all).
#include "reader/CFormatStarDict.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/CStarDict.h"
#include "html/CEntryHtml.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

struct PAGE
{
    const char* szFolder;   // under stardict/ of the fixtures; the .ifo has the folder's name
    uint32_t nEntry;        // the entry's number in the index
    bool bHit;              // the entries of an exact search for its word; else the record at its address
    std::u16string text;    // the whole page
    std::vector<std::pair<int, size_t>> cuts;   // a page's capacity and the units of text it shows
};

const PAGE kPages[] = {
        {"stardict-mixed-types-1.sd", 0, true,
         u"<b><span class=\"head\">Entry 1: mixed of 3 types</span></b>HTML text: <b>bold</b>, "
         u"<i>italic</i><p>Plain text: line 1<br/>Plain text: line 2</p><p><k>XDXF text</k>\n<a"
         u"br>expression</abr>\n<dtrn>modelado <abr>m</abr> 3-D</dtrn></p>",
         {{58, 0}, {71, 69}, {98, 95}, {149, 146}, {183, 178}, {208, 206}}},
        {"stardict-mixed-types-1.sd", 0, false,
         u"HTML text: <b>bold</b>, <i>italic</i><p>Plain text: line 1<br/>Plain text: line 2</p"
         u"><p><k>XDXF text</k>\n<abr>expression</abr>\n<dtrn>modelado <abr>m</abr> 3-D</dtrn><"
         u"/p>",
         {{13, 11}, {40, 37}, {91, 88}, {125, 120}, {150, 148}}},
        {"stardict-mixed-types-1.sd", 2, true,
         u"<b><span class=\"head\">Entry 3: two plaintext</span></b><p>Line 1<br/>Line 2</p><p>"
         u"Line 3<br/>Line 4</p>",
         {{55, 0}, {57, 55}, {67, 64}, {77, 75}, {81, 79}, {91, 88}}},
        {"stardict-mixed-types-2.sd", 0, true,
         u"<b><span class=\"head\">Entry 1: mixed of 3 types</span></b>HTML text: <b>bold</b>, "
         u"<i>italic</i>\n<hr>\n<pre>Plain text: line 1<br/>Plain text: line 2</pre>\n<hr>\n<di"
         u"v class=\"article\"><div class=\"k\"><b>XDXF text</b></div>modelado <span class=\"ab"
         u"r\"><font color=\"green\"><i>m</i></font></span>  3-D</div>",
         {{58, 0}, {71, 69}, {156, 154}, {185, 180}, {233, 226}, {260, 244}}},
        {"stardict-mixed-types-2.sd", 0, false,
         u"HTML text: <b>bold</b>, <i>italic</i>\n<hr>\n<pre>Plain text: line 1<br/>Plain text:"
         u" line 2</pre>\n<hr>\n<div class=\"article\"><div class=\"k\"><b>XDXF text</b></div>m"
         u"odelado <span class=\"abr\"><font color=\"green\"><i>m</i></font></span>  3-D</div>",
         {{13, 11}, {98, 96}, {127, 122}, {175, 168}, {202, 186}}},
        {"002-plain-html.sd", 0, true,
         u"<b><span class=\"head\">Entry 1</span></b><p>Plaintext<br/>Line 2</p>",
         {{40, 0}, {42, 40}, {54, 52}, {56, 52}, {65, 63}, {67, 63}}},
        {"002-plain-html.sd", 1, true,
         u"<b><span class=\"head\">Entry 2</span></b><b>HTML</b>",
         {{40, 0}, {42, 40}, {43, 40}, {49, 47}, {50, 47}, {51, 47}}},
        {"004-bar.sd", 0, true,
         u"<b><span class=\"head\">a</span></b><p>neg1</p><b><span class=\"head\">a</span></b><"
         u"p>neg2</p>",
         {{34, 0}, {36, 34}, {50, 45}, {58, 45}, {66, 45}, {74, 45}}},
        {"100-en-de-v4.sd", 1, false,
         u"<div>/<font color=\"gray\">s</font>/, /<font color=\"gray\">z</font>/, /<font color="
         u"\"gray\">\u0259z</font>/, /<font color=\"gray\">\u026Az</font>/<br>\n<font class=\"g"
         u"rammar\" color=\"green\">particle</font><br>possessive marker<ol><li><div>-s</div></"
         u"li><li><div>der</div></li><li><div>des</div></li><li><div>von</div></li></ol></div>",
         {{5, 0}, {8, 6}, {80, 68}, {139, 134}, {197, 194}, {255, 250}}},
        {"100-en-fa.sd", 26, true,
         u"<b><span class=\"head\">AAA</span></b><div><div dir=\"rtl\"><font color=\"green\">\u0645"
         u"\u062E\u0641\u0641</font><br>\u0627\u0646\u062C\u0645\u0646 \u0627\u062A\u0648\u0645"
         u"\u0628\u06CC\u0644\u0631\u0627\u0646\u06CC \u0627\u0645\u0631\u06CC\u06A9\u0627</div"
         u"></div>",
         {{36, 0}, {38, 36}, {56, 41}, {74, 56}, {92, 87}, {109, 98}}},
        {"100-en-fa.sd", 26, false,
         u"<div><div dir=\"rtl\"><font color=\"green\">\u0645\u062E\u0641\u0641</font><br>\u0627"
         u"\u0646\u062C\u0645\u0646 \u0627\u062A\u0648\u0645\u0628\u06CC\u0644\u0631\u0627\u0646"
         u"\u06CC \u0627\u0645\u0631\u06CC\u06A9\u0627</div></div>",
         {{5, 0}, {7, 5}, {25, 20}, {43, 41}, {60, 55}, {77, 64}}},
        {"latin-francais", 1234, true,
         u"<b><span class=\"head\">Belgium</span></b><p>i, n : la Belgium</p>",
         {{40, 0}, {42, 40}, {43, 40}, {62, 60}, {63, 60}, {64, 60}}},
};

// The page of capacity nCapacity.
std::u16string Page(CFormatStarDict& part, CStarDict& dict, const PAGE& p, int nCapacity)
{
    STARDICT_ENTRY e;
    EXPECT_EQ(dict.GetEntry(p.nEntry, &e), 1) << p.szFolder;
    CEntryHtml page{size_t(nCapacity)};
    if (p.bHit) {
        CItemList list;
        part.WordSearch(Utf8ToUtf16(e.word).c_str(), kSearchExact, 0);
        part.DeliverHits(&list);
        part.GetHitEntries(list, 0, page.Sink(), nCapacity, 0, 1);
    } else {
        part.GetEntriesAt(uint32_t(e.nDataOffset), int(e.nDataSize), page.Sink(), nCapacity);
    }
    return page.Text();
}

TEST(StarDictFixturePages, WholeAndCut)
{
    QX_REQUIRE_FIXTURE("stardict");
    for (const PAGE& p : kPages) {
        const std::string folder = std::string("stardict/") + p.szFolder;
        if (!std::filesystem::exists(qxtest::FixturePath(folder)))
            continue;
        qxtest::CTempDir tmp;
        const auto copy = tmp.CopyIn(qxtest::FixturePath(folder));
        std::string name = p.szFolder;
        name = name.substr(0, name.find(".sd"));
        const auto ifo = copy / (name + ".ifo");
        CStarDict dict;
        ASSERT_EQ(dict.Open(ifo), 1) << folder;
        CFormatStarDict part;
        ASSERT_EQ(part.Open(ifo), 1) << folder;
        const std::string where = folder + " entry " + std::to_string(p.nEntry) + (p.bHit ? " (hit)" : " (address)");
        EXPECT_EQ(Page(part, dict, p, 1 << 16), p.text) << where;
        for (const auto& [nCapacity, nUnits] : p.cuts)
            EXPECT_EQ(Page(part, dict, p, nCapacity), p.text.substr(0, nUnits)) << where << ", capacity " << nCapacity;
    }
}

}  // namespace
