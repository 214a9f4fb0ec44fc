// TaggedText.h -- writers of the tagged entry text, the markup that every
// reader produces and the HTML page builder consumes.
//
// Book text is 8-bit (TAGGED_OUT); the text of PDIC and user dictionaries
// is UTF-16 (TAGGED_OUT16) with the same tags as UTF-16 characters.
// Book text is 8-bit: Shift_JIS characters, single bytes, and the tags and
// entities below in ASCII, spelled exactly as the constants give them.
// Every writer appends one whole piece to a caller's buffer (TAGGED_OUT) and
// a NUL after it, or, when the piece and its NUL do not fit, writes nothing.
// Writers return the number of bytes written (NUL excluded), 0 when there was
// nothing to write (a level or number outside its range), and kNoRoom when the
// piece did not fit; the decoder stops the entry at kNoRoom.
//
// The buffer is borrowed; TAGGED_OUT only tracks where the next piece goes.
#pragma once
#include <cstddef>
#include <cstdint>

// A caller's output buffer of nCap bytes (NUL included), nLen bytes written.
struct TAGGED_OUT
{
    char* pBuf = nullptr;
    size_t nCap = 0;
    size_t nLen = 0;
};

// The same for UTF-16 text: nCap units (0 included), nLen units written.
struct TAGGED_OUT16
{
    char16_t* pBuf = nullptr;
    size_t nCap = 0;
    size_t nLen = 0;
};

