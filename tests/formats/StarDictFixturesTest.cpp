// StarDictFixturesTest.cpp -- the real StarDict dictionaries of the fixtures
// folder, each copied to a temporary folder first (opening writes the
// offset file beside the index): every headword and every synonym is found
// by exact search and shows its record, and the dictzip copy of
// latin-francais (with only an .idx.gz) reads exactly as the plain one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/CStarDict.h"
#include "formats/StarDictTestHtml.h"
#include "support/Fixtures.h"

namespace {

// Uses the reader's own entry list as the list of questions: an entry fetched by index is searched
// by its word, and the hits must include that index again. Synonyms come from ReadSyn instead,
// which parses the .syn file without CStarDict, so the reader is checked against an independent
// source. GetHits is read straight after the Search it belongs to. SameNoCase compares hit words
// because exact search ignores ASCII case; it folds A to Z by adding 32 and compares other bytes,
// accented letters included, as they are.
bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The .syn words of a fixture, read straight from the file.
std::vector<std::pair<std::string, uint32_t>> ReadSyn(const std::filesystem::path& path)
{
    std::vector<std::pair<std::string, uint32_t>> out;
    const auto b = qxtest::ReadFileBytes(path);
    for (size_t i = 0; i < b.size();) {
        const size_t nLen = std::strlen(reinterpret_cast<const char*>(b.data() + i));
        // An entry is the word, a NUL and four index bytes, so "cat" takes 3 + 5 = 8 bytes. An
        // entry cut short ends the loop, and the pairs read before it are kept.
        if (i + nLen + 5 > b.size())
            break;
        const uint8_t* t = b.data() + i + nLen + 1;
        // The index is big-endian: 00 00 01 02 gives 258. It is the position of the target entry,
        // compared with nEntry of the hits later.
        out.emplace_back(std::string(reinterpret_cast<const char*>(b.data() + i), nLen),
                         uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3]);
        i += nLen + 5;
    }
    return out;
}

struct Fixture
{
    const char* szFolder;
    const char* szIfo;
    // The exact entry count the reader must report after opening.
    uint32_t nWords;
};

const Fixture kFixtures[] = {
    {"stardict/latin-francais", "latin-francais.ifo", 10451},
    {"stardict/latin-francais-dz", "latin-francais.ifo", 10451},
    {"stardict/100-en-de-v4.sd", "100-en-de-v4.ifo", 100},
    {"stardict/100-en-fa.sd", "100-en-fa.ifo", 100},
    {"stardict/002-plain-html.sd", "002-plain-html.ifo", 2},
    {"stardict/004-bar.sd", "004-bar.ifo", 4},
    {"stardict/stardict-mixed-types-1.sd", "stardict-mixed-types-1.ifo", 3},
    {"stardict/stardict-mixed-types-2.sd", "stardict-mixed-types-2.ifo", 3},
};

TEST(StarDictFixtures, EveryHeadwordAndSynonymIsFoundWithItsRecord)
{
    QX_REQUIRE_FIXTURE("stardict");
    std::string out;
    for (const Fixture& f : kFixtures) {
        // A folder that is absent is passed over, so a partial set of fixtures still tests what it
        // has.
        if (!std::filesystem::exists(qxtest::FixturePath(f.szFolder)))
            continue;
        // Declared before dict, so it is destroyed after it: the reader is gone before the
        // temporary folder's owner is.
        qxtest::CTempDir tmp;
        const std::filesystem::path folder = tmp.CopyIn(qxtest::FixturePath(f.szFolder));
        CStarDict dict;
        ASSERT_EQ(dict.Open(folder / f.szIfo), 1) << f.szFolder;
        ASSERT_EQ(dict.EntryCount(), f.nWords) << f.szFolder;
        EXPECT_FALSE(dict.BookName().empty()) << f.szFolder;
        for (uint32_t i = 0; i < dict.EntryCount(); ++i) {
            STARDICT_ENTRY e;
            ASSERT_EQ(dict.GetEntry(i, &e), 1);
            // This has to stop the test on failure, because the first hit is read below without
            // another check.
            ASSERT_GT(dict.Search(e.word, kSearchExact, 0, nullptr), 0) << f.szFolder << ": " << e.word;
            bool bFound = false;
            for (const STARDICT_HIT& hit : dict.GetHits()) {
                EXPECT_TRUE(SameNoCase(dict.GetHeadword(hit), e.word)) << f.szFolder << ": " << e.word;
                // Words that repeat or differ only in ASCII case share one hit list, so entry i
                // may stand anywhere in it, not just first.
                bFound = bFound || hit.nEntry == i;
            }
            EXPECT_TRUE(bFound) << f.szFolder << ": " << e.word;
            const STARDICT_HIT first = dict.GetHits()[0];
            const size_t n = qxtest::StarDictRecordHtml(dict, first.nDataOffset, first.nDataSize, out);
            EXPECT_GT(n, 0u) << f.szFolder << ": " << e.word << " shows no record";
        }
        // The .syn file shares the stem of the .ifo file: 004-bar.ifo leads to 004-bar.syn.
        const std::filesystem::path syn = folder / (std::filesystem::path(f.szIfo).stem().string() + ".syn");
        for (const auto& [word, nTarget] : ReadSyn(syn)) {
            ASSERT_GT(dict.Search(word, kSearchExact, 0, nullptr), 0) << f.szFolder << ": synonym " << word;
            bool bFound = false;
            // Only the index is compared here, since the headword a synonym stands for is usually
            // a different word.
            for (const STARDICT_HIT& hit : dict.GetHits())
                bFound = bFound || hit.nEntry == nTarget;
            EXPECT_TRUE(bFound) << f.szFolder << ": synonym " << word;
        }
        EXPECT_TRUE(std::filesystem::exists(dict.EbiPath())) << f.szFolder;
    }
}

