// EBDumpInfoTest.cpp -- the information dump of books: the real EPWING
// books line by line, and built books for the header names, the style
// letters, the kinds of EB-family books, the complex-search definition, the
// line ends and the size rule.
#include <gtest/gtest.h>

#include "reader/CEBReader.h"
#include "reader/EBDumpInfo.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "support/IndexBuilder.h"
#include "text/Cp932.h"

namespace fs = std::filesystem;

namespace {

// The dump of an open reader as UTF-16 lines (split at the line end).
std::vector<std::u16string> DumpLines(CEBReader& reader, const EB_DUMP_BOOK& info, size_t nSize = 8192,
                                      int bCrLf = 1, std::string* pRaw = nullptr)
{
    // The buffer has one byte more than the size told to the dump, so reading buf[n] stays in
    // bounds even when n equals nSize. The 'x' fill makes a missing terminator show up instead of
    // passing on a zero that happened to be there.
    std::vector<char> buf(nSize + 1, 'x');
    const size_t n = EBDumpInfo(const_cast<CBookFile&>(reader.GetBookFile()), info, buf.data(), nSize, bCrLf);
    EXPECT_EQ(buf[n], '\0');
    const std::string raw(buf.data(), n);
    if (pRaw)
        *pRaw = raw;
    // With bCrLf 0 a line ends in CR alone, so the splitter has to look for the same end that was
    // asked for.
    const std::string end = bCrLf ? "\r\n" : "\r";
    std::vector<std::u16string> lines;
    size_t at = 0;
    while (at < raw.size()) {
        const size_t e = raw.find(end, at);
        EXPECT_NE(e, std::string::npos) << "a cut line";
        // EXPECT_NE records the failure but does not leave the loop. Without this break, npos + 2
        // would wrap round to 1 and the scan would start over from byte 1 without end.
        if (e == std::string::npos)
            break;
        // The search runs on the raw bytes and each piece is converted afterwards, so offsets stay
        // Shift_JIS byte offsets. A blank line comes back as an empty string and is kept in the
        // list.
        lines.push_back(Cp932ToU16String(raw.substr(at, e - at)));
        at = e + end.size();
    }
    return lines;
}

// name padded with blanks to nWidth bytes of Shift_JIS, as %-Ns does.
std::u16string Padded(const std::u16string& name, size_t nWidth)
{
    // The width counts Shift_JIS bytes, not characters: 本文 is 2 characters but 4 bytes, so a width
    // of 30 adds 26 blanks. A name already as wide as nWidth gets none, and the comparison keeps
    // the unsigned subtraction from wrapping.
    const size_t nBytes = U16ToCp932String(name).size();
    return name + std::u16string(nBytes < nWidth ? nWidth - nBytes : 0, u' ');
}

// The defaults describe a book with no version and neither flag set, so a test spells out just the
// fields its case depends on.
EB_DUMP_BOOK Info(int nType, int nMode = 0, int bEBG = 0, int bEBXAC = 0)
{
    EB_DUMP_BOOK b;
    b.nType = nType;
    b.nMode = nMode;
    b.bEBG = bEBG;
    b.bEBXAC = bEBXAC;
    return b;
}

}  // namespace

TEST(EBDumpInfo, RealBook)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    CEBReader reader;
    ASSERT_EQ(reader.OpenBook(qxtest::FixturePath("epwing/basic/test/DATA/HONMON").u16string(), 1, 0), 1);
    // The whole dump is compared, blank lines included: one sets the header apart from the table
    // and one closes the dump. In this book the index area 91 shows style letters while the two
    // text areas leave that column blank.
    const std::vector<std::u16string> expect = {
        u"[EPWING V0]",
        u"Number of items\t= 3",
        u"Book type\t= 20H : 英和辞典",
        u"How to treat the indexing information\t= 00H : 各書籍構成要素に記録されているインデックス作成情報有効性による",
        u"Validity Flag\t= 00H : 表示方法初期値情報は無効",
        u"How to display search results\t= 00H : 直接本文表示",
        u"How to display text\t= 00H : 項目単位に連続して表示",
        u"",
        u"[ID] item name                      start  size  kasctygdh",
        u"[00] " + Padded(u"本文", 30) + u"     2     1  ",
        u"[05] " + Padded(u"前方一致表記形見出し", 30) + u"     3     1  ",
        u"[91] " + Padded(u"前方一致表記形INDEX", 30) + u"     4     2  .as......",
        u"",
    };
    // Type and mode come from the opened reader here, so the "V0" in the first line is what the
    // reader reports for this book. The built books below pass their own values.
    EXPECT_EQ(DumpLines(reader, Info(reader.GetType(), reader.GetMode())), expect);
}

