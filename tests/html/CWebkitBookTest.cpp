// CWebkitBookTest.cpp -- real EPWING books through the decoder and the page
// builder: every entry's HTML shows exactly the entry's text, the plain and
// the EBZip copy give the same pages, and a few entries are pinned by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/CWebkit.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "reader/CEBReader.h"
#include "support/Fixtures.h"
#include "text/Cp932.h"

namespace {

// Each capacity counts units of its own buffer: bytes for the tagged text, 16-bit units for the
// HTML. The HTML gets four units for each byte of text, since a short tag can become a long
// anchor.
constexpr size_t kTextCap = 64 * 1024;
constexpr size_t kHtmlCap = 256 * 1024;
// Entries of the small fixture books are few; this bounds a walk that
// would not advance.
constexpr int kMaxEntries = 10000;

// The text of tagged entry text: tags left out, CR LF as one line feed,
// the three character entities resolved, the runs between them Shift_JIS.
// Gaiji entities have no text of their own yet.
std::u16string TaggedText(const std::string& tagged)
{
    std::u16string out;
    std::string run;
    // Bytes are collected and decoded as a whole run, because decoding them one by one would split
    // double-byte characters. Each branch flushes before it appends its own character, which keeps
    // the output in text order.
    auto flush = [&] {
        out += Cp932ToU16String(run);
        run.clear();
    };
    // Comparing single bytes is enough here: the second byte of a Shift_JIS character is 0x40 or
    // above, so it cannot be mistaken for '<', '&', ';', '>' or a carriage return.
    for (size_t i = 0; i < tagged.size(); ++i) {
        char c = tagged[i];
        if (c == '<') {
            size_t e = tagged.find('>', i);
            // A tag without an end swallows the rest of the text, as setting the index to the size
            // ends the loop.
            i = e == std::string::npos ? tagged.size() : e;
            flush();
        } else if (c == '&') {
            size_t e = tagged.find(';', i);
            std::string entity = tagged.substr(i, e == std::string::npos ? std::string::npos : e - i + 1);
            flush();
            if (entity == "&amp;")
                out += u'&';
            else if (entity == "&lt;")
                out += u'<';
            else if (entity == "&gt;")
                out += u'>';
            // An entity other than the three above adds nothing, but is skipped up to its
            // semicolon all the same.
            i = e == std::string::npos ? tagged.size() : e;
        } else if (c == '\r') {
            flush();
            out += u'\n';
            // The line feed of a pair is skipped, so CR LF gives one break. A line feed on its own
            // takes the last branch and stays in the run.
            if (i + 1 < tagged.size() && tagged[i + 1] == '\n')
                ++i;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// The visible text of the HTML: elements left out, references resolved.
std::u16string VisibleHtml(const std::u16string& html)
{
    std::u16string out;
    for (size_t i = 0; i < html.size(); ++i) {
        // Dropping "<br/>" loses no line break, since the converter writes a line feed after it,
        // and that one matches the line feed from TaggedText.
        if (html[i] == u'<') {
            size_t e = html.find(u'>', i);
            i = e == std::u16string::npos ? html.size() : e;
        } else if (html[i] == u'&') {
            size_t e = html.find(u';', i);
            std::u16string ref = html.substr(i, e - i + 1);
            if (ref == u"&amp;")
                out += u'&';
            else if (ref == u"&lt;")
                out += u'<';
            else if (ref == u"&gt;")
                out += u'>';
            else if (ref.size() > 3 && ref[1] == u'#')
                out += char16_t(std::stoul(std::string(ref.begin() + 2, ref.end() - 1)));
            i = e;
        } else {
            out += html[i];
        }
    }
    return out;
}

// The address is kept beside the text and its HTML so that a failed comparison can say where in
// the book the entry lies.
struct Entry
{
    ADDRPTR addr;
    std::string tagged;
    std::u16string html;
};

// Every entry of the text area, first to last, each converted to HTML.
std::vector<Entry> ReadAllEntries(const std::string& relPath, const char* szDir)
{
    // A book that does not open, or has no such area, gives an empty list and no failure here; the
    // tests notice it through the number of entries.
    std::vector<Entry> entries;
    CEBReader reader;
    if (reader.OpenBook(qxtest::FixturePath(relPath).u16string(), 1, 1) != 1)
        return entries;
    const AREA_INFO* pText = reader.FindAreaById(0x00);
    if (pText == nullptr)
        return entries;
    CEBXOpt options;
    CWebkit webkit(&options);
    WEBKIT_BOOK book;
    book.nType = kDictTypeEPWING;
    book.szDir = szDir;
    // The buffers are shared by all rounds of the loop, so each entry copies out its own part
    // before the next read overwrites them.
    std::vector<char> text(kTextCap);
    std::vector<char16_t> html(kHtmlCap);
    ADDRPTR addr{pText->firstPage, 0};
    while (addr.page != 0 && entries.size() < size_t(kMaxEntries)) {
        // ReadText takes no address: it reads from the cursor, so page and offset must both be set
        // first.
        reader.Cursor().SetPage(addr.page);
        reader.Cursor().SetOffset(addr.offs);
        size_t nLen = reader.Decoder().ReadText(text.data(), text.size(), nullptr, 1, 0);
        if (nLen == 0)
            break;
        Entry e;
        e.addr = addr;
        e.tagged.assign(text.data(), nLen);
        int nUnits = webkit.ConvertBook(book, 0, text.data(), int(nLen), html.data(), int(html.size()),
                                        nullptr, nullptr, nullptr);
        e.html.assign(html.data(), size_t(nUnits));
        entries.push_back(e);
        // This is asked after ReadText without moving the cursor again, as the decoder gives the
        // address that follows the entry just read.
        ADDRPTR next = reader.Decoder().NextTextAddress();
        // The next address must lie strictly after this one, page first, then offset. From 5:100,
        // both 5:100 and 4:900 end the walk, while 5:102 and 6:0 continue it. The entry just read
        // is already stored.
        if (next.page < addr.page || (next.page == addr.page && next.offs <= addr.offs))
            break;
        addr = next;
    }
    return entries;
}

// One book in its two storage forms. The directory name is handed to the converter and comes back
// as the class of the opening division.
struct BookCase
{
    const char* szName;
    const char* szPlain;
    const char* szZipped;
    const char* szDir;
};

const BookCase kBooks[] = {
    {"test", "epwing/basic/test/DATA/HONMON", "epwing/ebzip/test/DATA/HONMON", "test"},
    {"chimei", "epwing/basic/chimei/DATA/HONMON", "epwing/ebzip/chimei/DATA/HONMON", "chimei"},
};

TEST(CWebkitBook, VisibleTextOfEveryEntryEqualsItsText)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    for (const BookCase& c : kBooks) {
        std::vector<Entry> entries = ReadAllEntries(c.szPlain, c.szDir);
        // Without this check a book that failed to open would pass, as the loop below would have
        // nothing to compare.
        EXPECT_GT(entries.size(), 1u) << c.szName;
        for (const Entry& e : entries) {
            EXPECT_EQ(VisibleHtml(e.html), TaggedText(e.tagged))
                << c.szName << " entry at " << e.addr.page << ":" << e.addr.offs;
            std::u16string open = u"<div class=\"" + Cp932ToU16String(c.szDir) + u"\">";
            EXPECT_EQ(e.html.compare(0, open.size(), open), 0) << c.szName;
            // Eight X's stand in a link's anchor until its end tag supplies the page, so finding
            // them means a target was not filled in.
            EXPECT_EQ(e.html.find(u"XXXXXXXX"), std::u16string::npos) << "unpatched link in " << c.szName;
        }
    }
}

TEST(CWebkitBook, EbzipCopyGivesTheSamePages)
{
    // The file on disk ends in ".ebz", while the paths in kBooks leave that out; finding the
    // compressed file is left to the reader.
    QX_REQUIRE_FIXTURE("epwing/ebzip/test/DATA/HONMON.ebz");
    for (const BookCase& c : kBooks) {
        std::vector<Entry> plain = ReadAllEntries(c.szPlain, c.szDir);
        std::vector<Entry> zipped = ReadAllEntries(c.szZipped, c.szDir);
        // This must stop the test when it fails, because the loop indexes both lists by the size
        // of the first.
        ASSERT_EQ(plain.size(), zipped.size()) << c.szName;
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(plain[i].html, zipped[i].html) << c.szName << " entry " << i;
    }
}

struct PinnedCase
{
    const char* szName;
    const char* szPath;
    const char* szDir;
    // Counted from zero in reading order, so 2 means the third entry of the text area.
    size_t nEntry;
    std::u16string html;
};

const PinnedCase kPinned[] = {
    {"test, first entry", "epwing/basic/test/DATA/HONMON", "test", 0,
     u"<div class=\"test\"><b><span class=\"head\">This</span></b><br/>\n"
     u"<div class=\"i2\">\u3053\u308C<br/>\n</div></div>"},
    {"test, last entry with text", "epwing/basic/test/DATA/HONMON", "test", 2,
     u"<div class=\"test\"><b><span class=\"head\">Here</span></b><br/>\n"
     u"<div class=\"i2\">\u3053\u3053<br/>\n</div><!-- EOF --></div>"},
    {"chimei, Tokyo", "epwing/basic/chimei/DATA/HONMON", "chimei", 1,
     u"<div class=\"chimei\"><b><span class=\"head\">Tokyo</span></b><br/>\n"
     u"<div class=\"i2\">\u6771\u4EAC<br/>\n</div></div>"},
    {"chimei, full-width letter", "epwing/basic/chimei/DATA/HONMON", "chimei", 0,
     u"<div class=\"chimei\"><b><span class=\"head\">OmegaT</span></b><br/>\n"
     u"<div class=\"i2\">\u30AA\u30E1\u30AC\uFF34<br/>\n</div></div>"},
};

TEST(CWebkitBook, EntriesCheckedByHand)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    for (const PinnedCase& c : kPinned) {
        std::vector<Entry> entries = ReadAllEntries(c.szPath, c.szDir);
        ASSERT_GT(entries.size(), c.nEntry) << c.szName;
        EXPECT_EQ(entries[c.nEntry].html, c.html) << c.szName;
    }
}

// Through the group: the entry record gives the division's class and the
// dictionary number of the callbacks; numbers outside the group fail
// without touching the output.
TEST(CWebkitBook, ConvertThroughTheGroup)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    CEBGroup group;
    ASSERT_EQ(group.AddCatalog(qxtest::FixturePath("epwing/basic/CATALOGS").u16string()), 1);
    // With two dictionaries the valid numbers are 0 and 1, which makes 2 the first one outside.
    ASSERT_EQ(group.GetCount(), 2);
    CEBXOpt options;
    CWebkit webkit(&options);
    const std::string tagged = "<LINK>x</LINK[00000002:0024]>";
    // The filler shows whether a failing call wrote anything; it is renewed before each such call
    // below, since the successful one overwrites it.
    std::vector<char16_t> out(1024, u'#');
    int n = webkit.ConvertToHTML(&group, 1, 0, tagged.data(), int(tagged.size()), out.data(), int(out.size()),
                                 nullptr, u"", nullptr, nullptr);
    std::u16string html(out.data(), size_t(n));
    EXPECT_EQ(html.rfind(u"<div class=\"chimei\">", 0), 0u) << std::string(html.begin(), html.end());
    // Dictionary 1 appears padded to three digits, after the page and offset from the end tag.
    EXPECT_NE(html.find(u"jumpPage,00000002:0024:001')"), std::u16string::npos);
    for (int nDict : {-1, 2, 100}) {
        std::fill(out.begin(), out.end(), u'#');
        EXPECT_EQ(webkit.ConvertToHTML(&group, nDict, 0, tagged.data(), int(tagged.size()), out.data(),
                                       int(out.size()), nullptr, u"", nullptr, nullptr),
                  0)
            << nDict;
        EXPECT_EQ(out[0], u'#') << nDict;
    }
}

}  // namespace
