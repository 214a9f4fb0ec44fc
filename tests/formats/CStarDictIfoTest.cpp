// CStarDictIfoTest.cpp -- reading .ifo settings: keys, numbers, line ends,
// long lines and the cut of the book name.
#include <gtest/gtest.h>

#include <string>

#include "formats/CStarDictIfo.h"
#include "support/Fixtures.h"

namespace {

// Read gives 1 only if wordcount and idxfilesize are both present and not 0. The fields are
// compared on failure too: without idxfilesize the result is 0, yet nWordCount is 2.
TEST(CStarDictIfo, Settings)
{
    struct Case
    {
        const char* szName;
        std::string text;
        int nResult;
        uint32_t nWordCount;
        uint32_t nOffsetBits;
        std::string szBookName;
        std::string szTypes;
    };
    // The line is 312 characters long before "wordcount=9" begins. A reader that took the rest of
    // a long line as a new line would change the count from 1 to 9.
    const std::string longLine = "description=" + std::string(300, 'x') + "wordcount=9\n";
    // The name is 259 letters and a two-byte é, 261 bytes in all. The expected 259 shows that the
    // cut drops both bytes and does not keep 0xC3 alone.
    const std::string longName = "bookname=" + std::string(259, 'n') + "\xC3\xA9" + "\n";
    const Case kCases[] = {
        {"plain", "wordcount=3\nidxfilesize=30\nbookname=B\nsametypesequence=tm\n", 1, 3, 32, "B", "tm"},
        {"CR LF and CR line ends", "wordcount=3\r\nidxfilesize=30\rbookname=B\r\n", 1, 3, 32, "B", ""},
        {"64-bit offsets", "wordcount=1\nidxfilesize=9\nidxoffsetbits=64\n", 1, 1, 64, "", ""},
        {"other offset widths read as 32", "wordcount=1\nidxfilesize=9\nidxoffsetbits=48\n", 1, 1, 32, "", ""},
        {"leading digits only", "wordcount=12abc\nidxfilesize=9\n", 1, 12, 32, "", ""},
        {"no digits is 0", "wordcount=x\nidxfilesize=9\n", 0, 0, 32, "", ""},
        {"no idxfilesize", "wordcount=2\n", 0, 2, 32, "", ""},
        {"value holds '='", "wordcount=1\nidxfilesize=9\nbookname=a=b\n", 1, 1, 32, "a=b", ""},
        {"a long line's tail is no key", "wordcount=1\nidxfilesize=9\n" + longLine, 1, 1, 32, "", ""},
        {"book name cut before a split character", "wordcount=1\nidxfilesize=9\n" + longName, 1, 1, 32,
         std::string(259, 'n'), ""},
        {"no final line end", "wordcount=1\nidxfilesize=9", 1, 1, 32, "", ""},
    };
    qxtest::CTempDir dir;
    for (const Case& c : kCases) {
        const auto path = dir.Path() / "d.ifo";
        qxtest::WriteFileBytes(path, std::vector<uint8_t>(c.text.begin(), c.text.end()));
        CStarDictIfo ifo;
        EXPECT_EQ(ifo.Read(path), c.nResult) << c.szName;
        EXPECT_EQ(ifo.nWordCount, c.nWordCount) << c.szName;
        EXPECT_EQ(ifo.nIdxOffsetBits, c.nOffsetBits) << c.szName;
        EXPECT_EQ(ifo.szBookName, c.szBookName) << c.szName;
        EXPECT_EQ(ifo.szSameTypeSequence, c.szTypes) << c.szName;
    }
    CStarDictIfo missing;
    EXPECT_EQ(missing.Read(dir.Path() / "none.ifo"), 0);
    // A missing file still leaves a terminated, empty string in the buffer.
    char out[16];
    EXPECT_EQ(CStarDictIfo::DumpInfo(dir.Path() / "none.ifo", out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
}

}  // namespace
