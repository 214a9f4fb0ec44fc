// TaggedText.cpp -- writers of the tagged entry text. Each writer formats its
// whole piece first and appends it only when it fits with its NUL, so that a
// full buffer never holds half a tag.
#include "reader/TaggedText.h"

#include <cstdio>
#include <cstring>

namespace tagged {

// Longest formatted piece: the sound tag with two addresses and five digits.
static constexpr size_t kMaxPiece = 96;

// Every 8-bit writer in this namespace ends here, so the capacity rule is kept in one place. On
// kNoRoom neither the text, its NUL nor nLen has changed, so what was written before stays a
// complete string.
int Append(TAGGED_OUT& out, const char* pPiece, size_t n)
{
    // nLen is compared with nCap before the subtraction, because the sizes are unsigned and a
    // difference below zero would wrap to a huge room. The 1 is for the NUL: with nCap 10 and nLen
    // 4 a piece of 5 bytes fits, one of 6 does not.
    if (out.pBuf == nullptr || out.nLen >= out.nCap || out.nCap - out.nLen < n + 1)
        return kNoRoom;
    std::memcpy(out.pBuf + out.nLen, pPiece, n);
    out.nLen += n;
    // nLen does not count the NUL, so the next piece starts on top of it and the text stays in one
    // string.
    out.pBuf[out.nLen] = 0;
    return static_cast<int>(n);
}

int Append(TAGGED_OUT& out, const char* szPiece)
{
    // strlen needs a terminated piece; arrays built without a NUL must go through the counted
    // overload.
    return Append(out, szPiece, std::strlen(szPiece));
}

// Appends what snprintf made of a format; a format error writes nothing.
template <typename... Args>
static int AppendFormat(TAGGED_OUT& out, const char* szFormat, Args... args)
{
    // The piece is built on the stack first, so a tag that fails to fit has touched nothing in the
    // caller's buffer.
    char piece[kMaxPiece];
    int n = std::snprintf(piece, sizeof piece, szFormat, args...);
    // snprintf returns the length the full text would have had, so 96 or more means that the piece
    // was cut. It is dropped whole and reported as 0, not kNoRoom, so the caller does not take it
    // for a full buffer.
    if (n < 0 || static_cast<size_t>(n) >= sizeof piece)
        return 0;
    return Append(out, piece, static_cast<size_t>(n));
}

static unsigned Offs16(int offs)
{
    // The mask keeps "%04X" at four digits, which is only a minimum width: 0x12345 gives 2345, and
    // -1 gives FFFF instead of eight digits.
    return static_cast<unsigned>(offs) & 0xFFFFu;
}

// A byte of a file name from the book as it may stand inside a tag: the
// bytes that would end the tag, its bracket, an entity or a quoted attribute
// or script string of the page made from it, and control bytes, become '_'.
static char NameByte(char c)
{
    // The comparison needs the unsigned value: where char is signed, a byte from 0x80 up would be
    // negative and count as a control byte.
    const uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F || std::strchr("<>&\"'[]", c) != nullptr)
        return '_';
    return c;
}

// A name of up to 8 bytes, cut at its first NUL, padded with blanks.
static void Name8(const char* pName, size_t n, char name[9])
{
    size_t i = 0;
    // n is tested before pName[i], so a name that fills its field without a NUL is not read past
    // its end. A null name leaves i at 0 and gives eight blanks.
    for (; i < n && i < 8 && pName != nullptr && pName[i] != 0; ++i)
        name[i] = NameByte(pName[i]);
    // Goes on from where the copy stopped: "AB" gets six blanks, a full name none.
    for (; i < 8; ++i)
        name[i] = ' ';
    name[8] = 0;
}

int Byte(TAGGED_OUT& out, uint8_t c)
{
    // An entity counts with its full length in the result, so "&" returns 5 and not 1.
    if (c == '&')
        return Append(out, kAmp);
    if (c == '<')
        return Append(out, kLt);
    if (c == '>')
        return Append(out, kGt);
    char b = static_cast<char>(c < 0x20 ? ' ' : c);
    return Append(out, &b, 1);
}

int Char(TAGGED_OUT& out, uint16_t sjis)
{
    if (sjis < 0x100)
        return Byte(out, static_cast<uint8_t>(sjis));
    // The pair needs no escaping, since Shift_JIS trail bytes start at 0x40, above the codes of &
    // < and >. It has no NUL, hence the explicit length 2.
    const char pair[2] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
    return Append(out, pair, 2);
}

int LineBreak(TAGGED_OUT& out) { return Append(out, kLineBreak); }

