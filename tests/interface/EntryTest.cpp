// EntryTest.cpp -- book entries end to end through the public class: the
// real EPWING books (plain and EBZip copies) walked entry by entry forwards
// and back, every entry's tagged text and HTML compared between the copies
// and with the book's own text; links and their callbacks, and entries that
// are only a reference to another place, over books built here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// The characters an entity stands for (the entities of tagged text and the
// numeric character references of the HTML); the entity itself when unknown.
std::u16string Entity(const std::u16string& e)
{
    if (e == u"&amp;")
        return u"&";
    if (e == u"&lt;")
        return u"<";
    if (e == u"&gt;")
        return u">";
    if (e.size() > 3 && e[1] == u'#') {
        char32_t c = 0;
        for (size_t i = 2; i + 1 < e.size(); ++i)
            c = c * 10 + char32_t(e[i] - u'0');
        if (c < 0x10000)
            return std::u16string(1, char16_t(c));
        c -= 0x10000;
        return {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
    }
    return e;
}

// What a reader sees of marked-up text: tags dropped, entities resolved,
// CR LF (tagged text) and "\n" after "<br/>" (HTML) both as one "\n".
std::u16string Visible(const std::u16string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == u'<') {
            size_t j = s.find(u'>', i);
            i = j == std::u16string::npos ? s.size() : j + 1;
        } else if (s[i] == u'&') {
            size_t j = s.find(u';', i);
            if (j == std::u16string::npos || j - i > 9) {
                out += s[i++];
                continue;
            }
            out += Entity(s.substr(i, j - i + 1));
            i = j + 1;
        } else if (s[i] == u'\r') {
            ++i;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// HTML of the page builder: a line break is "<br/>" and a newline, the
// newline being layout only.
std::u16string VisibleHtml(std::u16string html)
{
    for (size_t p; (p = html.find(u"<br/>\n")) != std::u16string::npos;)
        html.replace(p, 6, u"\n");
    return Visible(html);
}

struct Addr
{
    unsigned page;
    int offs;
    bool operator==(const Addr&) const = default;
};

std::string Show(const Addr& a)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u:%d", a.page, a.offs);
    return buf;
}

// An engine over the books below a folder, found by scanning.
struct Engine
{
    Quillex::Dictionary d;
    qxtest::CTempDir data;

    explicit Engine(const fs::path& books)
    {
        d.InitializeDictionary();
        d.SetDataPath(data.Path().u16string());
        d.SetDictionaryPath(books.u16string());
        nDicts = d.SelectGroup(u"TAVOLET.grp", true);
    }
    ~Engine() { d.FinalizeDictionary(); }
    int Find(const std::u16string& dir)
    {
        for (int i = 0; i < nDicts; ++i)
            if (d.GetDirName(i) == dir)
                return i;
        return -1;
    }
    Addr Here() { return {d.GetPage(), d.GetOffs()}; }

    int nDicts = 0;
};

// ---- the real EPWING books ----

// The entries of each subbook as read by hand from its text area (page 2 of
// DATA/HONMON, index table entry 0x00): where each entry starts, what a
// reader sees of it, and where the text ends (the end-of-text code). An entry
// after the first starts at its keyword code, which ends the one before.
struct RealEntry
{
    int offs;
    const char16_t* visible;
};
struct RealBook
{
    const char* szDir;
    std::vector<RealEntry> entries;
    int nEndOffs;
    // Going back from the text end: each entry is found at its keyword code,
    // the first one also just after the begin-of-text code.
    std::vector<int> back;
};

const uint32_t kRealTextPage = 2;

const RealBook kRealBooks[] = {
    {"test",
     {{0, u"This\nこれ\n"}, {36, u"That\nあれ\n"}, {74, u"Here\nここ\n"}},
     104,
     {74, 40, 6, 2}},
    {"chimei",
     {{0, u"OmegaT\nオメガＴ\n"}, {44, u"Tokyo\n東京\n"}, {84, u"saitama\n埼玉\n"}},
     120,
     {84, 48, 6, 2}},
};

// The pages of a walk: forward from the start of the text, then back.
struct Walk
{
    std::vector<Addr> fwd, back;
    std::vector<std::u16string> fwdHtml, backHtml;
    std::vector<std::u16string> raw;   // tagged text at each address of fwd
};

Walk WalkBook(Engine& e, int dict)
{
    Walk w;
    std::u16string t = e.d.GetTextByAddr(dict, kRealTextPage, 0);
    for (int n = 0; !t.empty() && n < 100; ++n) {
        w.fwd.push_back(e.Here());
        w.fwdHtml.push_back(t);
        t = e.d.GetNextText();
    }
    for (std::u16string b = e.d.GetPrevText(); !b.empty() && w.back.size() < 100;
         b = e.d.GetPrevText()) {
        w.back.push_back(e.Here());
        w.backHtml.push_back(b);
    }
    for (const Addr& a : w.fwd)
        w.raw.push_back(e.d.GetRawTextByAddr(dict, int(a.page), a.offs));
    return w;
}

void CheckWalk(const RealBook& book, const Walk& w, const char* szCopy)
{
    SCOPED_TRACE(std::string(szCopy) + " " + book.szDir);
    // Forward: every entry in order, then the end of the text (a page with
    // nothing to read), then no more.
    ASSERT_EQ(w.fwd.size(), book.entries.size() + 1);
    for (size_t i = 0; i < book.entries.size(); ++i) {
        EXPECT_EQ(w.fwd[i], (Addr{kRealTextPage, book.entries[i].offs})) << Show(w.fwd[i]);
        EXPECT_EQ(VisibleHtml(w.fwdHtml[i]), book.entries[i].visible) << i;
        // The HTML shows exactly the book's text of the entry.
        EXPECT_EQ(VisibleHtml(w.fwdHtml[i]), Visible(w.raw[i])) << i;
    }
    EXPECT_EQ(w.fwd.back(), (Addr{kRealTextPage, book.nEndOffs}));
    EXPECT_EQ(VisibleHtml(w.fwdHtml.back()), u"");
    EXPECT_NE(w.fwdHtml.back().find(u"<!-- EOF -->"), std::u16string::npos);
    // Back: the entries again in reverse order down to the first.
    ASSERT_EQ(w.back.size(), book.back.size());
    for (size_t i = 0; i < w.back.size(); ++i)
        EXPECT_EQ(w.back[i], (Addr{kRealTextPage, book.back[i]})) << i;
    const size_t n = book.entries.size();
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(VisibleHtml(w.backHtml[i]), book.entries[n - 1 - i].visible) << i;
    EXPECT_EQ(VisibleHtml(w.backHtml.back()), book.entries[0].visible);
}

TEST(EntryRealBooks, PlainAndEbzipCopiesWalkAlike)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
    qxtest::CTempDir plainDir, ebzDir;
    Engine plain(plainDir.CopyIn(qxtest::FixturePath("epwing/basic")));
    Engine ebz(ebzDir.CopyIn(qxtest::FixturePath("epwing/ebzip")));
    ASSERT_EQ(plain.nDicts, 2);
    ASSERT_EQ(ebz.nDicts, 2);
    for (const RealBook& book : kRealBooks) {
        const std::u16string dir(book.szDir, book.szDir + std::char_traits<char>::length(book.szDir));
        const int p = plain.Find(dir), z = ebz.Find(dir);
        ASSERT_GE(p, 0) << book.szDir;
        ASSERT_EQ(z, p) << book.szDir;
        Walk wp = WalkBook(plain, p);
        Walk wz = WalkBook(ebz, z);
        CheckWalk(book, wp, "plain");
        CheckWalk(book, wz, "ebzip");
        // Page for page the same book: the same tagged text and HTML.
        EXPECT_EQ(wz.fwd, wp.fwd) << book.szDir;
        EXPECT_EQ(wz.raw, wp.raw) << book.szDir;
        EXPECT_EQ(wz.fwdHtml, wp.fwdHtml) << book.szDir;
        EXPECT_EQ(wz.backHtml, wp.backHtml) << book.szDir;
    }
}

