// CMDictBookTest.cpp -- an MDict dictionary with its resource files, as the
// book reader uses it: records as entries show them, "@@@LINK=" redirects,
// resources written safely into a folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MDictTestFiles.h"
#include "formats/CMDictBook.h"
#include "formats/MDictResources.h"

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildOptions;

namespace {

// name.mdx, name.mdd and name.1.mdd in one folder.
struct BookFiles
{
    // The struct holds the folder its files are written to, so a test keeps its BookFiles in scope
    // for as long as it uses the book.
    qxtest::CTempDir dir;
    std::filesystem::path mdx;

    // An empty resource list writes no file at all, which gives books with zero, one or two
    // resource files.
    BookFiles(const std::vector<MDictBuildEntry>& text, const std::vector<MDictBuildEntry>& res,
              const std::vector<MDictBuildEntry>& res1)
    {
        MDictBuildOptions opt;
        // Small blocks make even short books span several: three entries at two per block need a
        // second one, so searches have to cross a block boundary.
        opt.nKeysPerBlock = 2;
        mdx = qxtest::WriteMDict(dir, "book.mdx", text, opt);
        MDictBuildOptions mdd;
        mdd.bMdd = true;
        if (!res.empty())
            qxtest::WriteMDict(dir, "book.mdd", res, mdd);
        // Written in capitals beside book.mdx, so the reader must ignore letter case when it looks
        // for the numbered resource files.
        if (!res1.empty())
            qxtest::WriteMDict(dir, "BOOK.1.MDD", res1, mdd);
    }
};

// Equal headwords stay separate records, found in the order they were written.
TEST(CMDictBook, RecordsTitlesAndTheCut)
{
    BookFiles f({{"cat", "a small <i>animal</i>"}, {"cat", "a tool"}, {"dog", "barks"}}, {}, {});
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    std::vector<MDictHit> hits;
    ASSERT_EQ(book.Search("cat", true, 0, &hits, nullptr), 2);
    std::string text;
    ASSERT_TRUE(book.GetRecordHtml(hits[0].nRecord, SIZE_MAX, &text));
    EXPECT_EQ(text, "a small <i>animal</i>");
    ASSERT_TRUE(book.GetRecordHtml(hits[1].nRecord, 4096, &text));
    EXPECT_EQ(text, "a tool");
    // A capacity cuts the formatted record below it.
    ASSERT_TRUE(book.GetRecordHtml(hits[0].nRecord, 8, &text));
    // The capacity is an exclusive bound: 8 allows at most 7 bytes. The next check takes its
    // length from the result, so it accepts any cut as long as what remains is an unchanged
    // beginning.
    EXPECT_LT(text.size(), 8u);
    EXPECT_EQ(text, std::string("a small <i>animal</i>").substr(0, text.size()));
    std::string title;
    EXPECT_TRUE(book.GetTitle(hits[1], &title));
    EXPECT_EQ(title, "cat");
    // The cast is needed because shifting a plain int by 40 is undefined. A failed call must also
    // clear text, which still holds the previous record.
    EXPECT_FALSE(book.GetRecordHtml(uint64_t(1) << 40, 4096, &text)) << "no record there";
    EXPECT_EQ(text, "");
}

// A search finds the link entry itself, and the redirect happens in GetRecordHtml. "chain" needs
// two steps, the marker's case does not matter, and a line end after the target is dropped. When a
// link leads back to itself or to no entry, the record's own text comes back, so the call ends and
// still succeeds.
TEST(CMDictBook, LinksAreFollowedAndLoopsEnd)
{
    BookFiles f({{"colour", "Farbe"}, {"colour-link", "@@@LINK=colour\r\n"}, {"chain", "@@@link=colour-link"},
                 {"loop", "@@@LINK=loop"}, {"nowhere", "@@@LINK=absent"}},
                {}, {});
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    struct Case { const char* szQuery; const char* szBody; };
    const Case kCases[] = {
        {"colour-link", "Farbe"}, {"chain", "Farbe"}, {"loop", "@@@LINK=loop"}, {"nowhere", "@@@LINK=absent"}};
    for (const Case& c : kCases) {
        std::vector<MDictHit> hits;
        ASSERT_EQ(book.Search(c.szQuery, true, 0, &hits, nullptr), 1) << c.szQuery;
        std::string text;
        ASSERT_TRUE(book.GetRecordHtml(hits[0].nRecord, 4096, &text)) << c.szQuery;
        EXPECT_EQ(text, c.szBody) << c.szQuery;
    }
}

TEST(CMDictBook, ScriptHooksAreRemovedMarkupStays)
{
    BookFiles f({{"x", "<a href=\"javascript:alert(1)\" class=\"k\">x</a><img src=\"a.png\" onerror=\"alert(2)\">"
                       "<div ONCLICK='y()' style=\"color:red\">z</div><a href=\" JavaScript:go()\">w</a>"}},
                {}, {});
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    std::vector<MDictHit> hits;
    ASSERT_EQ(book.Search("x", true, 0, &hits, nullptr), 1);
    std::string text;
    ASSERT_TRUE(book.GetRecordHtml(hits[0].nRecord, 4096, &text));
    // Whole attributes go, not just their values: event attributes in any case, and javascript:
    // addresses even after a blank or in mixed case. An element that loses its only attribute
    // stays as a bare tag.
    EXPECT_EQ(text, "<a class=\"k\">x</a><img src=\"a.png\"><div style=\"color:red\">z</div><a>w</a>");
}

TEST(CMDictBook, ResourcesFromBothResourceFiles)
{
    // The explicit length of 7 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after "PNG-A".
    const std::vector<MDictBuildEntry> res = {{"\\img\\a.png", std::string("PNG-A\0\x01", 7)}, {"\\style.css", "b{}"}};
    const std::vector<MDictBuildEntry> res1 = {{"\\snd\\b.wav", "RIFF-B"}};
    BookFiles f({{"w", "x"}}, res, res1);
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    EXPECT_EQ(book.ResourceFileCount(), 2);
    std::string text = "<link rel=\"stylesheet\" href=\"style.css\"><img src=\"file://img/a.png\"/>"
                       "<a href='sound://snd/b.wav'>play</a><img src=\"missing.png\"><img src=\"http://x/y.png\">";
    qxtest::CTempDir out;
    const auto folder = out.Path() / "files" / "003";
    // The result counts the resources found: the missing image and the web address add nothing and
    // stay as written. The folder and its parent do not exist yet, so the call has to create them.
    EXPECT_EQ(book.ExtractResources(&text, folder), 3);
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "img_a.png"), std::vector<uint8_t>({'P', 'N', 'G', '-', 'A', 0, 1}));
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "snd_b.wav").size(), 6u);
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "style.css").size(), 3u);
    EXPECT_EQ(text, "<link rel=\"stylesheet\" href=\"style.css\"><img src=\"file://img_a.png\"/>"
                    "<a href='sound://snd_b.wav'>play</a><img src=\"missing.png\"><img src=\"http://x/y.png\">");
    size_t nFiles = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++nFiles;
    }
    EXPECT_EQ(nFiles, 3u);   // no temporary files left
}