// Sets the high bit of both bytes: 0x3021 becomes "&gB0A1;". A code that already has these bits
// comes out unchanged.
int Gb2312(TAGGED_OUT& out, uint16_t code) { return AppendFormat(out, "&g%04X;", code | 0x8080u); }
// "&" letter, code in four upper-case hex digits, ";": written by hand,
// as a page of gaiji holds one for every character.
static int CodeEntity(TAGGED_OUT& out, char letter, uint16_t code)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Each digit is one 4-bit group, highest first: 0xA121 with 'h' gives "&hA121;". The first
    // shift needs no mask because a 16-bit code leaves at most 15. The array has no NUL and is
    // appended by its size.
    const char piece[7] = {'&', letter, kHex[code >> 12], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15],
                           kHex[code & 15], ';'};
    return Append(out, piece, sizeof piece);
}

int NarrowGaiji(TAGGED_OUT& out, uint16_t code) { return CodeEntity(out, 'h', code); }
int WideGaiji(TAGGED_OUT& out, uint16_t code) { return CodeEntity(out, 'z', code); }
int ExtChar(TAGGED_OUT& out, uint16_t code) { return CodeEntity(out, 'c', code); }

int Unicode(TAGGED_OUT& out, uint32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        return 0;
    if (codePoint >= 0x10000)
        return AppendFormat(out, "&u%05X;", unsigned(codePoint));
    // The width is a minimum that pads small values: 0x41 gives "&u0041;". In the branch above,
    // 0x10FFFF likewise takes six digits.
    return AppendFormat(out, "&u%04X;", unsigned(codePoint));
}

int Body(TAGGED_OUT& out) { return Append(out, kBody); }
int BodyEnd(TAGGED_OUT& out) { return Append(out, kBodyEnd); }
int Head(TAGGED_OUT& out) { return Append(out, kHead); }
int HeadEnd(TAGGED_OUT& out) { return Append(out, kHeadEnd); }
int Link(TAGGED_OUT& out) { return Append(out, kLink); }
int Menu(TAGGED_OUT& out) { return Append(out, kMenu); }
int Page(TAGGED_OUT& out) { return Append(out, kPage); }
int Sub(TAGGED_OUT& out) { return Append(out, kSub); }
int SubEnd(TAGGED_OUT& out) { return Append(out, kSubEnd); }
int Sup(TAGGED_OUT& out) { return Append(out, kSup); }
int SupEnd(TAGGED_OUT& out) { return Append(out, kSupEnd); }
int Bold(TAGGED_OUT& out) { return Append(out, kBold); }
int BoldEnd(TAGGED_OUT& out) { return Append(out, kBoldEnd); }
int Italic(TAGGED_OUT& out) { return Append(out, kItalic); }
int ItalicEnd(TAGGED_OUT& out) { return Append(out, kItalicEnd); }
int Underline(TAGGED_OUT& out) { return Append(out, kUnderline); }
int UnderlineEnd(TAGGED_OUT& out) { return Append(out, kUnderlineEnd); }
int Table(TAGGED_OUT& out) { return Append(out, kTable); }
int TableEnd(TAGGED_OUT& out) { return Append(out, kTableEnd); }
int Wav(TAGGED_OUT& out) { return Append(out, kWav); }
int Fig(TAGGED_OUT& out) { return Append(out, kFig); }
int Inl(TAGGED_OUT& out) { return Append(out, kInl); }
int Map(TAGGED_OUT& out) { return Append(out, kMap); }
int MapEnd(TAGGED_OUT& out) { return Append(out, kMapEnd); }
int Snd(TAGGED_OUT& out) { return Append(out, kSnd); }
int HrefBegin(TAGGED_OUT& out) { return Append(out, kHref); }
int HrefMid(TAGGED_OUT& out) { return Append(out, kHrefMid); }
int HrefEnd(TAGGED_OUT& out) { return Append(out, kHrefEnd); }
int Arrow(TAGGED_OUT& out) { return Append(out, kArrow); }
int ArrowFigure(TAGGED_OUT& out) { return Append(out, kArrowFigure); }

int Mov(TAGGED_OUT& out)
{
    // Tag and arrow are joined before the append, so that a full buffer cannot take the tag
    // without its anchor. The two sizeof values count a NUL each, one more than is needed.
    char piece[sizeof kMov + sizeof kArrow];
    std::snprintf(piece, sizeof piece, "%s%s", kMov, kArrow);
    return Append(out, piece);
}

int LinkEnd(TAGGED_OUT& out, uint32_t page, int offs)
{
    // Page 0x1234 with offset 0x56 gives "</LINK[00001234:0056]>". The cast to unsigned matches
    // the argument to what %X expects.
    return AppendFormat(out, "</LINK[%08X:%04X]>", unsigned(page), Offs16(offs));
}

int MenuEnd(TAGGED_OUT& out, uint32_t page, int offs)
{
    return AppendFormat(out, "</MENU[%08X:%04X]>", unsigned(page), Offs16(offs));
}