// Read continuously, the text of each subbook is one page: its entries in
// order, each after the first below a rule.
TEST(EntryRealBooks, ContinuousReadingShowsTheWholeText)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
    std::vector<std::u16string> pages;
    for (const char* szCopy : {"epwing/basic", "epwing/ebzip"}) {
        qxtest::CTempDir dir;
        Engine e(dir.CopyIn(qxtest::FixturePath(szCopy)));
        e.d.SetContinuousMode(1);
        for (const RealBook& book : kRealBooks) {
            const std::string name = std::string(szCopy) + " " + book.szDir;
            const int dict = e.Find(std::u16string(book.szDir, book.szDir + std::strlen(book.szDir)));
            ASSERT_GE(dict, 0) << name;
            const std::u16string html = e.d.GetTextByAddr(dict, kRealTextPage, 0);
            std::u16string all;
            for (const RealEntry& x : book.entries)
                all += x.visible;
            EXPECT_EQ(VisibleHtml(html), all) << name;
            size_t nRules = 0;
            for (size_t p = html.find(u"<hr/>"); p != std::u16string::npos; p = html.find(u"<hr/>", p + 1))
                ++nRules;
            EXPECT_EQ(nRules, book.entries.size() - 1) << name;
            EXPECT_EQ(Visible(e.d.GetRawTextByAddr(dict, int(kRealTextPage), 0)), all) << name;
            pages.push_back(html);
        }
    }
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[2], pages[0]);
    EXPECT_EQ(pages[3], pages[1]);
}

