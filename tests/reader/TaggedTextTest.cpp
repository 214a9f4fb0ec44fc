// TaggedTextTest.cpp -- the spellings of the tagged entry text and the rule
// that a piece is written whole or not at all.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "reader/TaggedText.h"

namespace {

// Table row for the 8-bit writers. Both table-driven tests below run each row's call on a fresh
// TAGGED_OUT and compare the bytes it appended with the expected text. The first test gives ample
// room and checks spelling, count and terminator; the second reruns the rows with exact or short
// room. A new row is therefore tested for fit as well, provided it makes a single write.
struct WriteCase
{
    const char* szName;
    std::function<int(TAGGED_OUT&)> write;
    // The expected length is also the expected return value. A literal converts only up to its
    // first NUL, so an expected text cannot contain one.
    std::string expect;   // empty: the writer writes nothing and returns 0
};

// The five values differ, so a swapped or repeated one would show in the (1:2:3:4:5) of the wave
// row.
const int kDigits[5] = {1, 2, 3, 4, 5};

// Some numbers are spelled in hex and others in decimal, and the rows pin down which. Wave frames
// 149 and 300 come out as 00000095 and 0000012C, while figure sizes 320 and 24 stay decimal as
// 0320 and 0024. Code 0x21A2 becomes A1A2 because bit 7 is set in both bytes, and offset -1 keeps
// its low 16 bits, FFFF. Colour arguments come out in reverse order: FF, 80, 01 gives 0180FF.
const WriteCase kWriteCases[] = {
    {"ampersand byte", [](TAGGED_OUT& o) { return tagged::Byte(o, '&'); }, "&amp;"},
    {"less-than byte", [](TAGGED_OUT& o) { return tagged::Byte(o, '<'); }, "&lt;"},
    {"greater-than byte", [](TAGGED_OUT& o) { return tagged::Byte(o, '>'); }, "&gt;"},
    {"control byte is a blank", [](TAGGED_OUT& o) { return tagged::Byte(o, 0x07); }, " "},
    {"half-width less-than via Char", [](TAGGED_OUT& o) { return tagged::Char(o, '<'); }, "&lt;"},
    {"double-byte character", [](TAGGED_OUT& o) { return tagged::Char(o, 0x82A0); }, "\x82\xA0"},
    {"katakana single byte", [](TAGGED_OUT& o) { return tagged::Char(o, 0xB1); }, "\xB1"},
    {"line break", [](TAGGED_OUT& o) { return tagged::LineBreak(o); }, "\r\n"},
    {"GB 2312 code gets bit 7 set", [](TAGGED_OUT& o) { return tagged::Gb2312(o, 0x21A2); }, "&gA1A2;"},
    {"narrow gaiji", [](TAGGED_OUT& o) { return tagged::NarrowGaiji(o, 0xA121); }, "&hA121;"},
    {"wide gaiji", [](TAGGED_OUT& o) { return tagged::WideGaiji(o, 0xB00F); }, "&zB00F;"},
    {"third-kind character", [](TAGGED_OUT& o) { return tagged::ExtChar(o, 0x2A); }, "&c002A;"},
    {"unicode four digits", [](TAGGED_OUT& o) { return tagged::Unicode(o, 0xE9); }, "&u00E9;"},
    {"unicode five digits", [](TAGGED_OUT& o) { return tagged::Unicode(o, 0x1F600); }, "&u1F600;"},
    {"unicode beyond the code space", [](TAGGED_OUT& o) { return tagged::Unicode(o, 0x110000); }, ""},
    {"link end", [](TAGGED_OUT& o) { return tagged::LinkEnd(o, 0x1A2B, 0x100); }, "</LINK[00001A2B:0100]>"},
    {"menu end", [](TAGGED_OUT& o) { return tagged::MenuEnd(o, 7, 0x7FE); }, "</MENU[00000007:07FE]>"},
    {"negative offset keeps four digits", [](TAGGED_OUT& o) { return tagged::LinkEnd(o, 1, -1); },
     "</LINK[00000001:FFFF]>"},
    {"indent 1", [](TAGGED_OUT& o) { return tagged::Indent(o, 1); }, "<INDENT=01>"},
    {"indent 99", [](TAGGED_OUT& o) { return tagged::Indent(o, 99); }, "<INDENT=99>"},
    {"indent 100 writes nothing", [](TAGGED_OUT& o) { return tagged::Indent(o, 100); }, ""},
    {"indent -1 writes nothing", [](TAGGED_OUT& o) { return tagged::Indent(o, -1); }, ""},
    {"tab 5", [](TAGGED_OUT& o) { return tagged::Tab(o, 5); }, "<TAB=05>"},
    {"tab 100 writes nothing", [](TAGGED_OUT& o) { return tagged::Tab(o, 100); }, ""},
    {"colour chart 7", [](TAGGED_OUT& o) { return tagged::ColChart(o, 7); }, "<COLCHART=007>"},
    {"colour chart 0 writes nothing", [](TAGGED_OUT& o) { return tagged::ColChart(o, 0); }, ""},
    {"colour chart 1000 writes nothing", [](TAGGED_OUT& o) { return tagged::ColChart(o, 1000); }, ""},
    {"movie opens with the arrow", [](TAGGED_OUT& o) { return tagged::Mov(o); }, "<MOV>\x81\xA8"},
    {"movie name padded", [](TAGGED_OUT& o) { return tagged::MovEnd(o, "AB", 2); }, "</MOV[AB      ]>"},
    {"sound name cut at NUL", [](TAGGED_OUT& o) { return tagged::SndEnd(o, "S1\0XYZW", 8); }, "</SND[S1      ]>"},
    {"sound name cut at 8", [](TAGGED_OUT& o) { return tagged::SndEnd(o, "ABCDEFGHIJ", 10); }, "</SND[ABCDEFGH]>"},
    {"S-EBXA sound opens with a blank", [](TAGGED_OUT& o) { return tagged::Snd(o); }, " <SND>"},
    {"wave between addresses",
     [](TAGGED_OUT& o) { return tagged::WavEnd(o, 0x10, 0x20, 0x11, 0x7FF, kDigits); },
     "</WAV[00000010:0020][00000011:07FF](1:2:3:4:5)>"},
    {"wave frames", [](TAGGED_OUT& o) { return tagged::WavFrames(o, 149, 300); },
     "</WAV[00000095:0000][0000012C:0000](1:0:0:0:0)>"},
    {"figure end", [](TAGGED_OUT& o) { return tagged::FigEnd(o, 0x123, 0x10, 320, 24, 1); },
     "</FIG[00000123:0010](0320*0024:1)>"},
    {"inline figure end", [](TAGGED_OUT& o) { return tagged::InlEnd(o, 0x123, 0x10); },
     "</INL[00000123:0010](0000*0000:1)>"},
    {"area with target", [](TAGGED_OUT& o) { return tagged::AreaHref(o, 1, 22, 333, 0, 0xAB, 0xC); },
     "<AREA COORDS=001,022,333,000 HREF=[000000AB:000C]>"},
    {"area with sound", [](TAGGED_OUT& o) { return tagged::AreaSound(o, 5, 6, 0, 0, 10, 20); },
     "<AREA COORDS=005,006,000,000 SOUND=[0000000A:00000014]>"},
    {"picture file", [](TAGGED_OUT& o) { return tagged::Img(o, "PICTURE1.BMP", 12); },
     "<IMG src=\"PICTURE1.BMP\"></IMG>"},
    // Names are bytes of the book: anything that would end the tag, the
    // bracket or a quoted attribute or script string becomes '_'.
    {"movie name cannot end its tag", [](TAGGED_OUT& o) { return tagged::MovEnd(o, "A>B]C", 5); },
     "</MOV[A_B_C   ]>"},
    {"sound name cannot break a quoted string", [](TAGGED_OUT& o) { return tagged::SndEnd(o, "a'b\"c<&", 8); },
     "</SND[a_b_c__ ]>"},
    {"sound name keeps half-width katakana", [](TAGGED_OUT& o) { return tagged::SndEnd(o, "\xB1\xB2", 2); },
     "</SND[\xB1\xB2      ]>"},
    {"picture file name cannot end its attribute",
     [](TAGGED_OUT& o) { return tagged::Img(o, "A\" B>.BMP", 9); }, "<IMG src=\"A_ B_.BMP\"></IMG>"},
    {"colour swatch blue green red", [](TAGGED_OUT& o) { return tagged::Col(o, 0xFF, 0x80, 0x01); },
     "<COL=0180FF>\x81\xA1</COL>"},
    {"figure without anchor", [](TAGGED_OUT& o) { return tagged::ArrowFigure(o); }, "\x81\xA8\x90\x7D"},
    {"hyperlink parts",
     [](TAGGED_OUT& o) { return tagged::HrefBegin(o) + tagged::HrefMid(o) + tagged::HrefEnd(o); },
     "<A href=\"\">"
     "</A>"},
};

TEST(TaggedText, WritesEachPieceAsSpelled)
{
    for (const WriteCase& c : kWriteCases) {
        char buf[128];
        // The filler is not zero, so the NUL found after the piece must have been put there by the
        // writer.
        std::memset(buf, 'x', sizeof buf);
        TAGGED_OUT out{buf, sizeof buf, 0};
        int n = c.write(out);
        // The length comes from nLen, not from a NUL, so rows that write nothing can be compared
        // although the buffer holds only filler.
        EXPECT_EQ(std::string(buf, out.nLen), c.expect) << c.szName;
        // A negative return turns into a huge size_t here and fails the comparison.
        EXPECT_EQ(size_t(n), c.expect.size()) << c.szName;
        // A call that writes nothing is not required to write a terminator either.
        if (!c.expect.empty()) {
            EXPECT_EQ(buf[out.nLen], 0) << c.szName;
        }
    }
}

// Every piece needs its length plus one byte for the NUL; one byte less
// leaves the buffer as it was.
TEST(TaggedText, PieceThatDoesNotFitIsDroppedWhole)
{
    for (const WriteCase& c : kWriteCases) {
        // Rows that write nothing have no length to run short of. The hyperlink row adds up three
        // separate writes, so some could fit where the whole does not, and the sum would not be
        // kNoRoom.
        if (c.expect.empty() || std::string(c.szName) == "hyperlink parts")
            continue;
        // Text already in the buffer shows that a refused piece leaves earlier output alone.
        const size_t nPrefix = 3;
        // The rooms are an exact fit, one byte short, space for a NUL only, and none. For "&amp;"
        // they are 6, 5, 1 and 0, which with the prefix gives buffer sizes 9, 8, 4 and 3.
        for (size_t nRoom : {c.expect.size() + 1, c.expect.size(), size_t(1), size_t(0)}) {
            // The array is larger than the size told to the writer, so the prefix and its NUL fit
            // even when the stated room is 0.
            char buf[160];
            std::memset(buf, 'x', sizeof buf);
            // The extra byte copies the NUL of "abc", which the string comparison below relies on.
            std::memcpy(buf, "abc", nPrefix + 1);
            TAGGED_OUT out{buf, nPrefix + nRoom, nPrefix};
            int n = c.write(out);
            if (nRoom > c.expect.size()) {
                EXPECT_EQ(std::string(buf + nPrefix, out.nLen - nPrefix), c.expect) << c.szName;
            } else {
                EXPECT_EQ(n, tagged::kNoRoom) << c.szName << " room " << nRoom;
                EXPECT_EQ(out.nLen, nPrefix) << c.szName;
                // This also fails if the NUL after the prefix was overwritten, as a partly written
                // piece would do.
                EXPECT_STREQ(buf, "abc") << c.szName;
            }
        }
    }
}

TEST(TaggedText, NoBufferAcceptsNothing)
{
    TAGGED_OUT out;
    EXPECT_EQ(tagged::Body(out), tagged::kNoRoom);
    char buf[4] = {};
    // The length already equals the size, so not even a one-byte piece fits.
    TAGGED_OUT full{buf, sizeof buf, sizeof buf};
    EXPECT_EQ(tagged::Byte(full, 'a'), tagged::kNoRoom);
}

TEST(TaggedText, PiecesFollowEachOther)
{
    char buf[64];
    TAGGED_OUT out{buf, sizeof buf, 0};
    tagged::Indent(out, 1);
    tagged::Head(out);
    tagged::Char(out, 0x82A0);
    tagged::HeadEnd(out);
    tagged::LineBreak(out);
    tagged::Page(out);
    // Each writer appends at nLen, over the NUL of the piece before it, so the whole reads as one
    // string. The buffer starts uninitialised, and its end is the NUL of the last piece.
    EXPECT_STREQ(buf, "<INDENT=01><HEAD>\x82\xA0</HEAD>\r\n<PAGE>");
}

}  // namespace