int Indent(TAGGED_OUT& out, int level)
{
    // The range keeps the number at two digits. A level outside it returns 0, which is not an
    // error, so the text simply goes on without the tag.
    if (level < 0 || level > 99)
        return 0;
    return AppendFormat(out, "<INDENT=%02d>", level);
}

int Tab(TAGGED_OUT& out, int position)
{
    if (position < 0 || position > 99)
        return 0;
    return AppendFormat(out, "<TAB=%02d>", position);
}

int WavEnd(TAGGED_OUT& out, uint32_t page1, int offs1, uint32_t page2, int offs2, const int digits[5])
{
    // digits must point to five readable ints; they are written without a range check. With
    // one-digit values the tag is 47 bytes long.
    return AppendFormat(out, "</WAV[%08X:%04X][%08X:%04X](%d:%d:%d:%d:%d)>", unsigned(page1), Offs16(offs1),
                        unsigned(page2), Offs16(offs2), digits[0], digits[1], digits[2], digits[3], digits[4]);
}

int WavFrames(TAGGED_OUT& out, uint32_t startFrame, uint32_t endFrame)
{
    // Has the same layout as the tag of WavEnd, with frame numbers in the page fields and both
    // offsets zero.
    return AppendFormat(out, "</WAV[%08X:0000][%08X:0000](1:0:0:0:0)>", unsigned(startFrame), unsigned(endFrame));
}

int MovEnd(TAGGED_OUT& out, const char* pName, size_t n)
{
    // Eight name bytes and the NUL. The padding makes the finished tag 16 bytes long whatever the
    // name.
    char name[9];
    Name8(pName, n, name);
    return AppendFormat(out, "</MOV[%s]>", name);
}

int SndEnd(TAGGED_OUT& out, const char* pName, size_t n)
{
    char name[9];
    Name8(pName, n, name);
    return AppendFormat(out, "</SND[%s]>", name);
}

int FigEnd(TAGGED_OUT& out, uint32_t page, int offs, int width, int height, int kind)
{
    // Width and height are padded, not limited: 640 by 80 of kind 1 gives "(0640*0080:1)", while a
    // side of 12345 takes five digits.
    return AppendFormat(out, "</FIG[%08X:%04X](%04d*%04d:%d)>", unsigned(page), Offs16(offs), width, height, kind);
}

int InlEnd(TAGGED_OUT& out, uint32_t page, int offs)
{
    return AppendFormat(out, "</INL[%08X:%04X](0000*0000:1)>", unsigned(page), Offs16(offs));
}

int AreaHref(TAGGED_OUT& out, int x, int y, int w, int h, uint32_t page, int offs)
{
    // Coordinates are written as given, with three digits as the minimum width, so 5 gives 005 and
    // 1024 keeps its four digits.
    return AppendFormat(out, "<AREA COORDS=%03d,%03d,%03d,%03d HREF=[%08X:%04X]>", x, y, w, h, unsigned(page),
                        Offs16(offs));
}

int AreaSound(TAGGED_OUT& out, int x, int y, int w, int h, uint32_t startFrame, uint32_t endFrame)
{
    // Both frame numbers share one bracket at eight digits each, unlike the page and offset pair
    // of AreaHref.
    return AppendFormat(out, "<AREA COORDS=%03d,%03d,%03d,%03d SOUND=[%08X:%08X]>", x, y, w, h,
                        unsigned(startFrame), unsigned(endFrame));
}

int ColChart(TAGGED_OUT& out, int number)
{
    // Numbering starts at 1, so 0 is refused along with the negative numbers; 999 is the last that
    // fits three digits.
    if (number < 1 || number > 999)
        return 0;
    return AppendFormat(out, "<COLCHART=%03d>", number);
}

int Img(TAGGED_OUT& out, const char* pName, size_t n)
{
    // Room for 32 name bytes and the NUL; a longer name is cut there. Unlike Name8 it is not
    // padded, so the attribute holds no trailing blanks.
    char name[33];
    size_t i = 0;
    for (; i < n && i < sizeof name - 1 && pName != nullptr && pName[i] != 0; ++i)
        name[i] = NameByte(pName[i]);
    name[i] = 0;
    return AppendFormat(out, "<IMG src=\"%s\"></IMG>", name);
}

int Col(TAGGED_OUT& out, int red, int green, int blue)
{
    // Blue comes first: red 0x12, green 0x34, blue 0x56 give "<COL=563412>". The masks keep each
    // part at two digits, so 256 is written as 00.
    return AppendFormat(out, "<COL=%02X%02X%02X>%s</COL>", unsigned(blue) & 0xFFu, unsigned(green) & 0xFFu,
                        unsigned(red) & 0xFFu, kSquare);
}

