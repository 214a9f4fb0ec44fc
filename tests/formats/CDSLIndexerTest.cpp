// CDSLIndexerTest.cpp -- the card walk over small sources written by the
// test (encodings, card boundaries, headword keys, included files, gzip),
// the card source reading bodies back, and the real DSL sources of the
// fixtures folder read both plain and compressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "formats/CDSLIndexer.h"
#include "formats/DslText.h"
#include "html/DslCardHtml.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

// A CARD owns its strings, so it outlives the callback that fills it. The text is UTF-8, which
// lets the tests compare it with plain literals.
struct CARD
{
    // The first line of the card's headword block; where a bodiless line joins the next card, that
    // line is the headword ("orphan" before "colo(u)r").
    std::string headword;
    std::vector<std::string> keys;
    // Offset and length count from the start of the source that holds the body. For a compressed
    // source they refer to the unpacked text, because a .dsl.dz must give the same numbers as its
    // .dsl.
    uint64_t nOffset = 0;
    uint64_t nLength = 0;
    // The name as the #INCLUDE line spells it, or empty for a card of the main source. When it is
    // set, nOffset refers to the included file, not to the main one.
    std::string include;
};

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// s (UTF-8) as UTF-16LE bytes, with a byte order mark when asked.
std::vector<uint8_t> Utf16Bytes(std::string_view s, bool bBom)
{
    std::vector<uint8_t> out;
    if (bBom)
        out = {0xFF, 0xFE};
    for (char16_t u : Utf8ToUtf16(s)) {
        // Low byte first: U+043F goes out as 3F 04.
        out.push_back(uint8_t(u & 0xFF));
        out.push_back(uint8_t(u >> 8));
    }
    return out;
}

// True only when the whole of data was accepted and the file closed without error, so that a test
// never indexes a half-written source.
bool WriteGzip(const fs::path& path, const std::vector<uint8_t>& data)
{
    gzFile gz = gzopen(path.c_str(), "wb");
    if (!gz)
        return false;
    const int n = gzwrite(gz, data.data(), unsigned(data.size()));
    // gzclose writes out what zlib still buffers, so a full count from gzwrite is not enough. It
    // stands first in the condition so the handle is closed even after a short write.
    return gzclose(gz) == Z_OK && n == int(data.size());
}

// Reads the header, then walks the cards. The result is -1 when the header cannot be read,
// otherwise what CreateIndex returns, which the tests expect to be the number of cards. Cards are
// appended, so the caller passes an empty vector.
int Index(const fs::path& path, std::vector<CARD>& cards, DSL_INFO* pInfo = nullptr)
{
    CDSLIndexer indexer;
    if (indexer.ReadHeader(path) != 0)
        return -1;
    if (pInfo)
        *pInfo = indexer.Info();
    return indexer.CreateIndex([&](const DSL_CARD& c) {
        CARD card;
        card.headword = Utf16ToUtf8(c.headword);
        for (const auto& k : *c.pKeys)
            card.keys.push_back(Utf16ToUtf8(k));
        card.nOffset = c.nOffset;
        card.nLength = c.nLength;
        card.include = Utf16ToUtf8(c.include);
        cards.push_back(card);
        return 1;
    });
}

// One source for the rules of the walk. A braced or parenthesised part is optional and yields a
// key with and without it, "~" stands for the card's first headword, and a "#" line between cards
// belongs to no body.
TEST(CDSLIndexer, CardsAndKeys)
{
    qxtest::CTempDir dir;
    const std::string src =
        "#NAME \"Test\"\n#INDEX_LANGUAGE \"English\"\n\n"
        "cat\n{the} cats\n\tbody one\n\n"
        "orphan\n"        // no body: joins the next card
        "colo(u)r\n  body two\n"
        "#COMMENT between cards\n"
        "green\n~ tea\n\tcolour\n"
        "dog\n\tlast body";   // no final line break
    const fs::path path = dir.Path() / "a.dsl";
    ASSERT_TRUE(qxtest::WriteFileBytes(path, Bytes(src)));
    std::vector<CARD> cards;
    DSL_INFO info;
    // This must stop the test on a wrong count, since the lines below index cards 0 to 3.
    ASSERT_EQ(Index(path, cards, &info), 4);
    EXPECT_EQ(Utf16ToUtf8(info.name), "Test");
    EXPECT_EQ(Utf16ToUtf8(info.fileField), "a.dsl:utf-8");
    EXPECT_EQ(cards[0].headword, "cat");
    EXPECT_EQ(cards[0].keys, (std::vector<std::string>{"cat", "cats", "the cats"}));
    EXPECT_EQ(src.substr(cards[0].nOffset, cards[0].nLength), "\tbody one\n\n");
    EXPECT_EQ(cards[1].headword, "orphan");
    EXPECT_EQ(cards[1].keys, (std::vector<std::string>{"orphan", "colour", "color"}));
    EXPECT_EQ(src.substr(cards[1].nOffset, cards[1].nLength), "  body two\n");
    EXPECT_EQ(cards[2].keys, (std::vector<std::string>{"green", "green tea"}));
    EXPECT_EQ(cards[3].headword, "dog");
    // Without a final line break the last body has to end exactly at the end of the source,
    // neither one byte short nor past it.
    EXPECT_EQ(cards[3].nOffset + cards[3].nLength, src.size());
    EXPECT_EQ(src.substr(cards[3].nOffset), "\tlast body");
}

