// TagLexer.cpp -- the kinds of the tags of tagged entry text and their
// fields. The spellings are those of reader/TaggedText.h; the table is
// looked through once a tag, from the row of the tag's first letter (after
// "<" or "</"), and the fields are read right after the kind is known.
#include "html/TagLexer.h"

#include <cstring>

#include "html/TagFields.h"
#include "reader/TaggedText.h"

using namespace tagfields;

namespace {

// Kind tries the rows in table order and the first match wins, so a row whose head begins another
// row's spelling would have to stand after it.
struct TAG_ROW
{
    const char* szSpelling;
    TAG_KIND kind;
    bool bHead;     // matched by its head; otherwise whole
};

// Every row's spelling begins with "<" or "</" and then a letter.
constexpr TAG_ROW kRows[] = {
    {tagged::kBody, kTagBody, false},
    {tagged::kBodyEnd, kTagBodyEnd, false},
    {tagged::kHead, kTagHead, false},
    {tagged::kHeadEnd, kTagHeadEnd, false},
    {tagged::kLink, kTagLink, false},
    {tagged::kLinkEnd, kTagLinkEnd, true},
    {tagged::kMenu, kTagMenu, false},
    {tagged::kMenuEnd, kTagMenuEnd, true},
    {tagged::kPage, kTagPage, false},
    {tagged::kIndent, kTagIndent, true},
    {tagged::kTab, kTagTab, true},
    {tagged::kSub, kTagSub, false},
    {tagged::kSubEnd, kTagSubEnd, false},
    {tagged::kSup, kTagSup, false},
    {tagged::kSupEnd, kTagSupEnd, false},
    {tagged::kBold, kTagBold, false},
    {tagged::kBoldEnd, kTagBoldEnd, false},
    {tagged::kItalic, kTagItalic, false},
    {tagged::kItalicEnd, kTagItalicEnd, false},
    {tagged::kUnderline, kTagUnderline, false},
    {tagged::kUnderlineEnd, kTagUnderlineEnd, false},
    {tagged::kStrike, kTagStrike, false},
    {tagged::kStrikeEnd, kTagStrikeEnd, false},
    {tagged::kTable, kTagTable, false},
    {tagged::kTableEnd, kTagTableEnd, false},
    {tagged::kWav, kTagWav, false},
    {tagged::kWavEnd, kTagWavEnd, true},
    {tagged::kMov, kTagMov, false},
    {tagged::kMovEnd, kTagMovEnd, true},
    {tagged::kFig, kTagFig, false},
    {tagged::kFigEnd, kTagFigEnd, true},
    {tagged::kInl, kTagInl, false},
    {tagged::kInlEnd, kTagInlEnd, true},
    {"<AREA", kTagArea, true},
    {tagged::kMap, kTagMap, false},
    {"</MAP", kTagMapEnd, true},
    {tagged::kColChart, kTagColChart, true},
    {tagged::kSnd + 1, kTagSnd, false},     // the tag without the blank before it
    {tagged::kSndEnd, kTagSndEnd, true},
    {tagged::kImg, kTagImg, true},
    {tagged::kImgEnd, kTagImgEnd, false},
    {tagged::kCol, kTagCol, true},
    {tagged::kColEnd, kTagColEnd, false},
    {"<A ", kTagHref, true},
    {tagged::kHrefEnd, kTagHrefEnd, false},
    {tagged::kUrl, kTagUrl, false},
    {tagged::kUrlEnd, kTagUrlEnd, false},
    {tagged::kPho, kTagPho, false},
    {tagged::kPhoEnd, kTagPhoEnd, false},
    {tagged::kBr, kTagBr, false},
};

template <typename C>
C Upper(C c)
{
    return c >= C('a') && c <= C('z') ? C(c - C('a') + C('A')) : c;
}

// The letter after "<" or "</" of a spelling or a tag; 0 when there is none.
template <typename C>
char32_t FirstLetter(const C* p, size_t n)
{
    // A bare "<" or "</" leaves k equal to n, which gives 0 and so matches no row.
    const size_t k = n > 1 && p[1] == C('/') ? 2 : 1;
    return k < n ? char32_t(Upper(p[k])) : 0;
}

// Finds the kind in two steps: a cheap test of the slash and the first letter passes over most
// rows, and only the remaining ones have their spelling compared.
template <typename C>
TAG_KIND Kind(const C* p, size_t n, bool bNoCase)
{
    if (n < 2 || p[0] != C('<'))
        return kTagNone;
    // The tag's letter is raised to upper case in both modes but the row's is not, so a row must
    // be spelled with a capital first letter to be found. In exact mode a lower-case tag can pass
    // this test, and the full comparison then decides.
    const char32_t letter = FirstLetter(p, n);
    const bool bClosing = p[1] == C('/');
    for (const TAG_ROW& row : kRows) {
        const char* s = row.szSpelling;
        if ((s[1] == '/') != bClosing || char32_t(uint8_t(s[bClosing ? 2 : 1])) != letter)
            continue;
        const bool bMatch = row.bHead ? (bNoCase ? StartsWithNoCase(p, n, s) : StartsWith(p, n, s))
                                      : (bNoCase ? EqualsNoCase(p, n, s) : Equals(p, n, s));
        if (bMatch)
            return row.kind;
    }
    return kTagNone;
}

// "x,y,w,h" then " HREF=[P:O]" or " SOUND=[S:E]" after "<AREA COORDS=".
template <typename C>
void AreaFields(const C* p, size_t n, TAG_TOKEN& t)
{
    // The kind was given for "<AREA" alone, so the longer head has to be checked before its length
    // can serve as the position of the first number.
    if (!StartsWith(p, n, tagged::kArea))
        return;
    size_t pos = std::strlen(tagged::kArea);
    for (int k = 0; k < 4; ++k) {
        // A comma is required before every number but the first. A failure here leaves the
        // coordinates already read in the token and bFields false.
        if (k > 0 && !Expect(p, n, pos, ","))
            return;
        if (!ParseDec(p, n, pos, t.coords[k]))
            return;
    }
    static constexpr char kHrefArg[] = " HREF=[";
    static constexpr char kSoundArg[] = " SOUND=[";
    const size_t nSound = pos + std::strlen(kSoundArg);
    // pos cannot be past n here, since the readers move it only over units they have checked, so n
    // - pos does not wrap.
    if (StartsWith(p + pos, n - pos, kHrefArg))
        t.bAreaHref = ParseAddress(p, n, pos + std::strlen(kHrefArg), t.page, t.offs);
    else if (StartsWith(p + pos, n - pos, kSoundArg))
        t.bAreaSound = ParseHex(p, n, nSound, 8, t.page) && nSound + 8 < n && p[nSound + 8] == C(':') &&
                       ParseHex(p, n, nSound + 9, 8, t.page2);
    // Coordinates alone do not make the fields complete; one of the two targets must have been
    // read too.
    t.bFields = t.bAreaHref || t.bAreaSound;
}

// "P:O](W*H:k" after "</FIG[" or "</INL[".
template <typename C>
bool PictureFields(const C* p, size_t n, size_t pos, TAG_TOKEN& t)
{
    if (!ParseAddress(p, n, pos, t.page, t.offs))
        return false;
    // Steps over the address, 8 + 1 + 4 units, which ParseAddress leaves to its caller.
    // "0000001A:0010](120*80:1" then gives page 0x1A, offs 0x10, width 120, height 80 and
    // digits[0] 1.
    pos += 13;
    // The order of the tests matters: each reader moves pos for the next one, and pos is held
    // against n before the last digit is looked at. Only one digit is taken, and what follows it
    // is not examined.
    if (!Expect(p, n, pos, "](") || !ParseDec(p, n, pos, t.width) || !Expect(p, n, pos, "*") ||
        !ParseDec(p, n, pos, t.height) || !Expect(p, n, pos, ":") || pos >= n || p[pos] < C('0') || p[pos] > C('9'))
        return false;
    t.digits[0] = int(p[pos] - C('0'));
    return true;
}

// "P1:O1][P2:O2](a:b:c:d:e" after "</WAV[".
template <typename C>
bool WaveFields(const C* p, size_t n, size_t pos, TAG_TOKEN& t)
{
    bool bOk = ParseAddress(p, n, pos, t.page, t.offs);
    // pos moves on even when the address failed; bOk then keeps every later read from running.
    pos += 13;
    bOk = bOk && Expect(p, n, pos, "][") && ParseAddress(p, n, pos, t.page2, t.offs2);
    pos += 13;
    bOk = bOk && Expect(p, n, pos, "](") && ParseDec(p, n, pos, t.digits[0]);
    // The first number followed "](", so the loop reads the other four, each behind a colon, and
    // ends at the first failure.
    for (int i = 1; bOk && i < 5; ++i)
        bOk = Expect(p, n, pos, ":") && ParseDec(p, n, pos, t.digits[i]);
    return bOk;
}

template <typename C>
bool IsStop(C c, const char* szStops)
{
    for (; *szStops; ++szStops)
        if (c == C(*szStops))
            return true;
    return false;
}

// The name after the head: at most nMax units up to one of the stops.
template <typename C>
void NameField(const C* p, size_t n, size_t pos, size_t nMax, const char* szStops, TAG_TOKEN& t)
{
    // The token keeps a position and a length, not a copy, so the caller needs the same tag units
    // to get the name. An empty name also counts as read, with length 0.
    t.nName = pos;
    while (pos < n && pos - t.nName < nMax && !IsStop(p[pos], szStops))
        ++pos;
    t.nNameLen = pos - t.nName;
    t.bFields = true;
}

// Settles the kind first, because it decides which fields are looked for and where they start.
// Fields that the kind does not have keep their zero defaults.
template <typename C>
TAG_TOKEN Lex(const C* p, size_t n, bool bNoCase)
{
    TAG_TOKEN t;
    if (!p)
        return t;
    t.kind = Kind(p, n, bNoCase);
    switch (t.kind) {
    case kTagLinkEnd:
    case kTagMenuEnd:
        // One head length serves both kinds, which holds only while the link and menu closing
        // heads are equally long. The same goes for the figure and inline heads, and for the sound
        // and movie heads below.
        t.bFields = ParseAddress(p, n, std::strlen(tagged::kLinkEnd), t.page, t.offs);
        break;
    case kTagIndent:
    case kTagTab:
    case kTagColChart: {
        // ParseDec moves its position, so a variable is needed although the new value is not used.
        // Text after the number is not checked.
        size_t pos = std::strlen(t.kind == kTagIndent ? tagged::kIndent
                                 : t.kind == kTagTab  ? tagged::kTab
                                                      : tagged::kColChart);
        t.bFields = ParseDec(p, n, pos, t.number);
        break;
    }
    case kTagCol: {
        const size_t pos = std::strlen(tagged::kCol);
        // Two digits for each part: "FF8000" gives 255, 128 and 0. A bad pair ends the reading and
        // leaves the later parts 0.
        t.bFields = ParseHex(p, n, pos, 2, t.col[0]) && ParseHex(p, n, pos + 2, 2, t.col[1]) &&
                    ParseHex(p, n, pos + 4, 2, t.col[2]);
        break;
    }
    case kTagFigEnd:
    case kTagInlEnd:
        t.bFields = PictureFields(p, n, std::strlen(tagged::kFigEnd), t);
        break;
    case kTagWavEnd:
        t.bFields = WaveFields(p, n, std::strlen(tagged::kWavEnd), t);
        break;
    case kTagArea:
        AreaFields(p, n, t);
        break;
    case kTagSndEnd:
    case kTagMovEnd:
        NameField(p, n, std::strlen(tagged::kSndEnd), 8, " ]>", t);
        break;
    case kTagImg:
        // Passing n as the limit means that only a quote, ">" or the end of the tag ends the name,
        // so blanks may be part of it.
        NameField(p, n, std::strlen(tagged::kImg), n, "\">", t);
        break;
    default:
        // Tags without arguments have nothing that could fail. kTagNone comes here too, so bFields
        // does not show that a tag was recognised; the kind has to be checked for that.
        t.bFields = true;
        break;
    }
    return t;
}

}  // namespace

TAG_TOKEN LexTag(const char* p, size_t n)
{
    return Lex(p, n, false);
}

TAG_TOKEN LexTag(const char16_t* p, size_t n)
{
    return Lex(p, n, true);
}