TEST(StarDictFixtures, DictzipCopyReadsAsThePlainOne)
{
    QX_REQUIRE_FIXTURE("stardict/latin-francais");
    QX_REQUIRE_FIXTURE("stardict/latin-francais-dz");
    qxtest::CTempDir tmp;
    const auto plainDir = tmp.CopyIn(qxtest::FixturePath("stardict/latin-francais"));
    // Both dictionaries use the base name latin-francais, so the second gets a folder of its own.
    // It must exist before the loop, as copy_file creates no directories.
    const auto dzDir = tmp.Path() / "dz";
    std::filesystem::create_directory(dzDir);
    for (auto& e : std::filesystem::directory_iterator(qxtest::FixturePath("stardict/latin-francais-dz")))
        std::filesystem::copy_file(e.path(), dzDir / e.path().filename());
    CStarDict plain, dz;
    ASSERT_EQ(plain.Open(plainDir / "latin-francais.ifo"), 1);
    ASSERT_EQ(dz.Open(dzDir / "latin-francais.ifo"), 1);
    // Makes sure the comparison below really runs through the chunked dictzip reader.
    EXPECT_EQ(dz.DataKind(), kDzChunked);
    ASSERT_EQ(plain.EntryCount(), dz.EntryCount());
    std::string a, b;
    for (uint32_t i = 0; i < plain.EntryCount(); ++i) {
        STARDICT_ENTRY ea, eb;
        plain.GetEntry(i, &ea);
        dz.GetEntry(i, &eb);
        ASSERT_EQ(ea.word, eb.word);
        // Offsets count bytes of the uncompressed data, so compression must not change them.
        ASSERT_EQ(ea.nDataOffset, eb.nDataOffset);
        const char* pa = plain.ReadData(ea.nDataOffset, ea.nDataSize);
        // A null read becomes an empty string, which the comparison below rejects unless the
        // entry's size is 0.
        const std::string ra = pa ? std::string(pa, ea.nDataSize) : "";
        const char* pb = dz.ReadData(eb.nDataOffset, eb.nDataSize);
        ASSERT_NE(pb, nullptr) << ea.word;
        ASSERT_EQ(ra, std::string(pb, eb.nDataSize)) << ea.word;
        qxtest::StarDictRecordHtml(plain, ea.nDataOffset, ea.nDataSize, a);
        qxtest::StarDictRecordHtml(dz, eb.nDataOffset, eb.nDataSize, b);
        ASSERT_EQ(a, b) << ea.word;
    }
    // Accented headwords: an exact search folds ASCII letters only.
    EXPECT_EQ(plain.Search("ABACUS", kSearchExact, 0, nullptr), dz.Search("abacus", kSearchExact, 0, nullptr));
}

TEST(StarDictFixtures, MixedTypesConvertEachField)
{
    QX_REQUIRE_FIXTURE("stardict/stardict-mixed-types-1.sd");
    qxtest::CTempDir tmp;
    const auto folder = tmp.CopyIn(qxtest::FixturePath("stardict/stardict-mixed-types-1.sd"));
    CStarDict dict;
    ASSERT_EQ(dict.Open(folder / "stardict-mixed-types-1.ifo"), 1);
    ASSERT_EQ(dict.Search("Entry 1: mixed of 3 types", kSearchExact, 0, nullptr), 1);
    const STARDICT_HIT hit = dict.GetHits()[0];
    // The fields come out in record order: HTML as it stands, plain text in a paragraph with its
    // line end turned into a break, and XDXF with its tags kept inside a paragraph.
    EXPECT_EQ(qxtest::StarDictRecordHtml(dict, hit),
                 "HTML text: <b>bold</b>, <i>italic</i>"
                 "<p>Plain text: line 1<br/>Plain text: line 2</p>"
                 "<p><k>XDXF text</k>\n<abr>expression</abr>\n<dtrn>modelado <abr>m</abr> 3-D</dtrn></p>");
    char info[4096];
    EXPECT_GT(dict.DumpInfo(info, sizeof info), 0u);
    EXPECT_NE(std::strstr(info, "bookname=test1\r\n"), nullptr);
}

}  // namespace