namespace {

// Counterpart of WriteCase for the UTF-16 writers, where lengths and room count char16_t units.
struct Write16Case
{
    const char* szName;
    std::function<int(TAGGED_OUT16&)> write;
    std::u16string expect;
    // False for rows that add up two writes: with one unit missing, one of the two could still
    // fit. Rows that leave it out count as one piece.
    bool bOnePiece = true;
};

const Write16Case kWrite16Cases[] = {
    {"ampersand", [](TAGGED_OUT16& o) { return tagged::Char(o, u'&'); }, u"&amp;"},
    {"less-than", [](TAGGED_OUT16& o) { return tagged::Char(o, u'<'); }, u"&lt;"},
    {"greater-than", [](TAGGED_OUT16& o) { return tagged::Char(o, u'>'); }, u"&gt;"},
    {"japanese character", [](TAGGED_OUT16& o) { return tagged::Char(o, u'\u3042'); }, u"\u3042"},
    {"headword line", [](TAGGED_OUT16& o) { return tagged::HeadLine(o); }, u"<INDENT=01><HEAD>"},
    {"body of an entry", [](TAGGED_OUT16& o) { return tagged::Indent(o, 2); }, u"<INDENT=02>"},
    {"indent 100 writes nothing", [](TAGGED_OUT16& o) { return tagged::Indent(o, 100); }, u""},
    {"pronunciation", [](TAGGED_OUT16& o) { return tagged::Pho(o) + tagged::PhoEnd(o); }, u"/<PHO></PHO>/", false},
    {"line break", [](TAGGED_OUT16& o) { return tagged::Br(o); }, u"\r<BR>"},
    {"address", [](TAGGED_OUT16& o) { return tagged::Url(o) + tagged::UrlEnd(o); }, u"<URL></URL>", false},
    {"red becomes blue green red", [](TAGGED_OUT16& o) { return tagged::Col(o, 0xFF, 0, 0); }, u"<COL=0000FF>"},
    {"no colour", [](TAGGED_OUT16& o) { return tagged::Col(o, 0, 0, 0); }, u"<COL=000000>"},
    {"strike-through", [](TAGGED_OUT16& o) { return tagged::Strike(o) + tagged::StrikeEnd(o); }, u"<S></S>", false},
};

TEST(TaggedText16, WritesEachPieceAsSpelled)
{
    for (const Write16Case& c : kWrite16Cases) {
        char16_t buf[64];
        // The size is 64 units; sizeof buf would give twice that.
        TAGGED_OUT16 out{buf, 64, 0};
        int n = c.write(out);
        EXPECT_EQ(std::u16string(buf, out.nLen), c.expect) << c.szName;
        EXPECT_EQ(size_t(n), c.expect.size()) << c.szName;
    }
}

TEST(TaggedText16, PieceThatDoesNotFitIsDroppedWhole)
{
    for (const Write16Case& c : kWrite16Cases) {
        if (c.expect.empty() || !c.bOnePiece)
            continue;
        char16_t buf[64] = {u'a', 0};
        // One unit is used and the terminator's unit is missing: "&amp;" needs 6 units and finds
        // 5.
        TAGGED_OUT16 out{buf, 1 + c.expect.size(), 1};
        EXPECT_EQ(c.write(out), tagged::kNoRoom) << c.szName;
        EXPECT_EQ(out.nLen, 1u) << c.szName;
        // The unit after the prefix began as 0, so a piece begun and then abandoned would show
        // here.
        EXPECT_EQ(buf[1], 0) << c.szName;
    }
}

}  // namespace
