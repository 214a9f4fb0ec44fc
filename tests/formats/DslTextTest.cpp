// DslTextTest.cpp -- DSL markup to tagged text, and the display forms and
// search keys of headword lines: tables of cards and what they become.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/DslHeadword.h"
#include "formats/DslText.h"
#include "html/DslCardHtml.h"
#include "text/PathText.h"

namespace {

// One card and the exact text it must become. The comparison is byte for byte, so the letter case
// of the tags, such as an A HREF closed by a lower-case a, and the CR LF after a paragraph are
// part of the expectation.
struct TEXT_CASE
{
    const char* szName;
    const char* szCard;     // UTF-8
    const char* szExpect;   // UTF-8
};

// The number of an m tag is shifted by one in the class: m0 gives i1, m1 gives i2. The file
// extension, in either case, decides whether an s tag becomes an image or a sound link. A colour
// that is not accepted, such as #12345 with its five digits, loses the attribute but keeps the
// font element. Line ends between closed paragraphs add no br.
const TEXT_CASE kTextCases[] = {
    {"paragraph with bold", "[m1][b]word[/b][/m]", "<div class=\"i2\"><B>word</B></div>\r\n"},
    {"sound", "[s]cat.wav[/s]", "<A HREF=\"cat.wav\">&#x266A;</a>"},
    {"image", "[s]cat.PNG[/s]", "<IMG SRC=\"cat.PNG\"/>"},
    {"html escapes", "a<b & c>", "a&lt;b &amp; c&gt;"},
    {"backslash escapes", "\\[x\\] \\\\", "[x] \\"},
    {"comment", "{{note}}text", "text"},
    {"at sign", "a@b", "ab"},
    {"tab", "a\tb", "a b"},
    {"italic underline sub sup", "[i]a[/i][u]b[/u][sub]c[/sub][sup]d[/sup]",
     "<I>a</I><U>b</U><SUB>c</SUB><SUP>d</SUP>"},
    {"tags ignore case", "[B]x[/B]", "<B>x</B>"},
    {"colour name", "[c red]x[/c]", "<font color=\"red\">x</font>"},
    {"colour quoted", "[c \"blue\"]x[/c]", "<font color=\"blue\">x</font>"},
    {"colour hex", "[c #FF0000]x[/c]", "<font color=\"#FF0000\">x</font>"},
    {"colour default", "[c]x[/c]", "<font color=\"green\">x</font>"},
    {"colour that breaks out of the attribute", "[c red\" onclick=\"x]y[/c]", "<font>y</font>"},
    {"colour junk", "[c #12345]y[/c]", "<font>y</font>"},
    {"part of speech", "[p]n[/p]", "<I><font color=\"green\">n</font></I>"},
    {"example and comment", "[ex]e[/ex][com]c[/com]",
     "<font color=\"gray\">e</font><font color=\"gray\">c</font>"},
    {"reference", "[ref]cat[/ref]", "<A HREF=\"#cat\">cat</a>"},
    {"reference with target", "[ref target=\"dog\"]a dog[/ref]", "<A HREF=\"#dog\">a dog</a>"},
    {"reference with braces", "[ref]{«}cat{»}[/ref]", "<A HREF=\"#«cat»\">«cat»</a>"},
    {"angle reference", "see <<cat>>", "see <A HREF=\"#cat\">cat</a>"},
    {"url without scheme", "[url]www.x.org[/url]", "<A HREF=\"http://www.x.org\">www.x.org</a>"},
    {"url with target", "[url target=\"https://x.org/?a=1&b=2\"]x[/url]",
     "<A HREF=\"https://x.org/?a=1&amp;b=2\">x</a>"},
    {"url of another scheme is text", "[url]javascript:alert(1)[/url]", "javascript:alert(1)"},
    {"quote in a name", "[s]a\"b.png[/s]", "<IMG SRC=\"a&quot;b.png\"/>"},
    {"tags shown as their text", "[trn]t[/trn] [!trs]u[/!trs] [*]v[/*] [lang id=1]w[/lang] [t]x[/t]",
     "t u v w x"},
    {"unknown tags dropped", "[foo bar]x[/foo]", "x"},
    {"stress", "c[']a[/']t", "ca\xcc\x81t"},
    {"line break tag", "a[br]b", "a<br/>\r\nb"},
    {"line ends and indentation", "one\r\n\ttwo\n   three", "one<br/>\r\ntwo<br/>\r\nthree"},
    {"trailing line ends are not shown", "one\r\n\r\n", "one"},
    {"paragraph lines", "[m1]a[/m]\r\n\t[m2]b[/m]\r\n",
     "<div class=\"i2\">a</div>\r\n<div class=\"i3\">b</div>\r\n"},
    {"unclosed paragraphs", "[m0]a[m1]b", "<div class=\"i1\">a</div>\r\n<div class=\"i2\">b</div>\r\n"},
    {"paragraph on a new line after an open one", "[m1]a\r\n\t[m2]b",
     "<div class=\"i2\">a\r\n</div>\r\n<div class=\"i3\">b</div>\r\n"},
    {"end of paragraph without one", "a[/m]b", "ab"},
    {"bracket without end", "a [ b", "a [ b"},
    {"sound without end tag", "[s]cat.wav", "cat.wav"},
};

TEST(DslToTaggedText, Table)
{
    for (const TEXT_CASE& c : kTextCases) {
        const std::u16string out = DslToTaggedText(Utf8ToUtf16(c.szCard));
        EXPECT_EQ(Utf16ToUtf8(out), c.szExpect) << c.szName;
    }
}

TEST(DslToTaggedText, TildeIsTheHeadword)
{
    // An escaped tilde stays a tilde, while the bare one is replaced by the headword.
    EXPECT_EQ(DslToTaggedText(u"a ~ of \\~", u"cup"), u"a cup of ~");
    // The headword is escaped like card text, so its ampersand cannot open an entity in the
    // output.
    EXPECT_EQ(DslToTaggedText(u"a ~ <", u"x&y"), u"a x&amp;y &lt;");
    // Without a headword there is nothing to put in, and the tilde is kept as it stands.
    EXPECT_EQ(DslToTaggedText(u"a ~"), u"a ~");
}

TEST(DslToTaggedText, CapacityDropsPiecesWhole)
{
    const std::u16string card = u"[b]abc[/b][m1]defghijklmnopqrstuvwxyz";
    const std::u16string full = DslToTaggedText(card);
    // The range goes 40 units past the full length, so it covers both cut output and output that
    // fits whole.
    for (size_t nCap = 0; nCap < full.size() + 40; ++nCap) {
        // The one extra unit lies beyond the capacity passed in and keeps its # unless the
        // converter writes too far.
        std::vector<char16_t> buf(nCap + 1, u'#');
        const size_t n = DslToTaggedText(card, buf.data(), nCap);
        ASSERT_EQ(buf[nCap], u'#') << nCap;   // nothing written past the capacity
        // With no capacity there is no room even for the terminator, so only the guard unit is
        // checked.
        if (nCap == 0)
            continue;
        EXPECT_EQ(buf[n], 0) << nCap;
        // At least 16 units stay unused, the terminator among them: a capacity of 50 allows at
        // most 34 units of text, and a capacity of 16 or less gives an empty result.
        EXPECT_LE(n + 16, std::max<size_t>(nCap, 16)) << nCap;
        EXPECT_EQ(full.compare(0, n, buf.data(), n), 0) << nCap;   // a clean prefix
        const std::u16string got(buf.data(), n);
        // The card text holds no angle brackets, so unequal counts would mean a tag cut in the
        // middle. An element that was opened and not closed still passes.
        EXPECT_EQ(std::count(got.begin(), got.end(), u'<'), std::count(got.begin(), got.end(), u'>')) << nCap;
    }
}

// The display form keeps the parentheses of optional parts, while the keys spell out the variants
// with and without them. Keys are compared in order, the fullest reading of the optional parts
// first.
struct HEAD_CASE
{
    const char* szName;
    const char* szLine;
    const char* szDisplay;
    std::vector<std::string> keys;
};

// With two optional parts the first one changes fastest: a(b)c(d) gives abcd, acd, abc, ac. A part
// in braces is shown but yields a key without it, then one with it. Blanks left at the edge by a
// dropped part are trimmed, so "tell smb (off)" also gives "tell smb". A line that is only a
// comment gives no key at all.
const HEAD_CASE kHeadCases[] = {
    {"plain", "cat", "cat", {"cat"}},
    {"leading unsorted part: no leading blank in the key", "{the} cats", "the cats", {"cats", "the cats"}},
    {"optional part", "colo(u)r", "colo(u)r", {"colour", "color"}},
    {"two optional parts", "a(b)c(d)", "a(b)c(d)", {"abcd", "acd", "abc", "ac"}},
    {"escaped parentheses", "f \\(x\\)", "f (x)", {"f (x)"}},
    {"markup inside braces", "{[i]}word{[/i]} {[c red]}x{[/c]}", "word x", {"word x"}}, {"unsorted part inside", "a {b} c", "a b c", {"a c", "a b c"}},
    {"comment alone", "{{ The End }}", "", {}},
    {"blanks collapsed", "  a \t b  ", "a b", {"a b"}},
    {"optional part at the end", "tell smb (off)", "tell smb (off)", {"tell smb off", "tell smb"}},
    {"escaped brace", "\\{x\\}", "{x}", {"{x}"}},
};

TEST(DslHeadwordForms, Table)
{
    for (const HEAD_CASE& c : kHeadCases) {
        std::u16string display;
        std::vector<std::u16string> keys;
        DslHeadwordForms(Utf8ToUtf16(c.szLine), display, keys);
        EXPECT_EQ(Utf16ToUtf8(display), c.szDisplay) << c.szName;
        std::vector<std::string> got;
        for (const auto& k : keys)
            got.push_back(Utf16ToUtf8(k));
        EXPECT_EQ(got, c.keys) << c.szName;
    }
}

// Forty optional parts would make 2 to the power of 40 combinations if all were spelled out. The
// number of keys must stay within the limit, yet more than one variant must still come out.
TEST(DslHeadwordForms, ManyOptionalPartsGiveFewKeys)
{
    std::u16string line;
    for (int i = 0; i < 40; ++i)
        line += u"a(b)";
    std::u16string display;
    std::vector<std::u16string> keys;
    DslHeadwordForms(line, display, keys);
    EXPECT_LE(keys.size(), kDslMaxVariants + 1);
    ASSERT_GE(keys.size(), 2u);
}

TEST(CDSLSource, ParseMeaning)
{
    uint64_t nOff = 0, nLen = 0;
    std::u16string name;
    // The line end after the closing bracket is accepted. The fields are decimal offset and
    // length, and a third one, when present, is a file name.
    EXPECT_EQ(CDSLSource::ParseMeaning(u"[12:34]\r\n", &nOff, &nLen, &name), 1);
    EXPECT_EQ(nOff, 12u);
    EXPECT_EQ(nLen, 34u);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(CDSLSource::ParseMeaning(u"[1:2:inc.dsl]\r\n", &nOff, &nLen, &name), 1);
    EXPECT_EQ(name, u"inc.dsl");
    // Each string breaks one rule: brackets at both ends, two numbers made of digits, values that
    // fit 64 bits. A name with a path separator is refused as well, so an entry can only name a
    // plain file and not reach into another directory.
    const char16_t* kBad[] = {u"", u"12:34", u"[12]", u"[a:1]", u"[1:2", u"[1:2:../x]", u"[1:2:a/b]",
                              u"[99999999999999999999999:1]"};
    for (const char16_t* s : kBad)
        EXPECT_EQ(CDSLSource::ParseMeaning(s, &nOff, &nLen, &name), 0) << Utf16ToUtf8(s);
    // A name without a suffix means UTF-16. A suffix after the colon selects the encoding and is
    // cut from the name returned.
    EXPECT_EQ(CDSLSource::ParseFileName(u"a.dsl", &name), kDslUtf16);
    EXPECT_EQ(name, u"a.dsl");
    EXPECT_EQ(CDSLSource::ParseFileName(u"a.dsl:utf-8", &name), kDslUtf8);
    EXPECT_EQ(CDSLSource::ParseFileName(u"a.dsl:ascii", &name), kDslCp932);
    EXPECT_EQ(name, u"a.dsl");
    std::string codePage;
    EXPECT_EQ(CDSLSource::ParseFileName(u"a.dsl:cp1251", &name, &codePage), kDslCodePage);
    // The code page name comes back in upper case, although the suffix was written in lower case.
    EXPECT_EQ(codePage, "CP1251");
    // "cpx" has no number after cp, so it is not taken as a code page and gives the same result as
    // the "ascii" suffix instead of an error.
    EXPECT_EQ(CDSLSource::ParseFileName(u"a.dsl:cpx", &name, &codePage), kDslCp932);
}

}  // namespace