// Two entries pinned whole, as tagged text and as HTML.
TEST(EntryRealBooks, PinnedEntries)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir dir;
    Engine e(dir.CopyIn(qxtest::FixturePath("epwing/basic")));
    const int t = e.Find(u"test"), c = e.Find(u"chimei");
    ASSERT_GE(t, 0);
    ASSERT_GE(c, 0);
    struct Case
    {
        const char* szName;
        int dict;
        int offs;
        const char16_t* raw;
        const char16_t* html;
    };
    const Case kCases[] = {
        // The first entry: its stop code is the indent code after the
        // begin-of-text code, so the entry ends at the next indent 1.
        {"test, first entry", t, 0,
         u"<BODY><PAGE><INDENT=01><HEAD>This</HEAD>\r\n<INDENT=02>これ\r\n<PAGE>",
         u"<div class=\"test\"><b><span class=\"head\">This</span></b><br/>\n"
         u"<div class=\"i2\">これ<br/>\n</div></div>"},
        // The last entry, read from its keyword code, runs to the end of
        // the text.
        {"chimei, last entry", c, 84,
         u"<HEAD>saitama</HEAD>\r\n<INDENT=02>埼玉\r\n</BODY>",
         u"<div class=\"chimei\"><b><span class=\"head\">saitama</span></b><br/>\n"
         u"<div class=\"i2\">埼玉<br/>\n</div><!-- EOF --></div>"},
    };
    for (const Case& k : kCases) {
        EXPECT_EQ(e.d.GetRawTextByAddr(k.dict, int(kRealTextPage), k.offs), k.raw) << k.szName;
        EXPECT_EQ(e.d.GetTextByAddr(k.dict, kRealTextPage, k.offs), k.html) << k.szName;
    }
}