namespace tagged {

// Result of a writer whose piece did not fit.
inline constexpr int kNoRoom = -1;

// Spellings of the tags and entities. Closing tags that carry arguments are
// given by their fixed prefix; the argument forms follow each writer below.
inline constexpr char kBody[] = "<BODY>";
inline constexpr char kBodyEnd[] = "</BODY>";
inline constexpr char kHead[] = "<HEAD>";
inline constexpr char kHeadEnd[] = "</HEAD>";
inline constexpr char kLink[] = "<LINK>";
inline constexpr char kLinkEnd[] = "</LINK[";
inline constexpr char kMenu[] = "<MENU>";
inline constexpr char kMenuEnd[] = "</MENU[";
inline constexpr char kPage[] = "<PAGE>";
inline constexpr char kIndent[] = "<INDENT=";
inline constexpr char kTab[] = "<TAB=";
inline constexpr char kSub[] = "<SUB>";
inline constexpr char kSubEnd[] = "</SUB>";
inline constexpr char kSup[] = "<SUP>";
inline constexpr char kSupEnd[] = "</SUP>";
inline constexpr char kBold[] = "<B>";
inline constexpr char kBoldEnd[] = "</B>";
inline constexpr char kItalic[] = "<I>";
inline constexpr char kItalicEnd[] = "</I>";
inline constexpr char kUnderline[] = "<U>";
inline constexpr char kUnderlineEnd[] = "</U>";
inline constexpr char kStrike[] = "<S>";
inline constexpr char kStrikeEnd[] = "</S>";
inline constexpr char kTable[] = "<TABLE>";
inline constexpr char kTableEnd[] = "</TABLE>";
inline constexpr char kWav[] = "<WAV>";
inline constexpr char kWavEnd[] = "</WAV[";
inline constexpr char kMov[] = "<MOV>";
inline constexpr char kMovEnd[] = "</MOV[";
inline constexpr char kFig[] = "<FIG>";
inline constexpr char kFigEnd[] = "</FIG[";
inline constexpr char kInl[] = "<INL>";
inline constexpr char kInlEnd[] = "</INL[";
inline constexpr char kArea[] = "<AREA COORDS=";
inline constexpr char kMap[] = "<MAP>";
inline constexpr char kMapEnd[] = "</MAP>";
inline constexpr char kColChart[] = "<COLCHART=";
inline constexpr char kSnd[] = " <SND>";
inline constexpr char kSndEnd[] = "</SND[";
inline constexpr char kImg[] = "<IMG src=\"";
inline constexpr char kImgEnd[] = "</IMG>";
inline constexpr char kCol[] = "<COL=";
inline constexpr char kColEnd[] = "</COL>";
inline constexpr char kHref[] = "<A href=\"";
inline constexpr char kHrefMid[] = "\">";
inline constexpr char kHrefEnd[] = "</A>";
inline constexpr char kUrl[] = "<URL>";
inline constexpr char kUrlEnd[] = "</URL>";
inline constexpr char kPho[] = "<PHO>";
inline constexpr char kPhoEnd[] = "</PHO>";
inline constexpr char kBr[] = "<BR>";
inline constexpr char kLineBreak[] = "\r\n";
inline constexpr char kAmp[] = "&amp;";
inline constexpr char kLt[] = "&lt;";
inline constexpr char kGt[] = "&gt;";
// The markup of a headword on every entry page, whatever the format: the
// viewer's style sheet and the tool's text view know a headword by the
// class "head". The page builder writes it for "<HEAD>"; the formats whose
// entry text is HTML write it around their headwords.
inline constexpr char kHeadHtml[] = "<b><span class=\"head\">";
inline constexpr char kHeadHtmlEnd[] = "</span></b>";
// The arrow, Shift_JIS 0x81A8, and the arrow with the ideograph for "figure"
// (JIS 0x222A 0x3F5E), the anchor of pictures and media without one.
inline constexpr char kArrow[] = "\x81\xA8";
inline constexpr char kArrowFigure[] = "\x81\xA8\x90\x7D";
// The square mark of a colour swatch, Shift_JIS 0x81A1.
inline constexpr char kSquare[] = "\x81\xA1";

// Appends n bytes as one piece (no escaping).
int Append(TAGGED_OUT& out, const char* pPiece, size_t n);
// Appends a NUL-terminated piece.
int Append(TAGGED_OUT& out, const char* szPiece);

// Characters.
// One single-byte character: below 0x20 a blank, & < > their entities.
int Byte(TAGGED_OUT& out, uint8_t c);
// One character by its Shift_JIS code: a code below 0x100 as Byte, otherwise
// the two bytes, lead byte first.
int Char(TAGGED_OUT& out, uint16_t sjis);
// CR LF.
int LineBreak(TAGGED_OUT& out);

// Entities.
// "&g%04X;" with the stored code OR 0x8080 (a GB 2312 character, EUC-CN form).
int Gb2312(TAGGED_OUT& out, uint16_t code);
// "&h%04X;": narrow gaiji, the code as stored.
int NarrowGaiji(TAGGED_OUT& out, uint16_t code);
// "&z%04X;": wide gaiji, the code as stored.
int WideGaiji(TAGGED_OUT& out, uint16_t code);
// "&c%04X;": external character of the third kind.
int ExtChar(TAGGED_OUT& out, uint16_t code);
// "&u%04X;", or "&u%05X;" from 0x10000 on; 0 (nothing) above 0x10FFFF.
int Unicode(TAGGED_OUT& out, uint32_t codePoint);

// Tags without arguments.
int Body(TAGGED_OUT& out);
int BodyEnd(TAGGED_OUT& out);
int Head(TAGGED_OUT& out);
int HeadEnd(TAGGED_OUT& out);
int Link(TAGGED_OUT& out);
int Menu(TAGGED_OUT& out);
int Page(TAGGED_OUT& out);
int Sub(TAGGED_OUT& out);
int SubEnd(TAGGED_OUT& out);
int Sup(TAGGED_OUT& out);
int SupEnd(TAGGED_OUT& out);
int Bold(TAGGED_OUT& out);
int BoldEnd(TAGGED_OUT& out);
int Italic(TAGGED_OUT& out);
int ItalicEnd(TAGGED_OUT& out);
int Underline(TAGGED_OUT& out);
int UnderlineEnd(TAGGED_OUT& out);
int Table(TAGGED_OUT& out);
int TableEnd(TAGGED_OUT& out);
int Wav(TAGGED_OUT& out);
// "<MOV>" followed by the arrow, the anchor of every movie.
int Mov(TAGGED_OUT& out);
int Fig(TAGGED_OUT& out);
int Inl(TAGGED_OUT& out);
int Map(TAGGED_OUT& out);
int MapEnd(TAGGED_OUT& out);
int Snd(TAGGED_OUT& out);
// "<A href=\"", "\">" and "</A>": the three parts of a hyperlink.
int HrefBegin(TAGGED_OUT& out);
int HrefMid(TAGGED_OUT& out);
int HrefEnd(TAGGED_OUT& out);
// The arrow "→" and the two characters "→図".
int Arrow(TAGGED_OUT& out);
int ArrowFigure(TAGGED_OUT& out);

// Tags with arguments. Pages are written as 8 upper-case hex digits, offsets
// as 4 (the low 16 bits), so that every address field keeps its width.
// "</LINK[%08X:%04X]>" and "</MENU[%08X:%04X]>".
int LinkEnd(TAGGED_OUT& out, uint32_t page, int offs);
int MenuEnd(TAGGED_OUT& out, uint32_t page, int offs);
// "<INDENT=%02d>" and "<TAB=%02d>" for 0-99; nothing otherwise.
int Indent(TAGGED_OUT& out, int level);
int Tab(TAGGED_OUT& out, int position);
// "</WAV[%08X:%04X][%08X:%04X](%d:%d:%d:%d:%d)>": sound data in the book
// between two addresses; digits are the five format digits.
int WavEnd(TAGGED_OUT& out, uint32_t page1, int offs1, uint32_t page2, int offs2, const int digits[5]);
// "</WAV[%08X:0000][%08X:0000](1:0:0:0:0)>": a range of CD-DA frames.
int WavFrames(TAGGED_OUT& out, uint32_t startFrame, uint32_t endFrame);
// "</MOV[%-08s]>" and "</SND[%-08s]>": a file name of up to 8 bytes (n of
// pName, cut at a NUL), padded with blanks.
int MovEnd(TAGGED_OUT& out, const char* pName, size_t n);
int SndEnd(TAGGED_OUT& out, const char* pName, size_t n);
// "</FIG[%08X:%04X](%04d*%04d:%d)>": a graphic, its size and kind.
int FigEnd(TAGGED_OUT& out, uint32_t page, int offs, int width, int height, int kind);
// "</INL[%08X:%04X](0000*0000:1)>": an inline colour graphic.
int InlEnd(TAGGED_OUT& out, uint32_t page, int offs);
// "<AREA COORDS=%03d,%03d,%03d,%03d HREF=[%08X:%04X]>".
int AreaHref(TAGGED_OUT& out, int x, int y, int w, int h, uint32_t page, int offs);
// "<AREA COORDS=%03d,%03d,%03d,%03d SOUND=[%08X:%08X]>".
int AreaSound(TAGGED_OUT& out, int x, int y, int w, int h, uint32_t startFrame, uint32_t endFrame);
// "<COLCHART=%03d>" for 1-999; nothing otherwise.
int ColChart(TAGGED_OUT& out, int number);
// "<IMG src=\"%s\"></IMG>": an S-EBXA picture file name (n bytes, cut at a NUL).
int Img(TAGGED_OUT& out, const char* pName, size_t n);
// "<COL=%02X%02X%02X>■</COL>": the swatch, digits blue, green, red.
int Col(TAGGED_OUT& out, int red, int green, int blue);

// UTF-16 text of PDIC and user dictionaries. Same results as above, counted
// in units.
int Append(TAGGED_OUT16& out, const char16_t* pPiece, size_t n);
// An ASCII piece, each byte one unit.
int AppendAscii(TAGGED_OUT16& out, const char* szPiece);
// One character of source text: & < > as their entities, others as they are.
int Char(TAGGED_OUT16& out, char16_t c);
// "<INDENT=01><HEAD>": the headword line of a PDIC entry; "</HEAD>" ends it.
int HeadLine(TAGGED_OUT16& out);
int HeadEnd(TAGGED_OUT16& out);
// "<INDENT=%02d>" for 0-99; "<INDENT=02>" starts the body of a PDIC entry.
int Indent(TAGGED_OUT16& out, int level);
// "/<PHO>" and "</PHO>/": pronunciation between slashes.
int Pho(TAGGED_OUT16& out);
int PhoEnd(TAGGED_OUT16& out);
// CR followed by "<BR>": a line break.
int Br(TAGGED_OUT16& out);
// "<URL>" and "</URL>" around an address.
int Url(TAGGED_OUT16& out);
int UrlEnd(TAGGED_OUT16& out);
// "<COL=%06X>" with the digits blue, green, red, and "</COL>".
int Col(TAGGED_OUT16& out, int red, int green, int blue);
int ColEnd(TAGGED_OUT16& out);
int Bold(TAGGED_OUT16& out);
int BoldEnd(TAGGED_OUT16& out);
int Italic(TAGGED_OUT16& out);
int ItalicEnd(TAGGED_OUT16& out);
int Underline(TAGGED_OUT16& out);
int UnderlineEnd(TAGGED_OUT16& out);
int Strike(TAGGED_OUT16& out);
int StrikeEnd(TAGGED_OUT16& out);
int Sub(TAGGED_OUT16& out);
int SubEnd(TAGGED_OUT16& out);
int Sup(TAGGED_OUT16& out);
int SupEnd(TAGGED_OUT16& out);

}  // namespace tagged
