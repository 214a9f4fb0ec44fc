// PathTextTest.cpp -- path conversions that replace what cannot be
// converted instead of throwing.
#include "text/PathText.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs tables of edge cases through the conversions between UTF-8 and UTF-16, in both directions,
// and through the functions that shorten UTF-16 text. The first table serves both the path
// conversion and the appending one, and the last serves both the head and the buffer copy, so that
// each pair of functions is held to the same results.
struct ToU16Case
{
    const char* szName;
    std::string bytes;
    std::u16string expect;
};

// A malformed sequence gives one U+FFFD for each of its bytes, not one for the whole: the cut-off
// E8 BE gives two, the encoded surrogate ED A0 80 gives three.
const ToU16Case kToU16Cases[] = {
    {"ASCII", "/a/CATALOGS", u"/a/CATALOGS"},
    {"two- and three-byte UTF-8", "/\xc3\xa9/\xe8\xbe\x9e", u"/é/辞"},
    {"four-byte UTF-8 becomes a pair", "/\xf0\x9f\x98\x80", u"/\U0001F600"},
    {"Shift_JIS bytes", "/\x8e\xab", u"/\uFFFD\uFFFD"},
    {"encoded surrogate", "/\xed\xa0\x80", u"/\uFFFD\uFFFD\uFFFD"},
    {"overlong form", "/\xc0\xaf", u"/\uFFFD\uFFFD"},
    {"sequence cut off at the end", "/\xe8\xbe", u"/\uFFFD\uFFFD"},
};

TEST(PathTextTest, PlatformPathToUtf16)
{
    for (const ToU16Case& c : kToU16Cases)
        EXPECT_EQ(ToU16Path(std::filesystem::path(c.bytes)), c.expect) << c.szName;
}

// Appending converts as a whole conversion would, after what is there, and
// the UTF-8 length of UTF-16 text is that of its conversion back (a lone
// surrogate as U+FFFD, a pair as one character of 4 bytes).
TEST(PathTextTest, AppendedUtf8AndUtf8Length)
{
    for (const ToU16Case& c : kToU16Cases) {
        std::u16string out = u"x\u00E9";
        AppendUtf8ToUtf16(out, c.bytes);
        EXPECT_EQ(out, u"x\u00E9" + c.expect) << c.szName;
        EXPECT_EQ(Utf8Length(c.expect), Utf16ToUtf8(c.expect).size()) << c.szName;
    }
    // The edges of the length classes: U+07FF takes 2 bytes and U+0800 takes 3, so that text
    // counts 5. The reversed pair is two lone surrogates, 3 + 3 + 1 = 7 with the "a", which is a
    // literal of its own because a hex escape would swallow it as a digit. The last text ends
    // where a low surrogate would have to follow.
    const std::u16string kTexts[] = {u"", u"a", u"\u07FF\u0800", u"\U0001F600", std::u16string(1, u'\xD800'),
                                     std::u16string(1, u'\xDC00') + u"\xD83D" + u"a",
                                     std::u16string(1, u'\xD83D')};
    for (const std::u16string& text : kTexts)
        EXPECT_EQ(Utf8Length(text), Utf16ToUtf8(text).size()) << Utf16ToUtf8(text);
}

struct ToFsCase
{
    const char* szName;
    std::u16string text;
    std::string expect;
    // False where the conversion has to put in U+FFFD, so a caller can tell beforehand that a path
    // would change.
    bool bValid;
};

const ToFsCase kToFsCases[] = {
    {"ASCII", u"/a/b", "/a/b", true},
    {"BMP characters", u"/é/辞", "/\xc3\xa9/\xe8\xbe\x9e", true},
    {"surrogate pair", u"/\U0001F600", "/\xf0\x9f\x98\x80", true},
    {"lone high surrogate", std::u16string(u"/") + char16_t(0xD800), "/\xef\xbf\xbd", false},
    {"lone low surrogate", std::u16string(u"/") + char16_t(0xDC00) + u"x", "/\xef\xbf\xbdx", false},
    {"pair in the wrong order", std::u16string(u"/") + char16_t(0xDC00) + char16_t(0xD800), "/\xef\xbf\xbd\xef\xbf\xbd", false},
};

TEST(PathTextTest, Utf16ToPlatformPath)
{
    for (const ToFsCase& c : kToFsCases) {
        EXPECT_EQ(ToFsPath(c.text).native(), c.expect) << c.szName;
        EXPECT_EQ(IsValidUtf16(c.text), c.bValid) << c.szName;
    }
}

struct HeadCase
{
    const char* szName;
    std::u16string text;
    // Counted in UTF-16 units, so a surrogate pair uses up two.
    size_t nMax;
    std::u16string expect;
};

const HeadCase kHeadCases[] = {
    {"shorter than the limit", u"abc", 5, u"abc"},
    {"cut between characters", u"abcdef", 4, u"abcd"},
    {"cut inside a pair leaves the pair out", u"ab\U0001F600c", 3, u"ab"},
    {"cut after a whole pair", u"ab\U0001F600c", 4, u"ab\U0001F600"},
    {"limit 0", u"abc", 0, u""},
};

TEST(PathTextTest, Utf16HeadNeverSplitsAPair)
{
    for (const HeadCase& c : kHeadCases)
        EXPECT_EQ(Utf16Head(c.text, c.nMax), c.expect) << c.szName;
}

TEST(PathTextTest, CopyIntoABufferKeepsRoomForTheZeroAndWholePairs)
{
    // The same heads, into a buffer of one more unit for the terminating 0.
    for (const HeadCase& c : kHeadCases) {
        // The capacity passed includes the 0: "ab", a pair and "c" with nMax 3 gets 4 units, yet
        // only 2 are copied because the pair would not fit whole. The x filling shows that the 0
        // was really written.
        std::u16string buf(c.nMax + 2, u'x');
        const int n = CopyUtf16(c.text, buf.data(), int(c.nMax + 1));
        EXPECT_EQ(std::u16string(buf.data(), size_t(n)), c.expect) << c.szName;
        EXPECT_EQ(buf[size_t(n)], 0) << c.szName;
    }
    char16_t one = u'x';
    EXPECT_EQ(CopyUtf16(u"abc", &one, 1), 0);
    EXPECT_EQ(one, 0) << "room for the 0 only";
    EXPECT_EQ(CopyUtf16(u"abc", nullptr, 8), 0);
    EXPECT_EQ(CopyUtf16(u"abc", &one, 0), 0);
}

}  // namespace
