// CFormatUserDictTest.cpp -- a user dictionary behind the book reader: the
// search methods and the index mask, hits in the user side list, the layout
// of entry text (escaping of plain text, script removed from HTML, levels,
// pronunciations, linked rows, whole entries only), titles, the catalog
// record, the information dump and the DSL source of a DSL index.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/CItemList.h"
#include "html/CEntryHtml.h"
#include "reader/CCatalog.h"
#include "reader/CFormatUserDict.h"
#include "reader/CUserDslSource.h"
#include "reader/FormatTable.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// Each test writes a real store file through CSQLIO, opens it again as a CFormatUserDict and
// compares what comes out with literal text. Header and MakeDict prepare the file. A search then
// leaves its hits inside the dictionary until DeliverHits appends them to a CItemList, and titles
// and entry text are read through that list, so the order is Open, WordSearch, DeliverHits, then
// GetTitle or HitText. RowText and TextAt reach an entry by its row id and need no search. The
// three text helpers collect the pieces in a CEntryHtml page as large as the capacity they pass
// on.
SQL_HEADER Header(const char16_t* title, int indexmask, int contenttype, const char16_t* filename = u"")
{
    SQL_HEADER h;
    // Copying from a u16string writes no terminating 0, so the fields of h must already be zero
    // when it is constructed. The limit of 255 units bounds a long title, and an empty file name
    // copies nothing.
    std::u16string(title).copy(h.booktitle, 255);
    std::u16string(filename).copy(h.filename, 255);
    h.indexmask = indexmask;
    h.contenttype = contenttype;
    return h;
}

// The text pointers are borrowed: whatever they point to must live until MakeDict has inserted the
// entry. Tests fill the fields by position, so changing their order changes the meaning of every
// table below.
struct ENTRY
{
    const char16_t* head;
    const char16_t* meaning;
    const char16_t* phonetic;
    const char16_t* kana;
    int level;
};

// A dictionary file with the given entries (search mask 1|4|16 each);
// the row ids come back in rows.
fs::path MakeDict(const fs::path& dir, const char* name, const SQL_HEADER& h,
                  const std::vector<ENTRY>& entries, std::vector<int>* pRows = nullptr)
{
    const fs::path path = dir / name;
    CSQLIO store;
    // The store answers 0 for success, while CFormatUserDict::Open answers 1. The checks here are
    // EXPECT and not ASSERT because an ASSERT macro returns without a value, which does not
    // compile in a function that returns a path.
    EXPECT_EQ(store.CreateDB(path.u16string().c_str(), &h), 0);
    EXPECT_EQ(store.Open(path.u16string().c_str()), 0);
    for (const ENTRY& e : entries) {
        int id = -1;
        // Every entry gets the same mask, 1 + 4 + 16 = 21, whatever the header says. Differences
        // between dictionaries in the mask tests therefore come from the header's indexmask alone.
        EXPECT_EQ(store.Insert(e.head, e.meaning, e.phonetic, u"", e.kana, u"", u"", e.level, 1 | 4 | 16, &id), 0);
        if (pRows)
            pRows->push_back(id);
    }
    // The store is closed before the path is handed back, because the callers open the same file
    // again, either as a dictionary or as a store to add links.
    store.Close();
    return path;
}

// The page the host gets for the pieces of hit k, row nRow, or the address
// (page, offs), in a buffer of nCap units.
std::u16string HitText(CFormatUserDict& dict, CItemList& list, uint32_t k, int nCap = 4096,
                       int bOneEntry = 1, int bPhonetic = 0)
{
    // The same capacity sizes the page and is passed to the dictionary, so a small nCap tests the
    // dictionary's own limit without the page being smaller than promised.
    CEntryHtml page{size_t(nCap)};
    dict.GetHitEntries(list, k, page.Sink(), nCap, bOneEntry, bPhonetic);
    return page.Text();
}

std::u16string RowText(CFormatUserDict& dict, int nRow, int nCap = 4096, int bPhonetic = 0)
{
    CEntryHtml page{size_t(nCap)};
    dict.GetRowEntries(nRow, page.Sink(), nCap, bPhonetic);
    return page.Text();
}