// Addresses a host may hand over that hold no entry text.
TEST(EntryRealBooks, AddressesOutsideTheText)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir dir;
    Engine e(dir.CopyIn(qxtest::FixturePath("epwing/basic")));
    ASSERT_EQ(e.nDicts, 2);
    struct Case
    {
        const char* szName;
        unsigned page;
        int offs;
        bool bRaw;   // the tagged text is there (the raw read does not look at areas)
    };
    // Text file: page 1 index table, 2 text, 3 headings, 4-5 word index.
    const Case kCases[] = {
        {"no address", 0, 0, false},
        {"word index", 4, 0, true},
        {"past the end of the file", 6, 0, false},
        {"last page number", 0xFFFFFFFFu, 0, false},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(e.d.GetTextByAddr(0, c.page, c.offs), u"") << c.szName;
        EXPECT_EQ(e.d.GetRawTextByAddr(0, int(c.page), c.offs).empty(), !c.bRaw) << c.szName;
        EXPECT_EQ(e.Here(), (Addr{c.page, c.offs})) << c.szName;
    }
    // An offset of a whole page is the start of the next page.
    EXPECT_EQ(e.d.GetTextByAddr(0, 2, 2048), e.d.GetTextByAddr(0, 3, 0));
    EXPECT_NE(e.d.GetTextByAddr(0, 3, 0), u"");
}

// A hit of an exact search over both subbooks: its dictionary becomes the
// current one, its heading and its text are those of its entry.
TEST(EntryRealBooks, HitsShowTheirHeadingAndText)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
    struct Case
    {
        const char16_t* query;
        const char16_t* dir;
        int offs;          // where the index says the entry's text starts
        size_t nEntry;     // the entry in kRealBooks
    };
    const Case kCases[] = {
        {u"This", u"test", 2, 0},       {u"That", u"test", 36, 1},
        {u"Here", u"test", 70, 2},      {u"OmegaT", u"chimei", 2, 0},
        {u"Tokyo", u"chimei", 44, 1},   {u"saitama", u"chimei", 80, 2},
    };
    for (const char* szCopy : {"epwing/basic", "epwing/ebzip"}) {
        qxtest::CTempDir dir;
        Engine e(dir.CopyIn(qxtest::FixturePath(szCopy)));
        ASSERT_EQ(e.nDicts, 2);
        e.d.SetSearchAllDict(1);
        e.d.SelectSearchMethod(2);
        e.d.SetHighlight(1);
        for (const Case& c : kCases) {
            const std::string name = std::string(szCopy) + " " +
                                     std::string(c.query, c.query + std::char_traits<char16_t>::length(c.query));
            const int dict = e.Find(c.dir);
            const RealBook& book = kRealBooks[dict == e.Find(u"test") ? 0 : 1];
            // The other dictionary is current when the hit is selected.
            e.d.SelectDictionary(1 - dict);
            ASSERT_EQ(e.d.SearchWord(c.query), 1) << name;
            ASSERT_EQ(e.d.SelectItem(0), 0) << name;
            EXPECT_EQ(e.d.GetCurrentDictionaryNumber(), dict) << name;
            EXPECT_EQ(e.d.GetDictionaryNumber(), dict) << name;
            EXPECT_EQ(e.Here(), (Addr{kRealTextPage, c.offs})) << name;
            const std::u16string text = e.d.GetText();
            EXPECT_EQ(VisibleHtml(text), book.entries[c.nEntry].visible) << name;
            // The query is marked in the text of the entry.
            EXPECT_NE(text.find(u"<span class=\"key\">"), std::u16string::npos) << name;
            EXPECT_EQ(VisibleHtml(e.d.GetTitle()), c.query) << name;
            // Nothing but the hits can be selected; the selection stays.
            EXPECT_EQ(e.d.SelectItem(1), -1) << name;
            EXPECT_EQ(e.d.SelectItem(-1), -1) << name;
            EXPECT_EQ(e.d.GetDictionaryNumber(), dict) << name;
        }
        // A search without hits leaves nothing to select and no heading.
        EXPECT_EQ(e.d.SearchWord(u"Nowhere"), 0);
        EXPECT_EQ(e.d.SelectItem(0), -1);
        EXPECT_EQ(e.d.GetTitle(), u"");
        EXPECT_EQ(e.d.GetDictionaryNumber(), 0);
    }
}

// ---- links over built books ----

