// CMDictFixtureTest.cpp -- the MDict reader on real files written by an
// independent MDict writer: the same 103 entries in versions 2.0 and 1.2,
// stored and zlib blocks, UTF-8 and UTF-16, scrambled key block
// information, small and large blocks, and a resource file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/CMDict.h"
#include "formats/CMDictBook.h"
#include "support/Fixtures.h"

namespace {

// A headword markup as the reader gives one.

constexpr size_t kFixtureEntries = 103;

// Every .mdx of the fixture folder, the v2.0 zlib file first (the reference).
std::vector<std::string> MdxFiles()
{
    // Directory order is unspecified, so the reference is put in by hand. The first file in this
    // list is the one the others are compared with.
    std::vector<std::string> out = {"mdict/en-de-v20-zlib.mdx"};
    std::error_code ec;
    // With the error code argument a folder that cannot be opened gives an end iterator instead of
    // an exception, and the list then holds just the reference.
    for (const auto& e : std::filesystem::directory_iterator(qxtest::FixturePath("mdict"), ec)) {
        const std::string name = e.path().filename().string();
        // The extension test leaves out the .mdd resource files, and the name test keeps the
        // reference from being listed twice.
        if (e.path().extension() == ".mdx" && name != "en-de-v20-zlib.mdx")
            out.push_back("mdict/" + name);
    }
    return out;
}

// Every entry of the file, headword -> record text, found through prefix
// searches for each possible first byte (the match skips space, '-', '.').
std::map<std::string, std::string> AllEntries(CMDict& d, size_t* pnHits)
{
    std::map<std::string, std::string> out;
    // Matching ignores case, so "a" and "A" find the same keys. The key position identifies an
    // entry, and each one is counted and read once.
    std::set<uint64_t> seen;
    std::vector<MDictHit> hits;
    // The range starts just above space and runs to 0xFF, so headwords that begin with a non-ASCII
    // UTF-8 byte are reached too. A query made only of skipped characters matches nothing, hence
    // the two exceptions below.
    for (int c = 0x21; c < 0x100; ++c) {
        if (c == '-' || c == '.')
            continue;
        // A limit of 0 means no limit, and the null pointer drops the flag that would report a
        // cut.
        d.Search(std::string(1, char(c)), false, 0, &hits, nullptr);
        for (const MDictHit& h : hits) {
            if (!seen.insert(h.nKeyPos).second)
                continue;
            std::string key, text;
            EXPECT_TRUE(d.GetKeyText(h.nKeyPos, &key));
            EXPECT_TRUE(d.GetRecordText(h.nRecord, &text));
            // A second entry with the same headword would replace the first here but still count
            // in seen. That is why the hit count is returned beside the map.
            out[key] = text;
        }
    }
    *pnHits = seen.size();
    return out;
}

TEST(CMDictFixture, EveryFileHoldsTheSameEntries)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    std::map<std::string, std::string> reference;
    const std::vector<std::string> files = MdxFiles();
    // The comparison below would pass without comparing anything if the folder held the reference
    // alone.
    EXPECT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        const char* szFile = file.c_str();
        SCOPED_TRACE(szFile);
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::FixturePath(szFile))) << d.Error();
        EXPECT_EQ(d.EntryCount(), kFixtureEntries);
        size_t nHits = 0;
        const auto entries = AllEntries(d, &nHits);
        EXPECT_EQ(nHits, kFixtureEntries);
        EXPECT_EQ(entries.size(), kFixtureEntries);
        // The first file fills the reference, and each later one must equal it as a whole map,
        // headwords and texts alike. A mismatch reports the file through the trace, not the
        // differing entry.
        if (reference.empty())
            reference = entries;
        else
            EXPECT_TRUE(entries == reference);
    }
}

TEST(CMDictFixture, HeaderValues)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    CMDict d;
    ASSERT_TRUE(d.Open(qxtest::FixturePath("mdict/en-de-v20-zlib-scrambled.mdx")));
    EXPECT_EQ(d.Header().nEncrypted, 2);
    EXPECT_EQ(d.Header().cFormat, 'H');
    EXPECT_EQ(d.Header().sTitle, "Sample: English-Deutsch (FreeDict/WikDict data, CC BY-SA 3.0)");
    EXPECT_NE(d.Header().sDescription.find("<b>Data</b>"), std::string::npos);
    const std::string info = d.DumpInfo(4096);
    EXPECT_NE(info.find("[MDict]\r\nGeneratedByEngineVersion = 2.0\r\n"), std::string::npos);
    EXPECT_NE(info.find("Encrypted = 2\r\n"), std::string::npos);
    EXPECT_NE(info.find("Total number of records = 103\r\n"), std::string::npos);
    // Lines stop at the first that would leave less than 255 bytes free.
    EXPECT_EQ(d.DumpInfo(300), "[MDict]\r\nGeneratedByEngineVersion = 2.0\r\n");
    CMDict mdd;
    // OpenHeader fills Header() but leaves the reader closed, so IsOpen() stays false while the
    // encoding and the title can already be read.
    ASSERT_TRUE(mdd.OpenHeader(qxtest::FixturePath("mdict/en-de-v20-zlib.mdd")));
    EXPECT_TRUE(mdd.IsMdd());
    EXPECT_FALSE(mdd.IsOpen());
    EXPECT_EQ(mdd.Header().nEncoding, kMDictEncUtf16);
    EXPECT_EQ(mdd.Header().sTitle, d.Header().sTitle);
    CMDict v1;
    ASSERT_TRUE(v1.Open(qxtest::FixturePath("mdict/en-de-v12-zlib.mdx")));
    // The width depends on the version: 4 in a 1.2 file, 8 in a 2.0 file. Here d is still the
    // scrambled 2.0 file opened at the top.
    EXPECT_EQ(v1.Header().nWidth, 4);
    EXPECT_EQ(d.Header().nWidth, 8);
}