TEST(EBDumpInfo, BuiltBooks)
{
    qxtest::CTextFileBuilder file;
    // Both values are picked to reach the unnamed cases: book type 25H and text display 07H come
    // out as 不明. The two 1s of the display bytes appear as the validity flag and the search-result
    // display.
    file.BookType(0x25).DisplayInfo({1, 0, 0, 0, 1, 7});
    // Each 100-byte area fills one page, so the areas land on pages 2, 3, 4, 5 and 6 in the order
    // they are added. The number after the data is the area's validity: style letters are shown
    // for 2, while 1 and 0 leave the column blank, even for area 92, which has style bytes.
    file.AddArea(0x00, std::vector<uint8_t>(100, 0), 1);
    // The letters read the style bytes as nine 2-bit fields from the top. 41 55 40 is 01 00 00 01,
    // 01 01 01 01, 01, where 00 gives a small letter and 01 a dot, hence ".as......". All zero
    // bits give "kasctygdh", and 11 in each field, as in FF FF C0, gives the capitals.
    file.AddArea(0x91, std::vector<uint8_t>(100, 0), 2, {0x41, 0x55, 0x40});
    file.AddArea(0x90, std::vector<uint8_t>(100, 0), 2, {0x00, 0x00, 0x00});
    file.AddArea(0x40, std::vector<uint8_t>(100, 0), 2, {0xFF, 0xFF, 0xC0});
    file.AddArea(0x92, std::vector<uint8_t>(100, 0), 0, {0x12, 0x34, 0x56});
    // The entry still counts in "Number of items", which is 7 for six listed rows.
    file.AddEntry({0x70, 0, 5, 2, {0, 0, 0}});   // first page 0: not listed
    const std::vector<uint8_t> title = qxtest::JisKey("\x8C\x9F\x8D\xF5");   // 検索
    // The page has to be read before AddArea, which takes it for the definition. It follows the
    // five one-page areas, so it is a single digit, which the expected row relies on when it
    // builds the number from '0' + nDef.
    const uint32_t nDef = file.NextFreePage();
    // The first condition has a title and two areas, the second has neither and must still print
    // as an empty " <>" line. The pages 3 and 5 repeat where areas 91 and 40 were placed above.
    file.AddArea(0xFF, qxtest::ComplexDefinition({{title, {{0x91, 3, 1}, {0x40, 5, 1}}}, {{}, {}}}));
    qxtest::CTempDir dir;
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "DATA/HONMON", file.Build()));
    CEBReader reader;
    ASSERT_EQ(reader.OpenBook((dir.Path() / "DATA/HONMON").u16string(), 1, 0), 1);
    const std::vector<std::u16string> lines = DumpLines(reader, Info(1, 4));
    // The rows under a condition are indented by two more blanks and pad the name to 28 instead of
    // 30, so their start and size columns line up with the main table.
    const std::vector<std::u16string> expect = {
        u"[EPWING V4]",
        u"Number of items\t= 7",
        u"Book type\t= 25H : 不明",
        u"How to treat the indexing information\t= 00H : 各書籍構成要素に記録されているインデックス作成情報有効性による",
        u"Validity Flag\t= 01H : 表示方法初期値情報は有効",
        u"How to display search results\t= 01H : 一覧表表示し、選択指示を受けて表示",
        u"How to display text\t= 07H : 不明",
        u"",
        u"[ID] item name                      start  size  kasctygdh",
        u"[00] " + Padded(u"本文", 30) + u"     2     1  ",
        u"[91] " + Padded(u"前方一致表記形INDEX", 30) + u"     3     1  .as......",
        u"[90] " + Padded(u"前方一致かなINDEX", 30) + u"     4     1  kasctygdh",
        u"[40] " + Padded(u"英字INDEX", 30) + u"     5     1  KASCTYGDH",
        u"[92] " + Padded(u"前方一致英字INDEX", 30) + u"     6     1  ",
        u"[FF] " + Padded(u"複合検索管理情報", 30) + u"     " + std::u16string(1, char16_t(u'0' + nDef)) +
            u"     1  ",
        u" <検索>",
        u"  [91] " + Padded(u"前方一致表記形INDEX", 28) + u"     3     1",
        u"  [40] " + Padded(u"英字INDEX", 28) + u"     5     1",
        u" <>",
        u"",
    };
    EXPECT_EQ(lines, expect);

    // Header byte 4 = 2 shows the letters of every area.
    qxtest::CTextFileBuilder all;
    all.Treatment(2);
    // The area's own validity is 0, which left the column blank for area 92 above, so letters in
    // this row can come from the header byte alone.
    all.AddArea(0x00, std::vector<uint8_t>(100, 0), 0, {0x41, 0x55, 0x40});
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "all/DATA/HONMON", all.Build()));
    CEBReader allReader;
    ASSERT_EQ(allReader.OpenBook((dir.Path() / "all/DATA/HONMON").u16string(), 1, 0), 1);
    const std::vector<std::u16string> allLines = DumpLines(allReader, Info(1));
    ASSERT_GE(allLines.size(), 10u);
    EXPECT_EQ(allLines[3], u"How to treat the indexing information\t= 02H : インデックス作成情報はすべて有効");
    EXPECT_EQ(allLines[9], u"[00] " + Padded(u"本文", 30) + u"     2     1  .as......");
}