TEST(CMDictBook, ResourceReferencesBecomeUrlsOfTheFolder)
{
    const std::vector<MDictBuildEntry> res = {{"\\img\\a b.png", "A"}, {"\\s#1.wav", "S"}, {"\\x.css", "C"}};
    BookFiles f({{"w", "x"}}, res, {});
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    struct Case { const char* szName; std::string in; std::string out; };
    const std::string u = "file:///data/files/002/";
    const Case kCases[] = {
        {"image", "<img src=\"img/a b.png\">", "<img src=\"" + u + "img_a%20b.png\">"},
        {"image after file://", "<img src='file://img/a b.png'>", "<img src='" + u + "img_a%20b.png'>"},
        {"sound link, scheme replaced", "<a href=\"sound://s#1.wav\">", "<a href=\"" + u + "s%231.wav\">"},
        {"style sheet", "<link href=\"x.css\" rel=s>", "<link href=\"" + u + "x.css\" rel=s>"},
        {"two in a row", "<img src=\"x.css\"><img src=\"x.css\">",
         "<img src=\"" + u + "x.css\"><img src=\"" + u + "x.css\">"},
        {"web address left alone", "<img src=\"http://h/y.png\">", "<img src=\"http://h/y.png\">"},
        {"plain link left alone", "<a href=\"entry://w\">", "<a href=\"entry://w\">"},
    };
    qxtest::CTempDir out;
    for (const Case& c : kCases) {
        // ExtractResources edits the text in place, so it works on a copy. All cases share one
        // folder, and a resource written by an earlier case has to resolve again.
        std::string text = c.in;
        book.ExtractResources(&text, out.Path(), u);
        EXPECT_EQ(text, c.out) << c.szName;
    }
    EXPECT_EQ(MDictUrlName("a&b\"<'>%"), "a&amp;b&quot;&lt;&#39;&gt;%25");
}