// Full-width form of an ASCII text, as CTextBytes::Ascii writes it.
std::u16string Wide(const std::string& s)
{
    std::u16string out;
    for (char ch : s)
        out += ch == ' ' ? char16_t(0x3000) : char16_t(0xFF00 + (ch - 0x20));
    return out;
}

// One entry: keyword code, heading, line break, body, line break.
void AddEntry(qxtest::CTextBytes& t, const std::string& head, const std::string& body)
{
    t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
    t.Ascii(body).Esc(0x0A);
}

std::string Callback(uint32_t page, int offs, int dict)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "jumpPage,%08X:%04X:%03d", page, unsigned(offs), dict);
    return buf;
}

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The three ways a book writes a reference: an anchor closed by the target
// (0x1F42 .. 0x1F62), the target given first (0x1F4B .. 0x1F6B), and a menu
// item (0x1F43 .. 0x1F63).
enum LinkForm { kLinkAtEnd, kLinkAtStart, kMenuItem };

void AddLink(qxtest::CTextBytes& t, LinkForm form, const std::string& anchor, uint32_t page,
             uint16_t offs)
{
    switch (form) {
    case kLinkAtEnd:
        t.Esc(0x42).Ascii(anchor).Esc(0x62).Address(page, offs);
        break;
    case kLinkAtStart:
        t.Esc(0x4B).Address(page, offs).Ascii(anchor).Esc(0x6B);
        break;
    case kMenuItem:
        t.Esc(0x43).Ascii(anchor).Esc(0x63).Address(page, offs);
        break;
    }
}

// A book of two subbooks; the second ("LINKS") holds, in its text area at
// the page nTextPage, the entries CAT, DOG (a reference to OWL in its body)
// and OWL, and in an area of kind nRefKind an entry that is nothing but a
// reference to DOG.
struct LinkBook
{
    qxtest::CTempDir dir;
    uint32_t nTextPage = 0;
    uint32_t nRefPage = 0;
    uint16_t nDogOffs = 0, nOwlOffs = 0;

    LinkBook(LinkForm form, uint8_t nRefKind)
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& first = book.AddSubbook("FIRST", "First");
        qxtest::CTextBytes f;
        f.Esc(0x02);
        AddEntry(f, "ANT", "A small insect");
        f.Esc(0x03);
        first.Text().AddArea(0x00, f.Data());
        qxtest::CSubbookBuilder& sb = book.AddSubbook("LINKS", "Links");
        // Two passes: the offsets of DOG and OWL are known after the first.
        for (int pass = 0; pass < 2; ++pass) {
            qxtest::CTextBytes t;
            t.Esc(0x02);
            AddEntry(t, "CAT", "A small animal that purrs");
            nDogOffs = uint16_t(t.Size());
            t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii("DOG").Esc(0x61).Esc(0x0A);
            t.Ascii("Barks. See ");
            AddLink(t, form, "OWL", nTextPage, nOwlOffs);
            t.Esc(0x0A);
            nOwlOffs = uint16_t(t.Size());
            AddEntry(t, "OWL", "A bird awake at night");
            t.Esc(0x03);
            if (pass == 0) {
                nTextPage = sb.Text().NextFreePage();
                continue;
            }
            EXPECT_EQ(sb.Text().AddArea(0x00, t.Data()), nTextPage);
        }
        qxtest::CTextBytes r;
        r.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii("HOUND").Esc(0x61).Esc(0x0A);
        // Inside areas of graphic menus only menu items and links with the
        // target first are references.
        AddLink(r, form == kLinkAtEnd ? kMenuItem : form, "DOG", nTextPage, nDogOffs);
        r.Esc(0x0A).Esc(0x03);
        nRefPage = sb.Text().AddArea(nRefKind, r.Data());
        EXPECT_TRUE(book.Write(dir.Path() / "B"));
    }
};