// One source as raw bytes and what its header must report. szField is also handed back to
// OpenForIndex, so the name and the encoding have to survive that round trip.
struct ENCODING_CASE
{
    const char* szName;
    std::vector<uint8_t> bytes;
    const char* szField;
    int nEncoding;
};

// Each case is indexed, then its body is read back through a CDSLSource that knows only the field
// text, so a wrong encoding suffix shows up as wrong text and not just as a wrong label.
TEST(CDSLIndexer, Encodings)
{
    const std::string body = "#NAME \"N\"\r\n\r\nпривет\r\n\t[b]мир[/b]\r\n";
    std::vector<uint8_t> utf8Bom = {0xEF, 0xBB, 0xBF};
    utf8Bom.insert(utf8Bom.end(), body.begin(), body.end());
    const ENCODING_CASE kCases[] = {
        {"UTF-16 with a mark", Utf16Bytes(body, true), "x.dsl", kDslUtf16},
        {"UTF-16 without a mark", Utf16Bytes(body, false), "x.dsl", kDslUtf16},
        {"UTF-8 with a mark", utf8Bom, "x.dsl:utf-8", kDslUtf8},
        {"UTF-8 without a mark", Bytes(body), "x.dsl:utf-8", kDslUtf8},
        {"8-bit in a code page the format names",
         Bytes("#NAME \"\xcf\xf0\xe8\"\n#SOURCE_CODE_PAGE \"Cyrillic\"\n\xef\xf0\xe8\xe2\xe5\xf2\n\t[b]\xec\xe8\xf0[/b]\n"),
         "x.dsl:cp1251", kDslCodePage},
        {"8-bit with another code page value", Bytes("#SOURCE_CODE_PAGE \"Klingon\"\ncat\n\tx\n"), "x.dsl:ascii",
         kDslCp932},
    };
    for (const ENCODING_CASE& c : kCases) {
        qxtest::CTempDir dir;
        const fs::path path = dir.Path() / "x.dsl";
        ASSERT_TRUE(qxtest::WriteFileBytes(path, c.bytes));
        std::vector<CARD> cards;
        DSL_INFO info;
        ASSERT_EQ(Index(path, cards, &info), 1) << c.szName;
        EXPECT_EQ(Utf16ToUtf8(info.fileField), c.szField) << c.szName;
        EXPECT_EQ(info.nEncoding, c.nEncoding) << c.szName;
        CDSLSource source;
        // The test writes no .ebd file: the path only tells the folder, and the source itself is
        // found by the name in the field.
        ASSERT_EQ(source.OpenForIndex(dir.Path() / "x.dsl.ebd", info.fileField), 1) << c.szName;
        std::u16string text;
        ASSERT_EQ(source.ReadCard(cards[0].nOffset, cards[0].nLength, text), 1) << c.szName;
        // Only this case has that name: the bytes CF F0 E8 are "При" in code page 1251, so the
        // name must be decoded by a code page line that comes after it.
        if (c.nEncoding == kDslCodePage) {
            EXPECT_EQ(Utf16ToUtf8(info.name), "При") << c.szName;
        }
        // The kDslCp932 case has the card "cat" and no bold text, so the Cyrillic expectations do
        // not apply to it.
        if (c.nEncoding != kDslCp932) {
            EXPECT_EQ(cards[0].headword, "привет") << c.szName;
            EXPECT_EQ(Utf16ToUtf8(DslToTaggedText(text)), "<B>мир</B>") << c.szName;
        }
    }
}

