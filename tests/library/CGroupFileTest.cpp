// CGroupFileTest.cpp -- the lines of a group file: reading every kind of
// line, and formatting dictionary lines that always read back.
#include "library/CGroupFile.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "text/JCode.h"

namespace {

// One row of the reading test. The three settings default to -1, the value the test expects
// CGroupFile to hold when no line sets them, so a row that leaves them out also checks that its
// text touched no setting.
struct ParseCase
{
    const char* szName;
    std::string text;
    // Entries are compared by index, so they stand in the order of their lines in the text.
    std::vector<GROUP_LINE> expect;
    short nWordInflect = -1;
    short nSearchType = -1;
    short nFindAllDict = -1;
};

// Ends in a slash and is joined to relative paths: "./b/CATALOGS" becomes /opt/app/b/CATALOGS, and
// "../books/CATALOGS" drops the last folder to give /opt/books/CATALOGS.
const std::u16string kBase = u"/opt/app/";

// Some rows rest on exact counts. 260 letters split after 254 bytes: the first part has no number
// and is skipped, and the remaining "aaaaaa|0|" is read as an entry. 29 letters, a surrogate pair
// and y make 32 units, where a cut at 30 would halve the pair, so 29 remain. The Shift_JIS
// character 83 7C ends in the byte of the separator and must not end its field.
const ParseCase kParseCases[] = {
    {"file as a save writes it",
     "%%UTF-8=1\r\n/b/CATALOGS|0|_|Title|TEST    |ab|\r\n/b/CATALOGS|1|_|_|_|_|\r\n"
     "%%bWordInflect=1\r\n%%searchType=2\r\n%%bFindAllDict=0\r\n",
     {{u"/b/CATALOGS", 0, u"ab"}, {u"/b/CATALOGS", 1, u""}}, 1, 2, 0},
    {"abbreviation beginning with _ is none", "/b/C|0|_|t|d|_x|\r\n", {{u"/b/C", 0, u""}}},
    {"path and number alone", "/b/C|3|\r\n", {{u"/b/C", 3, u""}}},
    {"missing number skips the line", "/b/C\r\n/b/D|1|\r\n", {{u"/b/D", 1, u""}}},
    {"missing field 5: no abbreviation", "/b/C|0|_|t|ab|\r\n", {{u"/b/C", 0, u""}}},
    {"empty fields are skipped", "/b/C||0||_|t|d|ab|\r\n", {{u"/b/C", 0, u"ab"}}},
    {"number that is not one reads 0", "/b/C|x|_|t|d|ab|\r\n", {{u"/b/C", 0, u"ab"}}},
    {"Shift_JIS file without the UTF-8 line",
     "/b/\x8e\xab\x8f\x91/CATALOGS|0|_|t|d|\x89\x70|\r\n", {{u"/b/辞書/CATALOGS", 0, u"英"}}},
    {"Shift_JIS trail byte equal to the separator", "/b/\x83\x7c/C|0|_|t|d|\x83\x7c|\r\n", {{u"/b/ポ/C", 0, u"ポ"}}},
    {"UTF-8=0 switches back to Shift_JIS", "%%UTF-8=1\r\n%%UTF-8=0\r\n/a/\x8e\xab|0|\r\n", {{u"/a/辞", 0, u""}}},
    {"UTF-8 line without the setting", "/a/\xe8\xbe\x9e|4|\n", {{u"/a/辞", 4, u""}}},
    {"setting keys compare with regard to case", "%%bwordinflect=1\r\n%%SearchType=1\r\n", {}},
    {"setting value that is not a number reads 0", "%%searchType=x\r\n%%bFindAllDict\r\n", {}, -1, 0, 0},
    {"setting value ends at a tab", "%%bWordInflect=7\tjunk\r\n", {}, 7},
    {"two dots resolve against the program folder", "../books/CATALOGS|0|\r\n", {{u"/opt/books/CATALOGS", 0, u""}}},
    {"dot slash resolves against the program folder", "./b/CATALOGS|2|\r\n", {{u"/opt/app/b/CATALOGS", 2, u""}}},
    {"line of more than 254 bytes is read on as a line of its own",
     std::string(254, 'a') + "aaaaaa|0|\r\n", {{u"aaaaaa", 0, u""}}},
    {"abbreviation cut to 30 units", "/b/C|0|_|t|d|" + std::string(40, 'x') + "|\r\n",
     {{u"/b/C", 0, std::u16string(30, u'x')}}},
    {"abbreviation cut leaves out a pair it would split",
     "%%UTF-8=1\r\n/b/C|0|_|t|d|" + std::string(29, 'x') + "\xf0\x9f\x98\x80y|\r\n",
     {{u"/b/C", 0, std::u16string(29, u'x')}}},
    {"byte order mark is skipped and means UTF-8", "\xef\xbb\xbf/a/\xc3\xa9|0|\r\n", {{u"/a/é", 0, u""}}},
    {"empty text", "", {}},
    {"stray lead byte in an ignored field keeps the separators",
     "%%UTF-8=1\r\n/b/C|0|G|t\xc1|d|ab|\r\n", {{u"/b/C", 0, u"ab"}}},
    {"raw title bytes that are not UTF-8", "%%UTF-8=1\r\n/b/C|0|G|\x82\xa0\xe3|d|ab|\r\n",
     {{u"/b/C", 0, u"ab"}}},
    {"line cut inside a character of its abbreviation keeps the dictionary",
     "%%UTF-8=1\r\n/b/C|0|_|t|d|\xe8\xbe", {{u"/b/C", 0, u""}}},
};

TEST(CGroupFileTest, ReadsLinesAndSettings)
{
    for (const ParseCase& c : kParseCases) {
        CGroupFile file;
        file.Parse(c.text, kBase);
        // Stops the test on a wrong count, because the loop below indexes Lines() by the expected
        // size.
        ASSERT_EQ(file.Lines().size(), c.expect.size()) << c.szName;
        for (size_t i = 0; i < c.expect.size(); ++i) {
            EXPECT_EQ(file.Lines()[i].szPath, c.expect[i].szPath) << c.szName;
            EXPECT_EQ(file.Lines()[i].nDocId, c.expect[i].nDocId) << c.szName;
            EXPECT_EQ(file.Lines()[i].szAbbr, c.expect[i].szAbbr) << c.szName;
        }
        EXPECT_EQ(file.nWordInflect, c.nWordInflect) << c.szName;
        EXPECT_EQ(file.nSearchType, c.nSearchType) << c.szName;
        EXPECT_EQ(file.nFindAllDict, c.nFindAllDict) << c.szName;
    }
}

// The resolved path has 102 + 200 + 9 = 311 units, while the line in the file stays at 216 bytes
// and so is not split at 254.
TEST(CGroupFileTest, RelativePathResolvedPast260UnitsIsKeptWhole)
{
    const std::u16string base = u"/" + std::u16string(100, u'p') + u"/";
    CGroupFile file;
    file.Parse("./" + std::string(200, 'r') + "/CATALOGS|1|\r\n", base);
    ASSERT_EQ(file.Lines().size(), 1u);
    EXPECT_EQ(file.Lines()[0].szPath, base + std::u16string(200, u'r') + u"/CATALOGS");
    EXPECT_EQ(file.Lines()[0].nDocId, 1);
}

TEST(CGroupFileTest, FirstUtf8LineSwitchesTheRestOfTheFile)
{
    // Line 1 is Shift_JIS, line 2 UTF-8; line 3 holds the Shift_JIS bytes
    // of line 1 again but is now read as UTF-8.
    std::string text = "/a/\x8e\xab|0|\r\n/b/\xe8\xbe\x9e|1|\r\n/a/\x8e\xab|2|\r\n";
    CGroupFile file;
    file.Parse(text, kBase);
    // At least two, not exactly three: the test leaves open whether the third line, whose bytes
    // are not valid UTF-8, gives an entry.
    ASSERT_GE(file.Lines().size(), 2u);
    EXPECT_EQ(file.Lines()[0].szPath, u"/a/辞");
    EXPECT_EQ(file.Lines()[1].szPath, u"/b/辞");
    // If a third entry exists, its path must differ from the first one, which would mean that the
    // bytes were still taken as Shift_JIS.
    for (size_t i = 2; i < file.Lines().size(); ++i)
        EXPECT_NE(file.Lines()[i].szPath, u"/a/辞");
}

// One row of the round trip: DictionaryLine writes the fields, Parse reads the result, and the
// flags say what must survive when the path leaves little room.
struct LineCase
{
    const char* szName;
    std::string path;
    std::string title;
    std::string dir;
    std::string abbr;
    bool bEBG;
    const char* szExact;      // the whole line when it is known, else null
    bool bReadsBack;          // the line exists and gives back path and number
    // Also false where no abbreviation was given, since the _ written in its place reads back as
    // empty.
    bool bAbbrBack;           // ... and the abbreviation
};

// The long ASCII paths sit on the limit. A path of 240 bytes plus "|0|_|_|_|ab|" and the line end
// makes 254 bytes. With 241 bytes, "abc" would make 256, while _ in its place makes 254 again, so
// the abbreviation is given up and the path kept.
const LineCase kLineCases[] = {
    {"all fields", "/b/CATALOGS", "Title", "TEST    ", "ab", false, "/b/CATALOGS|0|_|Title|TEST    |ab|\r\n", true, true},
    {"empty fields written as _", "/b/CATALOGS", "", "", "", false, "/b/CATALOGS|0|_|_|_|_|\r\n", true, false},
    {"EBG book flag", "/b/CATALOG", "t", "d", "", true, "/b/CATALOG|0|G|t|d|_|\r\n", true, false},
    {"long title is shortened", "/b/" + std::string(150, 'p'), std::string(200, 't'), "TEST", "ab", false, nullptr, true, true},
    {"multi-byte title cut at a character boundary", "/b/" + std::string(180, 'p'),
     [] { std::string s; for (int i = 0; i < 40; ++i) s += "\xe8\xbe\x9e"; return s; }(), "TEST", "ab", false, nullptr, true, true},
    {"path of 70 Japanese characters with an abbreviation",
     [] { std::string s = "/"; for (int i = 0; i < 70; ++i) s += "\xe8\xbe\x9e"; return s; }(),
     "title", "TEST", "ab", false, nullptr, true, true},
    {"path leaving no room for the directory", "/" + std::string(239, 'p'), "t", "TEST", "ab", false, nullptr, true, true},
    {"path leaving no room for the abbreviation", "/" + std::string(240, 'p'), "t", "TEST", "abc", false, nullptr, true, false},
    {"path that cannot fit at all", "/" + std::string(300, 'p'), "t", "TEST", "ab", false, nullptr, false, false},
};

TEST(CGroupFileTest, DictionaryLinesFitAndReadBack)
{
    for (const LineCase& c : kLineCases) {
        std::string line = CGroupFile::DictionaryLine(c.path, 0, c.bEBG, c.title, c.dir, c.abbr);
        if (c.szExact) {
            EXPECT_EQ(line, c.szExact) << c.szName;
        }
        EXPECT_LE(line.size(), CGroupFile::kMaxLine) << c.szName;
        // An empty string is how DictionaryLine reports that the path cannot fit; a path is not
        // shortened, as the cut one would name another file.
        EXPECT_EQ(!line.empty(), c.bReadsBack) << c.szName;
        // Nothing is left to check, and size() - 2 would wrap around on an empty string and make
        // substr throw.
        if (line.empty())
            continue;
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << c.szName;
        CGroupFile file;
        file.Parse(CGroupFile::HeaderLine() + line, kBase);
        // Exactly one entry also shows that the header line is not taken for a dictionary.
        ASSERT_EQ(file.Lines().size(), 1u) << c.szName;
        // A UTF-8 byte gives at most one UTF-16 unit, so the byte count is room enough; the next
        // line trims to the count returned. The Japanese path goes from 211 bytes to 71 units.
        std::u16string wide(c.path.size(), u'\0');
        wide.resize(size_t(Utf8ToUtf16(c.path.data(), int(c.path.size()), wide.data())));
        EXPECT_EQ(file.Lines()[0].szPath, wide) << c.szName;
        // Compares presence alone; the text of the abbreviation is checked by the field cases
        // further down.
        EXPECT_EQ(file.Lines()[0].szAbbr.empty(), !c.bAbbrBack) << c.szName;
        // IsUtf8Text is asked just for lines with a byte of 0x80 or more, so the test does not
        // depend on its answer for plain ASCII. A title cut inside a character would fail here.
        bool bHigh = false;
        for (char ch : line)
            bHigh = bHigh || (uint8_t(ch) & 0x80);
        if (bHigh) {
            EXPECT_TRUE(IsUtf8Text(line.data(), int(line.size()))) << c.szName << ": line is not valid UTF-8";
        }
    }
}

struct FieldCase
{
    const char* szName;
    std::string title;
    std::string dir;
    std::string abbr;
    bool bEBG;
    // Differs from abbr where a character would break the line format: the separator comes back as
    // the full-width U+FF5C and a line feed as a space.
    std::u16string abbrBack;   // the abbreviation read back
};

// In the EBG row, C1 never occurs in UTF-8 and E3 82 is a three-byte character without its end, so
// the title cannot be copied as it is into a UTF-8 line.
const FieldCase kFieldCases[] = {
    {"separator in the title", "a|b", "TEST    ", "ab", false, u"ab"},
    {"line break in the title", "a\r\nb", "TEST    ", "ab", false, u"ab"},
    {"separator in the directory name", "t", "TE|ST", "ab", false, u"ab"},
    {"EBG raw title with bytes that are not UTF-8", "\xc1|\xe3\x82", "TEST", "ab", true, u"ab"},
    {"separator in the abbreviation", "t", "TEST", "a|b", false, u"a\uFF5Cb"},
    {"line break in the abbreviation", "t", "TEST", "a\nb", false, u"a b"},
};

TEST(CGroupFileTest, FieldsWithSeparatorsReadBackTheirAbbreviation)
{
    for (const FieldCase& c : kFieldCases) {
        // The number is 3 because a field that is not a number reads as 0, so a shifted field
        // could pass unnoticed with 0.
        std::string line = CGroupFile::DictionaryLine("/b/CATALOGS", 3, c.bEBG, c.title, c.dir, c.abbr);
        ASSERT_FALSE(line.empty()) << c.szName;
        // The first CR or LF must be the one of the line end. A break copied from "a\r\nb" would
        // be found earlier and would split the entry in two.
        EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2) << c.szName;
        // Plain ASCII is accepted by the second test, whatever IsUtf8Text says of it.
        EXPECT_TRUE(IsUtf8Text(line.data(), int(line.size())) ||
                    std::all_of(line.begin(), line.end(), [](char ch) { return (uint8_t(ch) & 0x80) == 0; }))
            << c.szName << ": line is not UTF-8";
        CGroupFile file;
        file.Parse(CGroupFile::HeaderLine() + line, u"/");
        ASSERT_EQ(file.Lines().size(), 1u) << c.szName;
        EXPECT_EQ(file.Lines()[0].szPath, u"/b/CATALOGS") << c.szName;
        EXPECT_EQ(file.Lines()[0].nDocId, 3) << c.szName;
        EXPECT_EQ(file.Lines()[0].szAbbr, c.abbrBack) << c.szName;
    }
}

}  // namespace