std::u16string TextAt(CFormatUserDict& dict, uint32_t nPage, int nOffs, int nCap = 4096)
{
    CEntryHtml page{size_t(nCap)};
    dict.GetEntriesAt(nPage, nOffs, page.Sink(), nCap);
    return page.Text();
}

// Searches and delivers into a fresh list; the headwords of the hits.
std::vector<std::u16string> Found(CFormatUserDict& dict, CItemList& list, const char16_t* q, int nMethod)
{
    // Without this the hits of an earlier search would stay in front, since DeliverHits appends to
    // what the list already holds.
    list.Clear();
    dict.WordSearch(q, nMethod, 0);
    dict.DeliverHits(&list);
    std::vector<std::u16string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        char16_t buf[256];
        // For a user dictionary head.page is the index of the hit's record in the user side list,
        // not a page of a book, and GetTitle takes that index.
        dict.GetTitle(list, list.GetHits()[i].head.page, buf, 256);
        out.push_back(buf);
    }
    // Sorting makes the comparison independent of the order in which the store returns rows.
    // Expected lists must therefore be written in code unit order, such as "apple pie" before
    // "crab apple".
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CFormatUserDictTest, MethodsFollowTheIndexMask)
{
    qxtest::CTempDir dir;
    const std::vector<ENTRY> entries = {
        {u"apple pie", u"a dessert", u"", u"", 0},
        {u"crab apple", u"a tree", u"", u"", 0},
        {u"apricot", u"a fruit", u"", u"", 0},
    };
    struct Case
    {
        const char* szName;
        int nMask;
        const char16_t* query;
        int nMethod;
        std::vector<std::u16string> expect;
    };
    // The same three entries serve each case, so only the header mask and the method decide the
    // result. For example, "apple" searched backward with bit 4 finds "crab apple", which ends
    // with it, but not "apple pie"; as a keyword with bit 16 it finds both. "APRICOT" finding
    // "apricot" shows that an exact search ignores case.
    const Case kCases[] = {
        {"forward", 0, u"ap", kSearchForward, {u"apple pie", u"apricot"}},
        {"exact", 0, u"APRICOT", kSearchExact, {u"apricot"}},
        {"exact is no prefix", 0, u"apri", kSearchExact, {}},
        {"backward with bit 4", 4, u"apple", kSearchBackward, {u"crab apple"}},
        {"backward without bit 4", 0, u"apple", kSearchBackward, {}},
        {"keyword with bit 16", 16, u"apple", kSearchKeyword, {u"apple pie", u"crab apple"}},
        {"keyword without bit 16", 4, u"apple", kSearchKeyword, {}},
        {"cross without bit 32", 16, u"apple", kSearchCross, {}},
        {"full text is not a word search", 255, u"apple", kSearchFullText, {}},
        {"word index with bit 1", 1, u"ap", kSearchForward, {u"apple pie", u"apricot"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // All cases share one folder, so the case name also serves as the file name and has to be
        // unique in the table.
        const fs::path path = MakeDict(dir.Path(), (std::string(c.szName) + ".EBD").c_str(),
                                       Header(u"t", c.nMask, 0), entries);
        CFormatUserDict dict;
        ASSERT_EQ(dict.Open(path), 1);
        CItemList list;
        EXPECT_EQ(Found(dict, list, c.query, c.nMethod), c.expect);
    }
}

TEST(CFormatUserDictTest, HaveSearchMethodByMask)
{
    qxtest::CTempDir dir;
    struct Case
    {
        int nMethod;
        int nMaskBit;
    };
    // Method and the mask bit that offers it (0: always offered).
    const Case kCases[] = {{0, 0}, {2, 0}, {1, 4}, {3, 16}, {4, 32}, {7, 64}, {8, 128}};
    const fs::path none = MakeDict(dir.Path(), "none.EBD", Header(u"t", 0, 0), {});
    // The mask is 4 + 16 + 32 + 64 + 128 = 244, every bit named in the table, so each listed
    // method must be offered here, while the dictionary with mask 0 offers just methods 0 and 2.
    const fs::path all = MakeDict(dir.Path(), "all.EBD", Header(u"t", 4 | 16 | 32 | 64 | 128, 0), {});
    CFormatUserDict a, b;
    ASSERT_EQ(a.Open(none), 1);
    ASSERT_EQ(b.Open(all), 1);
    for (const Case& c : kCases) {
        EXPECT_EQ(a.HaveSearchMethod(c.nMethod), c.nMaskBit == 0 ? 1 : 0) << c.nMethod;
        EXPECT_EQ(b.HaveSearchMethod(c.nMethod), 1) << c.nMethod;
    }
    // These numbers have no mask bit that could offer them, so even the dictionary with all the
    // bits above must refuse them.
    for (int n : {5, 6, 9, 10, -1})
        EXPECT_EQ(b.HaveSearchMethod(n), 0) << n;
}

TEST(CFormatUserDictTest, HitsGoToTheUserSideListAfterEarlierOnes)
{
    qxtest::CTempDir dir;
    std::vector<int> rows;
    const fs::path path = MakeDict(dir.Path(), "d.EBD", Header(u"t", 0, 0),
                                   {{u"alpha", u"1", u"", u"", 0}, {u"alps", u"2", u"", u"", 0}}, &rows);
    CFormatUserDict dict;
    ASSERT_EQ(dict.Open(path), 1);
    CItemList list;
    ASSERT_EQ(dict.WordSearch(u"alp", kSearchForward, 0), 2);
    ASSERT_EQ(dict.DeliverHits(&list), 2);
    ASSERT_EQ(dict.WordSearch(u"alps", kSearchExact, 0), 1);
    ASSERT_EQ(dict.DeliverHits(&list), 1);
    ASSERT_EQ(list.GetCount(), 3);
    ASSERT_EQ(list.GetSideCount(kDictTypeUser), 3);
    // The first delivery filled indexes 0 and 1 and the second added index 2. "alps" is now listed
    // twice: hits of separate searches are not merged, and each has its own side record.
    const HIT_ITEM& last = list.GetHits()[2];
    EXPECT_EQ(last.head.page, 2u);
    EXPECT_EQ(last.text.page, 2u);
    EXPECT_EQ(last.valid, 1);
    EXPECT_EQ(list.GetSide<USER_HIT>(kDictTypeUser)[2].rowId, uint32_t(rows[1]));
    char16_t title[64];
    // The result is the length without the terminating 0, so "alps" gives 4.
    EXPECT_EQ(dict.GetTitle(list, 2, title, 64), 4);
    EXPECT_EQ(std::u16string(title), u"alps");
    EXPECT_EQ(dict.GetTitle(list, 3, title, 64), 0) << "no such side record";

    // A limit stops the search and marks it truncated.
    EXPECT_EQ(dict.WordSearch(u"al", kSearchForward, 1), 1);
    // Both "alpha" and "alps" match "al", so a limit of 1 leaves a match out, and that is what
    // sets the flag.
    EXPECT_EQ(dict.IsTruncated(), 1);

    // Hits are delivered once; a search that does not run (a method the
    // mask does not offer) delivers none of the earlier ones.
    list.Clear();
    ASSERT_EQ(dict.WordSearch(u"alps", kSearchExact, 0), 1);
    EXPECT_EQ(dict.DeliverHits(&list), 1);
    EXPECT_EQ(dict.DeliverHits(&list), 0);
    ASSERT_EQ(dict.WordSearch(u"al", kSearchForward, 0), 2);
    EXPECT_EQ(dict.WordSearch(u"al", kSearchBackward, 0), 0);
    EXPECT_EQ(dict.DeliverHits(&list), 0);
    // Only the single "alps" hit delivered above is in the list. The two hits of the forward
    // search were still waiting when the backward search was refused, and they were dropped with
    // it.
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CFormatUserDictTest, EntryLayout)
{
    qxtest::CTempDir dir;
    std::vector<int> rows;
    const fs::path path = MakeDict(dir.Path(), "d.EBD", Header(u"t", 0, 0),
                                   {{u"cat", u"a pet\r\nsee http://x.org/cat now", u"kat", u"", 3}}, &rows);
    CFormatUserDict dict;
    ASSERT_EQ(dict.Open(path), 1);
    CItemList list;
    ASSERT_EQ(dict.WordSearch(u"cat", kSearchExact, 0), 1);
    ASSERT_EQ(dict.DeliverHits(&list), 1);
    // The row id is turned into one digit by adding it to '0', which works only while ids stay
    // below 10. LinkedRows builds its addresses the same way, so larger dictionaries in these
    // tests would need a real number conversion.
    const std::u16string id =
        std::u16string(u"<span class=\"row\" data-row=\"") + char16_t(u'0' + rows[0]) + u"\"></span>\r";
    // Two kinds of line break meet here: one inside the meaning becomes <br/> followed by the
    // original CR LF, while the layout ends its own lines with CR and <BR>. The web address stays
    // plain text, and the pronunciation is absent because bPhonetic is 0.
    EXPECT_EQ(HitText(dict, list, 0),
              u"<div class=\"i1\"></div><b><span class=\"head\">cat</span></b>" + id +
                  u"<div class=\"i2\">a pet<br/>\r\nsee http://x.org/cat now\r<BR>"
                  u"【レベル】3\r<BR></div>\r");
    EXPECT_NE(HitText(dict, list, 0, 4096, 1, 1).find(u"/<span class=\"pho\">kat</span>/\r<BR>"), std::u16string::npos);
    // An entry that does not fit whole is not written at all.
    EXPECT_EQ(HitText(dict, list, 0, 60), u"");
    // Row text and the text at an address (row id, offset 0).
    EXPECT_GT(RowText(dict, rows[0]).size(), 0u);
    // The two texts can be equal only because HitText leaves bPhonetic at 0 by default; the text
    // at an address has no such option.
    EXPECT_EQ(TextAt(dict, uint32_t(rows[0]), 0), HitText(dict, list, 0));
    EXPECT_EQ(TextAt(dict, uint32_t(rows[0]), 1), u"");
    EXPECT_EQ(TextAt(dict, 999, 0), u"");
}

TEST(CFormatUserDictTest, FollowingHitsOfTheSameDictionaryUnlessOneEntry)
{
    qxtest::CTempDir dir;
    const fs::path path = MakeDict(dir.Path(), "d.EBD", Header(u"t", 0, 0),
                                   {{u"ant", u"first", u"", u"", 0}, {u"anvil", u"second", u"", u"", 0}});
    CFormatUserDict dict;
    ASSERT_EQ(dict.Open(path), 1);
    CItemList list;
    ASSERT_EQ(dict.WordSearch(u"an", kSearchForward, 0), 2);
    dict.DeliverHits(&list);
    const std::u16string one = HitText(dict, list, 0, 4096, 1);
    const std::u16string both = HitText(dict, list, 0, 4096, 0);
    // This holds when exactly one of the two meanings is present: with both, or with neither, the
    // two sides differ. It leaves open which entry comes first, as the order of the hits is not
    // what is tested.
    EXPECT_EQ(one.find(u"second") == std::u16string::npos, one.find(u"first") != std::u16string::npos);
    EXPECT_NE(both.find(u"first"), std::u16string::npos);
    EXPECT_NE(both.find(u"second"), std::u16string::npos);
}

TEST(CFormatUserDictTest, TextByContentType)
{
    qxtest::CTempDir dir;
    struct Case
    {
        const char* szName;
        int nContent;
        const char16_t* head;
        const char16_t* meaning;
        std::vector<std::u16string> present;
        std::vector<std::u16string> absent;
    };
    const Case kCases[] = {
        {"plain text is escaped", 0, u"a<b>&c", u"<script>alert(1)</script> & <b>x</b>",
         {u"a&lt;b&gt;&amp;c", u"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &lt;b&gt;x&lt;/b&gt;"},
         {u"<script", u"<b>x"}},
        {"HTML keeps markup without script", 1, u"h<i>", u"<b>bold</b>\r\n<script>alert(1)</script>"
         u"<img src=x onerror=\"alert(2)\"><a href=\"javascript:alert(3)\">go</a>",
         {u"h&lt;i&gt;", u"<b>bold</b>", u"<img src=x>", u">go</a>"},
         {u"script", u"alert", u"onerror", u"javascript", u"\n"}},
        {"XML keeps markup", 2, u"x", u"<sense n=\"1\">dog</sense>", {u"<sense n=\"1\">dog</sense>"}, {}},
        {"addresses in HTML attributes stay whole", 1, u"u",
         u"<a href=\"http://x.org/\">see http://x.org/</a>",
         {u"<a href=\"http://x.org/\">see http://x.org/</a>"}, {u"<URL>"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        const fs::path path = MakeDict(dir.Path(), (std::string(c.szName) + ".EBD").c_str(),
                                       Header(u"t", 0, c.nContent), {{c.head, c.meaning, u"", u"", 0}});
        CFormatUserDict dict;
        ASSERT_EQ(dict.Open(path), 1);
        CItemList list;
        // The search uses the headword as stored, such as "h<i>", with no references in it.
        // Escaping happens only when text or a title is put out.
        ASSERT_EQ(dict.WordSearch(c.head, kSearchExact, 0), 1);
        dict.DeliverHits(&list);
        const std::u16string text = HitText(dict, list, 0);
        // Only fragments are looked for, so the layout around the meaning may change without
        // breaking these cases. The strings are narrowed unit by unit for the failure message,
        // which is readable only for ASCII.
        for (const std::u16string& s : c.present)
            EXPECT_NE(text.find(s), std::u16string::npos) << std::string(s.begin(), s.end());
        for (const std::u16string& s : c.absent)
            EXPECT_EQ(text.find(s), std::u16string::npos) << std::string(s.begin(), s.end());
        char16_t title[64];
        dict.GetTitle(list, 0, title, 64);
        // This holds for each content type, HTML and XML included: markup is kept in the meaning
        // but not in a title.
        EXPECT_EQ(std::u16string(title).find(u'<'), std::u16string::npos) << "titles are escaped";
    }
}

TEST(CFormatUserDictTest, LinkedRows)
{
    qxtest::CTempDir dir;
    std::vector<int> rows;
    const fs::path path = MakeDict(dir.Path(), "d.EBD", Header(u"t", 0, 0),
                                   {{u"big", u"large", u"", u"", 0}, {u"huge", u"very big", u"", u"", 0},
                                    {u"a&b", u"sign", u"", u"", 0}},
                                   &rows);
    {
        CSQLIO store;
        ASSERT_EQ(store.Open(path.u16string().c_str()), 0);
        // The fourth argument is the sequence number. The links go in as 2, 1, 3 and are expected
        // as 1, 2, 3, so insertion order cannot pass by chance. Row 999 does not exist, so its
        // link can show only the name stored with it, "gone"; the others show the headword of
        // their target.
        ASSERT_EQ(store.InsertLink(rows[0], 0, rows[2], 2, u""), 0);
        ASSERT_EQ(store.InsertLink(rows[0], 0, rows[1], 1, u""), 0);
        ASSERT_EQ(store.InsertLink(rows[0], 0, 999, 3, u"gone"), 0);
    }
    CFormatUserDict dict;
    ASSERT_EQ(dict.Open(path), 1);
    const std::u16string text = RowText(dict, rows[0]);
    auto link = [](int row, const char16_t* word) {
        return u"\u3000<A href=\"$row(" + std::u16string(1, char16_t(u'0' + row)) + u")\">" + word + u"</A>\r<BR>";
    };
    const std::u16string links = link(rows[1], u"huge") + link(rows[2], u"a&amp;b") +
                                 u"\u3000<A href=\"$row(999)\">gone</A>\r<BR>";
    // The sizes are unsigned: if the text were shorter than the links, the subtraction below would
    // wrap around and substr would throw instead of reporting a failed comparison.
    ASSERT_GE(text.size(), links.size());
    EXPECT_EQ(text.substr(text.size() - links.size()), links) << "in seq order after the division";
    EXPECT_NE(text.find(u"</div>\r\u3000<A"), std::u16string::npos);
}

TEST(CFormatUserDictTest, CatalogRecordAndDump)
{
    qxtest::CTempDir dir;
    const fs::path path = MakeDict(dir.Path(), "d.EBD", Header(u"My Words", 0, 1), {});
    SUBBOOK_INFO info;
    ASSERT_EQ(CFormatUserDict::ReadCatalogRecord(path.u16string(), info), 1);
    EXPECT_STREQ(info.title, "My Words");
    EXPECT_STREQ(info.dirName, "My Words");
    EXPECT_EQ(info.charCode, 1);
    EXPECT_EQ(CFormatUserDict::ReadCatalogRecord((dir.Path() / "none.EBD").u16string(), info), 0);
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read as a catalog record.
        std::ofstream(dir.Path() / "junk.EBD") << "not a database";
    }
    EXPECT_EQ(CFormatUserDict::ReadCatalogRecord((dir.Path() / "junk.EBD").u16string(), info), 0);

    CFormatUserDict dict;
    ASSERT_EQ(dict.Open(path), 1);
    char16_t buf[2048];
    const int n = dict.GetInformation(buf, 2048);
    const std::u16string dump(buf, size_t(n));
    // Searching backward from position 0 can match only at the start, so this checks that the dump
    // begins with the section line.
    EXPECT_EQ(dump.rfind(u"[User Dictionary]\r\n", 0), 0u);
    EXPECT_NE(dump.find(u"booktitle\t= My Words\r\n"), std::u16string::npos);
    EXPECT_NE(dump.find(u"contenttype\t= HTML\r\n"), std::u16string::npos);
    EXPECT_EQ(dict.GetCopyright(buf, 2048), 0);
    EXPECT_EQ(dict.GetMenu(buf, 2048), 0);
    dict.Close();
    EXPECT_EQ(dict.IsOpen(), 0);
    EXPECT_EQ(dict.GetInformation(buf, 2048), 0);
}

// A gzip file holding text (a ".dz" source).
void WriteGzip(const fs::path& path, const std::string& text)
{
    gzFile f = gzopen(path.string().c_str(), "wb");
    // A failure here returns from this helper only; the calling test goes on without the file.
    ASSERT_NE(f, nullptr);
    gzwrite(f, text.data(), unsigned(text.size()));
    gzclose(f);
}

TEST(CFormatUserDictTest, DslIndexNeedsItsSource)
{
    qxtest::CTempDir dir;
    struct Case
    {
        const char* szName;
        const char16_t* field;
        const char* szCreate;   // file made beside the store, or null
        int bOpens;
        int nEncoding;
    };
    // The part after the colon chooses the encoding: none or utf-16 gives kUtf16, utf-8 gives
    // kUtf8 and anything else kCp932. The plain sources hold the same bytes in each case, so the
    // encoding is taken from the field and not from the file's content. In the dictzip case the
    // field names "packed.dsl" though only "packed.dsl.dz" exists.
    const Case kCases[] = {
        {"plain source", u"words.dsl", "words.dsl", 1, CUserDslSource::kUtf16},
        {"utf-8 suffix", u"words.dsl:utf-8", "words.dsl", 1, CUserDslSource::kUtf8},
        {"utf-16 suffix", u"words.dsl:utf-16", "words.dsl", 1, CUserDslSource::kUtf16},
        {"other suffix", u"words.dsl:ascii", "words.dsl", 1, CUserDslSource::kCp932},
        {"dictzip source", u"packed.dsl:utf-8", "packed.dsl.dz", 1, CUserDslSource::kUtf8},
        {"missing source", u"absent.dsl", nullptr, 0, 0},
        {"no way out of the folder", u"../outside.dsl", "../outside.dsl", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        qxtest::CTempDir sub;
        // The store sits one level below the temporary folder so that "../outside.dsl" is still
        // created inside it. That file does exist, so the refusal in the last case comes from the
        // path leading out of the folder and not from a missing file.
        const fs::path folder = sub.Path() / "in";
        fs::create_directories(folder);
        if (c.szCreate && std::string(c.szCreate).ends_with(".dz"))
            WriteGzip(folder / c.szCreate, "#NAME \"x\"\n");
        else if (c.szCreate)
            std::ofstream(folder / c.szCreate) << "#NAME \"x\"\n";
        const fs::path path = MakeDict(folder, "w.dsl.ebd", Header(u"t", 0, 4, c.field), {});
        CFormatUserDict dict;
        EXPECT_EQ(dict.Open(path), c.bOpens);
        EXPECT_EQ(dict.IsOpen(), c.bOpens);
        CUserDslSource source;
        // The source is also opened directly, with the path of the store and the raw field, to
        // show that the dictionary's answer agrees with it and to read the encoding.
        EXPECT_EQ(source.Open(path, c.field), c.bOpens);
        if (c.bOpens) {
            EXPECT_EQ(source.GetEncoding(), c.nEncoding);
        }
    }
    // A DSL index without a file name opens as a store alone.
    const fs::path bare = MakeDict(dir.Path(), "bare.dsl.ebd", Header(u"t", 0, 4), {});
    CFormatUserDict dict;
    EXPECT_EQ(dict.Open(bare), 1);
}

TEST(CFormatUserDictTest, DslCards)
{
    qxtest::CTempDir dir;
    const std::string body = "\t[m1][b]word[/b] & more[/m]";
    const std::string head = "#NAME \"x\"\nword\n";
    std::ofstream(dir.Path() / "cards.dsl") << head << body << "\n";
    // The entry of an index is not the card but its place in the source, as byte offset and byte
    // length. The head is 10 + 5 = 15 bytes and the body 27, so the meaning is "[15:27]" and a
    // line break. The length includes the leading tab but not the newline after the card.
    const std::u16string meaning = Utf8ToUtf16("[" + std::to_string(head.size()) + ":" +
                                               std::to_string(body.size()) + "]\r\n");
    const fs::path index = MakeDict(dir.Path(), "cards.dsl.ebd", Header(u"t", 0, 4, u"cards.dsl:utf-8"),
                                    {{u"word", meaning.c_str(), u"", u"", 0}});
    // With content type 3 the markup is stored in the entry itself and no source file is needed;
    // with type 4 above it is fetched from cards.dsl. Both must give the same text.
    const fs::path markup = MakeDict(dir.Path(), "markup.EBD", Header(u"t", 0, 3),
                                     {{u"word", u"[b]word[/b] & more", u"", u"", 0}});
    for (const fs::path& path : {index, markup}) {
        SCOPED_TRACE(path.filename().string());
        CFormatUserDict dict;
        ASSERT_EQ(dict.Open(path), 1);
        // Row 1 is the first and only entry inserted in either store.
        const std::u16string text = RowText(dict, 1);
        EXPECT_EQ(text.find(u"[b]"), std::u16string::npos) << "DSL markup is never shown raw";
#if __has_include("formats/DslText.h")
        // The converted form is checked only in a build that has the DSL text header; the check
        // above, that no raw markup shows, applies in every build.
        EXPECT_NE(text.find(u"<B>word</B> &amp; more"), std::u16string::npos);
#endif
    }
}

TEST(CFormatUserDictTest, ClosedOrMissingGivesFailureValues)
{
    CFormatUserDict dict;
    CItemList list;
    // Starting from a value that is neither a row id used here nor the failure value proves that
    // SearchById itself writes -1 when it fails.
    int row = 7;
    EXPECT_EQ(dict.Open(fs::path("/nonexistent/d.EBD")), 0);
    EXPECT_EQ(dict.WordSearch(u"a", kSearchForward, 0), 0);
    EXPECT_EQ(dict.DeliverHits(&list), 0);
    CEntryHtml page(16);
    EXPECT_EQ(dict.GetHitEntries(list, 0, page.Sink(), 16, 1, 0), 0);
    EXPECT_EQ(dict.GetRowEntries(1, page.Sink(), 16, 0), 0);
    // The page is read after both calls, so neither of them may have put a piece into the sink
    // before failing.
    EXPECT_EQ(page.Text(), u"");
    EXPECT_EQ(dict.SearchById(u"row(1)", &row), -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(dict.HaveSearchMethod(kSearchBackward), 0);
}

}  // namespace