TEST(CDSLIndexer, GzipAndIncludedFiles)
{
    qxtest::CTempDir dir;
    // Two includes, one of them pointing to the parent folder. The expected total of 2 cards
    // leaves room for "one" and "two" only.
    const std::string main = "#NAME \"M\"\n#INCLUDE \"Part.dsl\"\n#INCLUDE \"../evil.dsl\"\none\n\tfirst\n";
    const std::string part = "two\n\tsecond\n";
    ASSERT_TRUE(WriteGzip(dir.Path() / "m.dsl.dz", Bytes(main)));
    // The file is part.dsl while the include says Part.dsl, and it is UTF-16 while the main source
    // is UTF-8: letter case must not matter, and each file has its own encoding.
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "part.dsl", Utf16Bytes(part, true)));
    std::vector<CARD> cards;
    DSL_INFO info;
    ASSERT_EQ(Index(dir.Path() / "m.dsl.dz", cards, &info), 2);
    EXPECT_EQ(Utf16ToUtf8(info.fileField), "m.dsl:utf-8");
    EXPECT_EQ(cards[1].headword, "two");
    EXPECT_EQ(cards[1].include, "Part.dsl");

    CDSLSource source;
    // The field says m.dsl, but only m.dsl.dz exists, so opening has to fall back to the
    // compressed file.
    ASSERT_EQ(source.OpenForIndex(dir.Path() / "m.dsl.ebd", info.fileField), 1);
    std::u16string text;
    // A stored meaning is "[offset:length]", here "[57:7]", and a line end after it is accepted. A
    // third part names the included file to read from.
    ASSERT_EQ(source.ReadMeaning(u"[" + Utf8ToUtf16(std::to_string(cards[0].nOffset)) + u":" +
                                     Utf8ToUtf16(std::to_string(cards[0].nLength)) + u"]\r\n", text), 1);
    EXPECT_EQ(Utf16ToUtf8(text), "\tfirst\n");
    ASSERT_EQ(source.ReadMeaning(u"[" + Utf8ToUtf16(std::to_string(cards[1].nOffset)) + u":" +
                                     Utf8ToUtf16(std::to_string(cards[1].nLength)) + u":Part.dsl]", text), 1);
    EXPECT_EQ(Utf16ToUtf8(text), "\tsecond\n");
    EXPECT_EQ(source.ReadMeaning(u"[0:5:missing.dsl]", text), 0);
    EXPECT_EQ(source.ReadCard(0, 0, text), 0);
    EXPECT_EQ(source.ReadCard(0, kDslMaxCardBytes, text), 0);
    // The source has 64 bytes; 62 + 5 = 67 runs past them, and the read must fail instead of
    // returning a shortened body.
    EXPECT_EQ(source.ReadCard(main.size() - 2, 5, text), 0);   // past the end
}

TEST(CDSLIndexer, MissingSource)
{
    CDSLIndexer indexer;
    EXPECT_EQ(indexer.ReadHeader("/nonexistent/x.dsl"), -1);
    // After a failed ReadHeader the walk must fail too, not report an empty index.
    EXPECT_EQ(indexer.CreateIndex([](const DSL_CARD&) { return 1; }), -1);
    CDSLSource source;
    EXPECT_EQ(source.OpenForIndex("/nonexistent/x.dsl.ebd", u"x.dsl"), 0);
    EXPECT_EQ(source.OpenForIndex("/tmp/x.dsl.ebd", u"../x.dsl"), 0);
}

// Every fixture: cards found, each body read back and converted; a .dsl.dz
// gives exactly the cards of the .dsl beside it.
TEST(CDSLIndexer, FixtureSources)
{
    QX_REQUIRE_FIXTURE("dsl/set1");
    const fs::path root = qxtest::FixturePath("dsl");
    int nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path p = entry.path();
        const std::string name = p.filename().string();
        if (!entry.is_regular_file() || (!name.ends_with(".dsl") && !name.ends_with(".dsl.dz")))
            continue;
        ++nFiles;
        std::vector<CARD> cards;
        DSL_INFO info;
        ASSERT_GT(Index(p, cards, &info), 0) << p;
        CDSLSource source;
        ASSERT_EQ(source.Open(p, info.nEncoding, info.codePage), 1) << p;
        for (const CARD& c : cards) {
            EXPECT_FALSE(c.keys.empty()) << p;
            std::u16string text;
            // Offsets of included cards count in another file, while source has only p open, so
            // those bodies are not read here.
            if (c.include.empty()) {
                EXPECT_EQ(source.ReadCard(c.nOffset, c.nLength, text), 1) << p << " " << c.headword;
            }
            EXPECT_EQ(c.headword.find('['), std::string::npos) << p << " " << c.headword;
        }
        if (name.ends_with(".dz")) {
            std::vector<CARD> plain;
            // Dropping the three characters of ".dz" gives the plain source, which has to exist:
            // otherwise Index answers -1 and the assertion fails.
            ASSERT_GT(Index(p.parent_path() / name.substr(0, name.size() - 3), plain), 0) << p;
            ASSERT_EQ(plain.size(), cards.size()) << p;
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(plain[i].keys, cards[i].keys) << p;
                EXPECT_EQ(plain[i].nOffset, cards[i].nOffset) << p;
                EXPECT_EQ(plain[i].nLength, cards[i].nLength) << p;
            }
        }
    }
    // Keeps the test from passing when the walk finds few sources or none.
    EXPECT_GT(nFiles, 10);
}

}  // namespace
