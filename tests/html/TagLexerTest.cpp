// TagLexerTest.cpp -- the one reader of tags for the page builders: the kind
// of every tag the readers write, the fields of the tags that carry some,
// cut and garbled fields refused, heads that only look alike kept apart,
// book tags compared exactly and the tags of UTF-16 text without case.
#include <gtest/gtest.h>

#include <string>

#include "html/TagLexer.h"

namespace {

TAG_TOKEN Lex8(const std::string& s) { return LexTag(s.data(), s.size()); }

TAG_TOKEN Lex16(const std::string& s)
{
    const std::u16string u(s.begin(), s.end());
    return LexTag(u.data(), u.size());
}

TEST(TagLexer, KindsOfBookTags)
{
    struct CASE
    {
        const char* szTag;
        TAG_KIND kind;
    };
    const CASE kCases[] = {
        {"<BODY>", kTagBody}, {"</BODY>", kTagBodyEnd}, {"<HEAD>", kTagHead}, {"</HEAD>", kTagHeadEnd},
        {"<LINK>", kTagLink}, {"<MENU>", kTagMenu}, {"<PAGE>", kTagPage}, {"<SUB>", kTagSub},
        {"</SUP>", kTagSupEnd}, {"<B>", kTagBold}, {"</I>", kTagItalicEnd}, {"<U>", kTagUnderline},
        {"<S>", kTagStrike}, {"<TABLE>", kTagTable}, {"</TABLE>", kTagTableEnd}, {"<WAV>", kTagWav},
        {"<MOV>", kTagMov}, {"<FIG>", kTagFig}, {"<INL>", kTagInl}, {"<MAP>", kTagMap}, {"</MAP>", kTagMapEnd},
        {"<SND>", kTagSnd}, {"</IMG>", kTagImgEnd}, {"</COL>", kTagColEnd}, {"</A>", kTagHrefEnd},
        {"<A href=\"http://x\">", kTagHref}, {"<URL>", kTagUrl}, {"</PHO>", kTagPhoEnd}, {"<BR>", kTagBr},
        {"<TAB=05>", kTagTab},
        // Alike but not the same.
        {"<BODY >", kTagNone}, {"<B >", kTagNone}, {"<SNDX>", kTagNone}, {"<COLCHART=5>", kTagColChart},
        {"<COL=0000FF>", kTagCol}, {"<TABLE=1>", kTagNone}, {"<AX>", kTagNone}, {"<IMGX>", kTagNone},
        // Book tags are upper case; a lower-case one is none.
        {"<head>", kTagNone}, {"<b>", kTagNone},
        // Not tags at all.
        {"", kTagNone}, {"<", kTagNone}, {"</", kTagNone}, {"<>", kTagNone}, {"HEAD>", kTagNone},
        {"<HEAD", kTagNone},
    };
    for (const CASE& c : kCases)
        EXPECT_EQ(Lex8(c.szTag).kind, c.kind) << c.szTag;
    EXPECT_EQ(LexTag(static_cast<const char*>(nullptr), 4).kind, kTagNone);
}

TEST(TagLexer, UtfSixteenTagsIgnoreCase)
{
    struct CASE
    {
        const char* szTag;
        TAG_KIND kind;
    };
    const CASE kCases[] = {
        {"<head>", kTagHead}, {"</Head>", kTagHeadEnd}, {"<b>", kTagBold}, {"</sup>", kTagSupEnd},
        {"<indent=02>", kTagIndent}, {"<col=00ff00>", kTagCol}, {"<BR>", kTagBr}, {"<br/>", kTagNone},
    };
    for (const CASE& c : kCases)
        EXPECT_EQ(Lex16(c.szTag).kind, c.kind) << c.szTag;
    // A unit whose low byte is a letter is no letter.
    const std::u16string tag = u"<\u0142>";
    EXPECT_EQ(LexTag(tag.data(), tag.size()).kind, kTagNone);
}

TEST(TagLexer, AddressesNumbersAndColours)
{
    struct CASE
    {
        const char* szTag;
        TAG_KIND kind;
        bool bFields;
        uint32_t page;
        uint32_t offs;
        int number;
    };
    const CASE kCases[] = {
        {"</LINK[00001A2B:0100]>", kTagLinkEnd, true, 0x1A2B, 0x100, 0},
        {"</MENU[0000FFFF:07fe]>", kTagMenuEnd, true, 0xFFFF, 0x7FE, 0},
        {"</LINK[00001A2B:01]>", kTagLinkEnd, false, 0x1A2B, 0x01, 0},   // as far as it got
        {"</LINK[]>", kTagLinkEnd, false, 0, 0, 0},
        {"<INDENT=02>", kTagIndent, true, 0, 0, 2},
        {"<INDENT=-1>", kTagIndent, true, 0, 0, -1},
        {"<INDENT=123456>", kTagIndent, true, 0, 0, 1234},
        {"<INDENT=>", kTagIndent, false, 0, 0, 0},
        {"<COLCHART=007>", kTagColChart, true, 0, 0, 7},
        {"<COLCHART=x>", kTagColChart, false, 0, 0, 0},
    };
    for (const CASE& c : kCases) {
        const TAG_TOKEN t = Lex8(c.szTag);
        EXPECT_EQ(t.kind, c.kind) << c.szTag;
        EXPECT_EQ(t.bFields, c.bFields) << c.szTag;
        EXPECT_EQ(t.page, c.page) << c.szTag;
        EXPECT_EQ(t.offs, c.offs) << c.szTag;
        EXPECT_EQ(t.number, c.number) << c.szTag;
    }
    TAG_TOKEN col = Lex8("<COL=0A1b2C>");
    EXPECT_TRUE(col.bFields);
    EXPECT_EQ(col.col[0], 0x0Au);
    EXPECT_EQ(col.col[1], 0x1Bu);
    EXPECT_EQ(col.col[2], 0x2Cu);
    EXPECT_FALSE(Lex8("<COL=0A1B2>").bFields) << "five digits";
    EXPECT_FALSE(Lex8("<COL=0A1BZZ>").bFields);
}

TEST(TagLexer, MediaFields)
{
    TAG_TOKEN t = Lex8("</FIG[00000123:0040](0320*0240:1)>");
    EXPECT_EQ(t.kind, kTagFigEnd);
    EXPECT_TRUE(t.bFields);
    EXPECT_EQ(t.page, 0x123u);
    EXPECT_EQ(t.offs, 0x40u);
    EXPECT_EQ(t.width, 320);
    EXPECT_EQ(t.height, 240);
    EXPECT_EQ(t.digits[0], 1);
    t = Lex8("</INL[00000123:0040](0000*0000:1)>");
    EXPECT_EQ(t.kind, kTagInlEnd);
    EXPECT_TRUE(t.bFields);
    for (const char* szCut : {"</FIG[00000123:0040](0320*0240:)>", "</FIG[00000123:0040](0320*0240:", "</FIG[00000123:0040]",
                              "</FIG[00000123:0040](0320x0240:1)>"})
        EXPECT_FALSE(Lex8(szCut).bFields) << szCut;

    t = Lex8("</WAV[00000010:0000][00000020:0800](1:2:3:4:5)>");
    EXPECT_EQ(t.kind, kTagWavEnd);
    EXPECT_TRUE(t.bFields);
    EXPECT_EQ(t.page, 0x10u);
    EXPECT_EQ(t.page2, 0x20u);
    EXPECT_EQ(t.offs2, 0x800u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.digits[i], i + 1);
    EXPECT_FALSE(Lex8("</WAV[00000010:0000][00000020:0800](1:2:3:4)>").bFields) << "four digits";
    EXPECT_FALSE(Lex8("</WAV[00000010:0000](1:0:0:0:0)>").bFields) << "one address";

    t = Lex8("<AREA COORDS=010,020,030,040 HREF=[00000005:0006]>");
    EXPECT_EQ(t.kind, kTagArea);
    EXPECT_TRUE(t.bAreaHref);
    EXPECT_FALSE(t.bAreaSound);
    EXPECT_EQ(t.coords[0], 10);
    EXPECT_EQ(t.coords[3], 40);
    EXPECT_EQ(t.page, 5u);
    EXPECT_EQ(t.offs, 6u);
    t = Lex8("<AREA COORDS=000,000,000,000 SOUND=[00000100:00000200]>");
    EXPECT_TRUE(t.bAreaSound);
    EXPECT_EQ(t.page, 0x100u);
    EXPECT_EQ(t.page2, 0x200u);
    for (const char* szBad : {"<AREA COORDS=010,020,030 HREF=[00000005:0006]>", "<AREA COORDS=1,2,3,4 LINK=[1]>",
                              "<AREA>", "<AREA COORDS=1,2,3,4 SOUND=[00000100-00000200]>"})
        EXPECT_FALSE(Lex8(szBad).bFields) << szBad;
}

TEST(TagLexer, NamesStopAtTheirEnd)
{
    struct CASE
    {
        const char* szTag;
        TAG_KIND kind;
        std::string name;
    };
    const CASE kCases[] = {
        {"</SND[BELL    ]>", kTagSndEnd, "BELL"},
        {"</MOV[CLIP0001]>", kTagMovEnd, "CLIP0001"},
        {"</MOV[LONGERNAME]>", kTagMovEnd, "LONGERNA"},
        {"</SND[]>", kTagSndEnd, ""},
        {"<IMG src=\"PIC00001.BMP\">", kTagImg, "PIC00001.BMP"},
        {"<IMG src=\"a b\"c\">", kTagImg, "a b"},
        {"<IMG src=\"cut", kTagImg, "cut"},
    };
    for (const CASE& c : kCases) {
        const std::string tag = c.szTag;
        const TAG_TOKEN t = Lex8(tag);
        EXPECT_EQ(t.kind, c.kind) << c.szTag;
        ASSERT_LE(t.nName + t.nNameLen, tag.size()) << c.szTag;
        EXPECT_EQ(tag.substr(t.nName, t.nNameLen), c.name) << c.szTag;
    }
}

}  // namespace