TEST(CMDictFixture, LinkShowsTheLinkedEntry)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    for (const std::string& file : MdxFiles()) {
        const char* szFile = file.c_str();
        SCOPED_TRACE(szFile);
        CMDictBook book;
        ASSERT_TRUE(book.Open(qxtest::FixturePath(szFile)));
        std::vector<MDictHit> link, colour;
        ASSERT_EQ(book.Search("colour-link", true, 0, &link, nullptr), 1);
        ASSERT_EQ(book.Search("colour", true, 0, &colour, nullptr), 1);
        std::string raw, shown, expected;
        book.GetRecord(link[0], &raw);
        EXPECT_NE(raw.find("@@@LINK=colour"), std::string::npos);
        ASSERT_TRUE(book.GetRecordHtml(link[0].nRecord, 65536, &shown));
        ASSERT_TRUE(book.GetRecordHtml(colour[0].nRecord, 65536, &expected));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shown.find("@@@LINK"), std::string::npos);
    }
}

TEST(CMDictFixture, ColorPictureComesFromTheResourceFile)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdd");
    CMDictBook book;
    ASSERT_TRUE(book.Open(qxtest::FixturePath("mdict/en-de-v20-zlib.mdx")));
    EXPECT_EQ(book.ResourceFileCount(), 1);
    std::vector<MDictHit> hits;
    ASSERT_EQ(book.Search("color", true, 0, &hits, nullptr), 1);
    std::string text;
    ASSERT_TRUE(book.GetRecordHtml(hits[0].nRecord, 65536, &text));
    EXPECT_NE(text.find("stardict.png"), std::string::npos);
    qxtest::CTempDir dir;
    const auto folder = dir.Path() / "files" / "000";
    EXPECT_EQ(book.ExtractResources(&text, folder), 1);
    const std::vector<uint8_t> png = qxtest::ReadFileBytes(folder / "stardict.png");
    ASSERT_GT(png.size(), 8u);
    const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(kSignature, kSignature + 8, png.begin()));
    // The bytes are the .mdd's record for \stardict.png, whole.
    CMDict mdd;
    ASSERT_TRUE(mdd.Open(qxtest::FixturePath("mdict/en-de-v20-zlib.mdd")));
    MDictResource res;
    ASSERT_TRUE(mdd.GetResource("\\stardict.png", &res));
    EXPECT_EQ(std::vector<uint8_t>(res.pData, res.pData + res.nSize), png);
    // IEND chunk closes a complete PNG.
    ASSERT_GE(png.size(), 12u);
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

}  // namespace

namespace {

// Every key of every real file is found by an exact and a prefix search for
// itself, and one written with space, '-' or '.' also by its spelling
// without them, wherever the file's order put it.
TEST(CMDictFixture, EveryKeyIsFoundByItselfAndWithoutItsPunctuation)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    for (const std::string& file : MdxFiles()) {
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::FixturePath(file))) << file;
        std::vector<std::string> keys;
        d.ForEachKey([&](std::string_view k) {
            keys.emplace_back(k);
            return 1;
        });
        ASSERT_EQ(keys.size(), kFixtureEntries) << file;
        for (const std::string& k : keys) {
            std::string plain;
            for (char c : k)
                if (c != ' ' && c != '-' && c != '.')
                    plain += c;
            for (const std::string& q : {k, plain}) {
                if (q.empty())
                    continue;
                for (bool bExact : {true, false}) {
                    std::vector<MDictHit> hits;
                    d.Search(q, bExact, 0, &hits, nullptr);
                    bool bFound = false;
                    for (const MDictHit& h : hits) {
                        std::string got;
                        d.GetKeyText(h.nKeyPos, &got);
                        bFound = bFound || got == k;
                    }
                    EXPECT_TRUE(bFound) << file << ": " << (bExact ? "exact" : "prefix") << " \"" << q
                                        << "\" misses \"" << k << '"';
                }
            }
        }
    }
}

}  // namespace
