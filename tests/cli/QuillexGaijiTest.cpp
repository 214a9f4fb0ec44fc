// QuillexGaijiTest.cpp -- external characters in the output of quillex show,
// over a built EPWING book with narrow and wide 16-dot fonts and a map file
// beside it: the text shows mapped gaiji as their characters and the others
// as "[?]"; the HTML names only files that were written under the data
// folder, each the BMP image of the book's glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "reader/MonoBmp.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace qxtest;

namespace {

// Every value of the attribute (src=, href=) of the HTML that names a file.
std::vector<std::string> FileUrls(const std::string& html, const std::string& attr)
{
    std::vector<std::string> urls;
    const std::string key = attr + "=\"file://";
    for (size_t p = html.find(key); p != std::string::npos; p = html.find(key, p + 1)) {
        const size_t start = p + key.size();
        const size_t end = html.find('"', start);
        if (end == std::string::npos)
            break;
        urls.push_back(html.substr(start, end - start));
    }
    return urls;
}

class QuillexGaijiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBookBuilder book(CBookBuilder::kEPWING);
        CSubbookBuilder& sb = book.AddSubbook("GAI", "Gaiji");
        sb.Font(0, "N16", MakeTestFont(8, 16, 0xA121, 10));
        sb.Font(1, "W16", MakeTestFont(16, 16, 0xA121, 10));
        // A, narrow A121 (mapped) and A122, wide A123 (mapped) and A124, B.
        nPage = sb.Text().AddArea(0x00, CTextBytes()
                                            .Esc(0x02)
                                            .Ascii("A")
                                            .Esc(0x04)
                                            .Jis(0xA121)
                                            .Jis(0xA122)
                                            .Esc(0x05)
                                            .Jis(0xA123)
                                            .Jis(0xA124)
                                            .Ascii("B")
                                            .Esc(0x03)
                                            .Data());
        books = tmp.Path() / "books";
        ASSERT_TRUE(book.Write(books / "b"));
        const std::string map = "hA121\tu3042\nzA123\tu00E9\n";
        ASSERT_TRUE(WriteFileBytes(books / "b" / "gai.map", std::vector<uint8_t>(map.begin(), map.end())));
        data = tmp.Path() / "data";
    }

    RunResult Show(bool bHtml)
    {
        std::vector<std::string> args = {"show", "--dicts", books.string(), "--data", data.string(), "--addr",
                                         "0:" + std::to_string(nPage)};
        if (bHtml)
            args.push_back("--html");
        return RunTool(args, tmp.Path());
    }

    CTempDir tmp;
    fs::path books, data;
    uint32_t nPage = 0;
};

}  // namespace

TEST_F(QuillexGaijiTest, TextShowsMappedCharactersAndMarksTheOthers)
{
    const RunResult r = Show(false);
    ASSERT_EQ(r.nStatus, 0) << r.err;
    // Full-width A, U+3042, [?], U+00E9, [?], full-width B.
    EXPECT_EQ(r.out, "\xEF\xBC\xA1\xE3\x81\x82[?]\xC3\xA9[?]\xEF\xBC\xA2\n");
}

TEST_F(QuillexGaijiTest, HtmlNamesFilesThatExist)
{
    const RunResult r = Show(true);
    ASSERT_EQ(r.nStatus, 0) << r.err;
    EXPECT_NE(r.out.find("&#12354;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("&#233;"), std::string::npos) << r.out;
    std::vector<std::string> urls = FileUrls(r.out, "src");
    const std::vector<std::string> hrefs = FileUrls(r.out, "href");
    urls.insert(urls.end(), hrefs.begin(), hrefs.end());
    ASSERT_EQ(urls.size(), 2u) << r.out;
    const fs::path canon = fs::weakly_canonical(data);
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const fs::path file(url);
        EXPECT_TRUE(fs::is_regular_file(file));
        const fs::path rel = fs::weakly_canonical(file).lexically_relative(canon);
        EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << "outside the data folder";
    }
    // The unmapped codes, each the BMP of its glyph (glyphs 1 and 3 of the
    // fonts), in the dictionary's folder.
    struct Case
    {
        const char* szFile;
        uint8_t w;
        uint32_t nGlyph;
    };
    for (const Case& c : {Case{"hA122.bmp", 8, 1}, Case{"zA124.bmp", 16, 3}}) {
        SCOPED_TRACE(c.szFile);
        const fs::path file = data / "files" / "000" / c.szFile;
        EXPECT_NE(r.out.find("src=\"file://" + file.string() + "\""), std::string::npos) << r.out;
        const std::vector<uint8_t> glyph = MakeTestGlyph(c.w, 16, c.nGlyph);
        EXPECT_TRUE(ReadFileBytes(file) == MakeMonoBmp(c.w, 16, glyph.data()));
    }
    EXPECT_FALSE(fs::exists(data / "files" / "000" / "hA121.bmp")) << "a mapped code needs no bitmap";
}