int Append(TAGGED_OUT16& out, const char16_t* pPiece, size_t n)
{
    if (out.pBuf == nullptr || out.nLen >= out.nCap || out.nCap - out.nLen < n + 1)
        return kNoRoom;
    // n, nLen and nCap count units but memcpy counts bytes, hence the factor.
    std::memcpy(out.pBuf + out.nLen, pPiece, n * sizeof(char16_t));
    out.nLen += n;
    out.pBuf[out.nLen] = 0;
    return static_cast<int>(n);
}

// The fixed UTF-16 tags and the formatted ones pass through here, so both kinds of text can share
// the 8-bit spellings.
int AppendAscii(TAGGED_OUT16& out, const char* szPiece)
{
    const size_t n = std::strlen(szPiece);
    if (out.pBuf == nullptr || out.nLen >= out.nCap || out.nCap - out.nLen < n + 1)
        return kNoRoom;
    // Each byte is widened on its own; going through uint8_t keeps a byte from 0x80 up from being
    // sign-extended.
    for (size_t i = 0; i < n; ++i)
        out.pBuf[out.nLen + i] = char16_t(uint8_t(szPiece[i]));
    out.nLen += n;
    out.pBuf[out.nLen] = 0;
    return static_cast<int>(n);
}

template <typename... Args>
static int AppendFormat16(TAGGED_OUT16& out, const char* szFormat, Args... args)
{
    // Formatted as 8-bit text and widened afterwards, so the limit of 95 characters is the same as
    // for AppendFormat.
    char piece[kMaxPiece];
    int n = std::snprintf(piece, sizeof piece, szFormat, args...);
    if (n < 0 || static_cast<size_t>(n) >= sizeof piece)
        return 0;
    return AppendAscii(out, piece);
}

int Char(TAGGED_OUT16& out, char16_t c)
{
    if (c == u'&')
        return AppendAscii(out, kAmp);
    if (c == u'<')
        return AppendAscii(out, kLt);
    if (c == u'>')
        return AppendAscii(out, kGt);
    // Other units pass unchanged, control characters included, unlike Byte, which blanks them. A
    // character outside the basic plane takes two calls, one for each surrogate.
    return Append(out, &c, 1);
}

// Both tags go in as one piece, so a full buffer cannot hold the indent without the head tag.
int HeadLine(TAGGED_OUT16& out) { return AppendAscii(out, "<INDENT=01><HEAD>"); }
int HeadEnd(TAGGED_OUT16& out) { return AppendAscii(out, kHeadEnd); }

int Indent(TAGGED_OUT16& out, int level)
{
    if (level < 0 || level > 99)
        return 0;
    return AppendFormat16(out, "<INDENT=%02d>", level);
}

int Pho(TAGGED_OUT16& out) { return AppendAscii(out, "/<PHO>"); }
int PhoEnd(TAGGED_OUT16& out) { return AppendAscii(out, "</PHO>/"); }
int Br(TAGGED_OUT16& out) { return AppendAscii(out, "\r<BR>"); }
int Url(TAGGED_OUT16& out) { return AppendAscii(out, kUrl); }
int UrlEnd(TAGGED_OUT16& out) { return AppendAscii(out, kUrlEnd); }

int Col(TAGGED_OUT16& out, int red, int green, int blue)
{
    // Writes the opening tag only, in the same blue, green, red order; the caller adds the
    // coloured text and then ColEnd, whereas the 8-bit Col writes a complete swatch.
    return AppendFormat16(out, "<COL=%02X%02X%02X>", unsigned(blue) & 0xFFu, unsigned(green) & 0xFFu,
                          unsigned(red) & 0xFFu);
}

int ColEnd(TAGGED_OUT16& out) { return AppendAscii(out, kColEnd); }
int Bold(TAGGED_OUT16& out) { return AppendAscii(out, kBold); }
int BoldEnd(TAGGED_OUT16& out) { return AppendAscii(out, kBoldEnd); }
int Italic(TAGGED_OUT16& out) { return AppendAscii(out, kItalic); }
int ItalicEnd(TAGGED_OUT16& out) { return AppendAscii(out, kItalicEnd); }
int Underline(TAGGED_OUT16& out) { return AppendAscii(out, kUnderline); }
int UnderlineEnd(TAGGED_OUT16& out) { return AppendAscii(out, kUnderlineEnd); }
int Strike(TAGGED_OUT16& out) { return AppendAscii(out, kStrike); }
int StrikeEnd(TAGGED_OUT16& out) { return AppendAscii(out, kStrikeEnd); }
int Sub(TAGGED_OUT16& out) { return AppendAscii(out, kSub); }
int SubEnd(TAGGED_OUT16& out) { return AppendAscii(out, kSubEnd); }
int Sup(TAGGED_OUT16& out) { return AppendAscii(out, kSup); }
int SupEnd(TAGGED_OUT16& out) { return AppendAscii(out, kSupEnd); }

}  // namespace tagged