TEST(EBDumpInfo, KindsLineEndsAndSize)
{
    qxtest::CTextFileBuilder file;
    file.AddArea(0x00, std::vector<uint8_t>(100, 0), 1);
    qxtest::CTempDir dir;
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "START", file.Build()));
    CEBReader reader;
    ASSERT_EQ(reader.OpenBook((dir.Path() / "START").u16string(), 1, 0), 1);
    struct Case
    {
        const char* szName;
        EB_DUMP_BOOK info;
        std::u16string kind;
    };
    // One open reader serves all the cases, so the first line can differ only through the info
    // passed in. When both flags are set EBG wins, and a type without a kind gives an empty first
    // line rather than dropping the line.
    const Case kCases[] = {
        {"EBXA", Info(0), u"[EBXA]"},
        {"EBXA-C from the profile", Info(0, 0, 0, 1), u"[EBXA-C]"},
        {"EBG before EBXA-C", Info(0, 0, 1, 1), u"[EBG]"},
        {"EPWING with its version", Info(1, 6), u"[EPWING V6]"},
        {"data file: no kind", Info(3), u""},
    };
    for (const Case& c : kCases) {
        const std::vector<std::u16string> lines = DumpLines(reader, c.info);
        // lines[0] is read next, so an empty dump has to stop the test here.
        ASSERT_FALSE(lines.empty()) << c.szName;
        EXPECT_EQ(lines[0], c.kind) << c.szName;
    }
    std::string raw;
    DumpLines(reader, Info(0), 8192, 0, &raw);
    EXPECT_EQ(raw.find('\n'), std::string::npos) << "CR alone";
    // Six characters and the CR, which shows that the line end follows the kind directly.
    EXPECT_EQ(raw.substr(0, 7), "[EBXA]\r");
    // Once nSize - 255 is reached nothing more is written; lines stay whole.
    const std::vector<std::u16string> cut = DumpLines(reader, Info(0), 300, 1, &raw);
    EXPECT_EQ(cut.size(), 3u);
    EXPECT_LT(raw.size(), 300u);
    // A size below 255 must not turn into a huge limit when 255 is taken off it. DumpLines also
    // checks here that the empty result is terminated.
    EXPECT_TRUE(DumpLines(reader, Info(0), 5).empty()) << "nothing fits";
    // A null buffer is refused with length 0, whatever size is passed with it.
    EXPECT_EQ(EBDumpInfo(const_cast<CBookFile&>(reader.GetBookFile()), Info(0), nullptr, 100, 1), 0u);
}