TEST(CMDictBook, ResourceNamesNeverLeaveTheFolder)
{
    // The book really contains entries with parent folders in their names, so a lookup alone would
    // find them; it is the name check that keeps the result at 1.
    const std::vector<MDictBuildEntry> res = {{"\\..\\evil.png", "E"}, {"\\a\\..\\b.png", "E"}, {"\\ok.png", "K"}};
    BookFiles f({{"w", "x"}}, res, {});
    CMDictBook book;
    ASSERT_TRUE(book.Open(f.mdx));
    std::string text = "<img src=\"../evil.png\"><img src=\"a/../b.png\"><img src=\"\\..\\evil.png\"><img src=\"/ok.png\">";
    qxtest::CTempDir out;
    const auto folder = out.Path() / "in";
    EXPECT_EQ(book.ExtractResources(&text, folder), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "_ok.png"));
    // The target is a subfolder of out, so a "../evil.png" taken literally would appear exactly
    // here.
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "evil.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "b.png"));

    struct Case { const char* szName; const char* szIn; const char* szOut; };
    const Case kNames[] = {
        {"plain", "a.png", "a.png"},
        {"folders", "img/sub\\a.png", "img_sub_a.png"},
        {"leading separator", "/a.png", "_a.png"},
        {"parent folder", "../a.png", ""},
        {"parent inside", "a/../../b", ""},
        {"only dots", "..", ""},
        {"dot", ".", ""},
        {"dots in a name", "a..b.png", "a..b.png"},
        {"control byte", "a\nb.png", ""},
        {"empty", "", ""},
    };
    // An empty result means the name is refused. A ".." that forms a whole path part is enough for
    // that, but dots inside a name such as "a..b.png" are kept.
    for (const Case& c : kNames)
        EXPECT_EQ(MDictSafeFileName(c.szIn), c.szOut) << c.szName;
}

TEST(CMDictBook, OpenFailsCleanlyAndClosedBookAnswersNothing)
{
    qxtest::CTempDir dir;
    // Three bytes are too few for a dictionary header, so the file exists but cannot be opened.
    qxtest::WriteFileBytes(dir.Path() / "bad.mdx", {1, 2, 3});
    CMDictBook book;
    EXPECT_FALSE(book.Open(dir.Path() / "bad.mdx"));
    EXPECT_FALSE(book.Error().empty());
    // The same object is opened again after a failure, and every call below must then cope with a
    // book that has no file.
    EXPECT_FALSE(book.Open(dir.Path() / "absent.mdx"));
    std::vector<MDictHit> hits;
    EXPECT_EQ(book.Search("a", false, 0, &hits, nullptr), 0);
    std::string s = "<img src=\"a.png\">";
    EXPECT_EQ(book.ExtractResources(&s, dir.Path()), 0);
    EXPECT_TRUE(book.DumpInfo(4096).empty());
}

}  // namespace