TEST(EntryLinks, CallbacksCarryTargetAndDictionary)
{
    struct Case
    {
        const char* szName;
        LinkForm form;
    };
    const Case kCases[] = {
        {"anchor closed by its target", kLinkAtEnd},
        {"target before the anchor", kLinkAtStart},
        {"menu item", kMenuItem},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        LinkBook b(c.form, 0x10);
        Engine e(b.dir.Path());
        ASSERT_EQ(e.nDicts, 2);
        const int dict = e.Find(u"LINKS");
        ASSERT_EQ(dict, 1);
        std::u16string dog = e.d.GetTextByAddr(dict, b.nTextPage, b.nDogOffs);
        EXPECT_NE(VisibleHtml(dog).find(Wide("DOG")), std::u16string::npos);
        const std::u16string cb = U16(Callback(b.nTextPage, b.nOwlOffs, dict));
        EXPECT_NE(dog.find(u"onclick=\"window.external.notify('" + cb + u"')\">" + Wide("OWL") +
                           u"</a>"),
                  std::u16string::npos)
            << std::string(cb.begin(), cb.end());
        // Following the callback's address shows the target entry.
        std::u16string owl = e.d.GetTextByAddr(dict, b.nTextPage, b.nOwlOffs);
        EXPECT_NE(VisibleHtml(owl).find(Wide("A bird awake at night")), std::u16string::npos);
        EXPECT_EQ(e.Here(), (Addr{b.nTextPage, b.nOwlOffs}));
    }
}

TEST(EntryLinks, ReferenceOnlyEntryShowsItsTarget)
{
    struct Case
    {
        const char* szName;
        LinkForm form;
        uint8_t nKind;
        bool bFollowed;
    };
    const Case kCases[] = {
        {"menu item in an area of kind 16", kMenuItem, 0x10, true},
        {"menu item in an area of kind 17", kMenuItem, 0x11, true},
        {"link with the target first in kind 16", kLinkAtStart, 0x10, true},
        // Elsewhere a reference is an ordinary link of the entry.
        {"menu item in a heading area", kMenuItem, 0x05, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        LinkBook b(c.form, c.nKind);
        Engine e(b.dir.Path());
        const int dict = e.Find(u"LINKS");
        ASSERT_GE(dict, 0);
        const std::u16string dog = e.d.GetTextByAddr(dict, b.nTextPage, b.nDogOffs);
        ASSERT_FALSE(dog.empty());
        // By address: the target's text, the requested address kept.
        std::u16string t = e.d.GetTextByAddr(dict, b.nRefPage, 0);
        EXPECT_EQ(t == dog, c.bFollowed);
        EXPECT_EQ(VisibleHtml(t).find(Wide("HOUND")) == std::u16string::npos, c.bFollowed);
        EXPECT_EQ(e.Here(), (Addr{b.nRefPage, 0}));
        // As the current text: the same, and the position moves to the target.
        t = e.d.GetText();
        EXPECT_EQ(t == dog, c.bFollowed);
        if (c.bFollowed)
            EXPECT_EQ(e.Here(), (Addr{b.nTextPage, b.nDogOffs}));
        else
            EXPECT_EQ(e.Here(), (Addr{b.nRefPage, 0}));
    }
}

// Each dictionary has a folder for the files its entries refer to; it is
// made again when it went missing between two pages.
TEST(EntryLinks, FilesFolderOfEachDictionary)
{
    LinkBook b(kLinkAtEnd, 0x10);
    Engine e(b.dir.Path());
    const fs::path files = e.data.Path() / "files";
    ASSERT_FALSE(e.d.GetTextByAddr(1, b.nTextPage, b.nDogOffs).empty());
    EXPECT_TRUE(fs::is_directory(files / "001"));
    fs::remove_all(files);
    ASSERT_FALSE(e.d.GetTextByAddr(1, b.nTextPage, b.nOwlOffs).empty());
    EXPECT_TRUE(fs::is_directory(files / "001"));
    ASSERT_FALSE(e.d.GetTextByAddr(0, 2, 0).empty());
    EXPECT_TRUE(fs::is_directory(files / "000"));
}

}  // namespace
