// EBIndexKey.cpp -- folding, normalisation and index keys of book queries.
//
// An area's three style bytes form the word s = b0 << 16 | b1 << 8 | b2.
// Each rule applies when its bit pair is 00 (other values noted):
//   22-23  katakana -> hiragana (10: hiragana -> katakana; 01, 11: kept)
//   20-21  lower-case letters -> upper case (ASCII and full-width)
//   18-19  the marks ’ － ・ ‐ removed
//   16-17  the long-vowel mark after a kana of the a, i, u, e or o column
//          becomes that vowel (10: removed; 01, 11: kept)
//   14-15  っ -> つ, ヴ -> う, ッ -> ツ
//   12-13  small や ゆ よ わ (both scripts) and ヵ ヶ -> full size
//   10-11  small vowels (both scripts) -> full size
//    8-9   voiced hiragana of the k, s, t, h rows lose their voicing
//    6-7   half-voiced hiragana (the p row) -> the h row
// The rules run in this order on each character; the vowel column of each
// resulting character decides the next long-vowel mark.
//
// Index keys are JIS X 0208 pairs. An entity typed in a query, "＆" and six
// characters reading H, Z or G, four hexadecimal digits and ";", stands for
// a gaiji (H narrow, Z wide) or a GB 2312 code (G, stored with bit 15
// clear), so that the entities the text decoder writes find their entries.
#include "reader/EBIndexKey.h"

#include "text/jclib.h"
#include "text/AsciiCase.h"
#include "text/CharBytes.h"

namespace {

// Shift_JIS codes used by the rules.
constexpr uint16_t kIdeoSpace = 0x8140;
constexpr uint16_t kMiddleDot = 0x8145;    // ・
constexpr uint16_t kLongVowel = 0x815B;    // ー
constexpr uint16_t kHyphen = 0x815D;       // ‐
constexpr uint16_t kApostrophe = 0x8166;   // ’
constexpr uint16_t kMinus = 0x817C;        // －
constexpr uint16_t kAmpersand = 0x8195;    // ＆
constexpr uint16_t kWideLowerA = 0x8281;   // ａ
constexpr uint16_t kWideLowerZ = 0x829A;   // ｚ
constexpr uint16_t kWideCaseStep = 0x21;   // ａ - Ａ
constexpr uint16_t kHiraFirst = 0x829F;    // ぁ
constexpr uint16_t kHiraLast = 0x82F1;     // ん
constexpr uint16_t kHiraMu = 0x82DE;       // む: the katakana gap after ミ
constexpr uint16_t kKataFirst = 0x8340;    // ァ
constexpr uint16_t kKataMi = 0x837E;       // ミ
constexpr uint16_t kKataMu = 0x8380;       // ム
constexpr uint16_t kKataN = 0x8393;        // ン
constexpr uint16_t kKataVu = 0x8394;       // ヴ
constexpr uint16_t kKataSmallKa = 0x8395;  // ヵ
constexpr uint16_t kKataSmallKe = 0x8396;  // ヶ
constexpr uint16_t kFirstDropped = 0xEB40; // user-defined and vendor rows

struct CODE_PAIR
{
    uint16_t from;
    uint16_t to;
};

// っ rule.
constexpr CODE_PAIR kSmallTsu[] = {{0x82C1, 0x82C2}, {kKataVu, 0x82A4}, {0x8362, 0x8363}};
// Contracted sounds: ゃゅょゎ ャュョヮ ヵヶ.
constexpr CODE_PAIR kContracted[] = {{0x82E1, 0x82E2}, {0x82E3, 0x82E4}, {0x82E5, 0x82E6},
                                     {0x82EC, 0x82ED}, {0x8383, 0x8384}, {0x8385, 0x8386},
                                     {0x8387, 0x8388}, {0x838E, 0x838F}, {kKataSmallKa, 0x834A},
                                     {kKataSmallKe, 0x8350}};
// Small vowels: ぁぃぅぇぉ ァィゥェォ.
constexpr CODE_PAIR kSmallVowels[] = {{0x829F, 0x82A0}, {0x82A1, 0x82A2}, {0x82A3, 0x82A4},
                                      {0x82A5, 0x82A6}, {0x82A7, 0x82A8}, {0x8340, 0x8341},
                                      {0x8342, 0x8343}, {0x8344, 0x8345}, {0x8346, 0x8347},
                                      {0x8348, 0x8349}};
// Voiced hiragana: がぎぐげご ざじずぜぞ だぢづでど ばびぶべぼ (unvoiced = code - 1).
constexpr uint16_t kVoiced[] = {0x82AA, 0x82AC, 0x82AE, 0x82B0, 0x82B2, 0x82B4, 0x82B6,
                                0x82B8, 0x82BA, 0x82BC, 0x82BE, 0x82C0, 0x82C3, 0x82C5,
                                0x82C7, 0x82CE, 0x82D1, 0x82D4, 0x82D7, 0x82DA};
// Half-voiced hiragana: ぱぴぷぺぽ (the h row = code - 2).
constexpr uint16_t kHalfVoiced[] = {0x82CF, 0x82D2, 0x82D5, 0x82D8, 0x82DB};

// Vowel columns: あかさたなはまやらわ, いきしちにひみり, うくすつぬふむゆる,
// えけせてねへめれ, おこそとのほもよろを; the vowels あいうえお.
constexpr uint16_t kColumnA[] = {0x82A0, 0x82A9, 0x82B3, 0x82BD, 0x82C8, 0x82CD, 0x82DC, 0x82E2, 0x82E7, 0x82ED};
constexpr uint16_t kColumnI[] = {0x82A2, 0x82AB, 0x82B5, 0x82BF, 0x82C9, 0x82D0, 0x82DD, 0x82E8};
constexpr uint16_t kColumnU[] = {0x82A4, 0x82AD, 0x82B7, 0x82C2, 0x82CA, 0x82D3, 0x82DE, 0x82E4, 0x82E9};
constexpr uint16_t kColumnE[] = {0x82A6, 0x82AF, 0x82B9, 0x82C4, 0x82CB, 0x82D6, 0x82DF, 0x82EA};
constexpr uint16_t kColumnO[] = {0x82A8, 0x82B1, 0x82BB, 0x82C6, 0x82CC, 0x82D9, 0x82E0, 0x82E6, 0x82EB, 0x82F0};
constexpr uint16_t kVowels[] = {0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8};

template <size_t N>
bool Contains(const uint16_t (&codes)[N], uint16_t c)
{
    for (uint16_t x : codes)
        if (x == c)
            return true;
    return false;
}

template <size_t N>
uint16_t Map(const CODE_PAIR (&pairs)[N], uint16_t c)
{
    for (const CODE_PAIR& p : pairs)
        if (p.from == c)
            return p.to;
    return c;
}

// 1-5 for the a, i, u, e, o column; 0 for any other character.
int Column(uint16_t c)
{
    if (Contains(kColumnA, c)) return 1;
    if (Contains(kColumnI, c)) return 2;
    if (Contains(kColumnU, c)) return 3;
    if (Contains(kColumnE, c)) return 4;
    if (Contains(kColumnO, c)) return 5;
    return 0;
}

bool IsMark(uint16_t c)
{
    return c == kApostrophe || c == kMinus || c == kMiddleDot || c == kHyphen;
}

int Rule(uint32_t s, int nBit)
{
    return int((s >> nBit) & 3);
}

// Reads one character at p[i] (a lead byte before the end is a pair).
uint16_t NextChar(const uint8_t* p, int n, int& i)
{
    if (IsSjisLead(p[i]) && i + 1 < n) {
        uint16_t c = uint16_t(p[i] << 8 | p[i + 1]);
        i += 2;
        return c;
    }
    return p[i++];
}

// Appends a character whole; false when it does not fit.
bool Put(EB_KEY& out, uint16_t c)
{
    if (c > 0xFF) {
        if (out.n + 2 > kMaxQueryBytes)
            return false;
        out.bytes[out.n++] = uint8_t(c >> 8);
        out.bytes[out.n++] = uint8_t(c);
    } else {
        if (out.n + 1 > kMaxQueryBytes)
            return false;
        out.bytes[out.n++] = uint8_t(c);
    }
    out.bytes[out.n] = 0;
    return true;
}

int HexDigit(uint16_t c)
{
    c = jclib::ToHalfWidth(c);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An entity "＆Xhhhh;" at p[i]: its code and the position after it.
bool ReadEntity(const uint8_t* p, int n, int i, uint16_t& code, int& next)
{
    uint16_t c[6];
    for (int k = 0; k < 6; ++k) {
        if (i >= n)
            return false;
        c[k] = NextChar(p, n, i);
    }
    uint16_t kind = uint16_t(char(ToUpperAscii(uint8_t(jclib::ToHalfWidth(c[0])))));
    if ((kind != 'H' && kind != 'Z' && kind != 'G') || jclib::ToHalfWidth(c[5]) != ';')
        return false;
    unsigned v = 0;
    for (int k = 1; k <= 4; ++k) {
        int d = HexDigit(c[k]);
        if (d < 0)
            return false;
        v = v << 4 | unsigned(d);
    }
    code = uint16_t(kind == 'G' ? (v & 0x7FFF) : v);
    next = i;
    return true;
}

}  // namespace

uint32_t StyleWord(uint8_t b0, uint8_t b1, uint8_t b2)
{
    return uint32_t(b0) << 16 | uint32_t(b1) << 8 | b2;
}

uint32_t StyleWord(const uint8_t style[3])
{
    return StyleWord(style[0], style[1], style[2]);
}

void FoldQuery(const char* szQuery, uint32_t nStyle, int bSpace, int bEBG, EB_KEY& out)
{
    out = EB_KEY();
    if (!szQuery)
        return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(szQuery);
    int n = 0;
    while (n <= kMaxQueryBytes && p[n])
        ++n;
    if (n > kMaxQueryBytes)
        return;   // too long for a key: a shortened key would match other words
    const bool bDropMarks = Rule(nStyle, 18) == 0;
    for (int i = 0; i < n;) {
        uint16_t c = NextChar(p, n, i);
        if (bEBG) {
            if (c <= 0xFF)
                c = uint8_t(char(ToUpperAscii(uint8_t(c))));
        } else {
            if (c > 0x1F && c <= 0xFF)
                c = jclib::ToFullWidth(uint8_t(char(ToUpperAscii(uint8_t(c)))));
            if (c >= kWideLowerA && c <= kWideLowerZ)
                c -= kWideCaseStep;
            if ((bSpace && c == kIdeoSpace) || (bDropMarks && IsMark(c)))
                continue;
        }
        if (!Put(out, c)) {
            out = EB_KEY();   // as above: its start alone is no match
            return;
        }
    }
}

void NormalizeKey(const EB_KEY& in, uint32_t s, EB_KEY& out)
{
    out = EB_KEY();
    const bool bCase = Rule(s, 20) == 0;
    int nColumn = 0;
    for (int i = 0; i < in.n;) {
        uint16_t c = NextChar(in.bytes, in.n, i);
        if (c < 0x20) {
            nColumn = 0;
            if (!Put(out, c))
                break;
            continue;
        }
        if (c <= 0xFF)
            c = jclib::ToFullWidth(uint8_t(bCase ? char(ToUpperAscii(uint8_t(c))) : char(c)));
        if (c >= kFirstDropped)
            continue;
        if (bCase && c >= kWideLowerA && c <= kWideLowerZ)
            c -= kWideCaseStep;
        switch (Rule(s, 22)) {
        case 0:
            if (c >= kKataFirst && c <= kKataMi)
                c -= 0xA1;
            else if (c >= kKataMu && c <= kKataN)
                c -= 0xA2;
            else if (c == kKataSmallKa)
                c = 0x82A9;   // か
            else if (c == kKataSmallKe)
                c = 0x82AF;   // け
            break;
        case 2:
            if (c >= kHiraFirst && c <= kHiraLast)
                c += c < kHiraMu ? 0xA1 : 0xA2;
            break;
        default:
            break;
        }
        if (Rule(s, 18) == 0 && IsMark(c))
            continue;
        if (c == kLongVowel) {
            int nRule = Rule(s, 16);
            if (nRule == 2)
                continue;
            if (nRule == 0 && nColumn > 0)
                c = kVowels[nColumn - 1];
        }
        if (Rule(s, 14) == 0)
            c = Map(kSmallTsu, c);
        if (Rule(s, 12) == 0)
            c = Map(kContracted, c);
        if (Rule(s, 10) == 0)
            c = Map(kSmallVowels, c);
        if (Rule(s, 8) == 0 && Contains(kVoiced, c))
            c -= 1;
        if (Rule(s, 6) == 0 && Contains(kHalfVoiced, c))
            c -= 2;
        nColumn = Column(c);
        if (!Put(out, c))
            break;
    }
}

void MakeIndexKey(const EB_KEY& in, int bReverse, int bEBG, EB_KEY& out)
{
    if (bEBG) {
        out = in;
        return;
    }
    // Each character of the key, in order: a JIS pair, an entity's code or
    // a single byte.
    struct UNIT
    {
        uint16_t code;
        bool bPair;
    };
    UNIT units[kMaxQueryBytes];
    int nUnits = 0;
    for (int i = 0; i < in.n && nUnits < kMaxQueryBytes;) {
        uint16_t c = NextChar(in.bytes, in.n, i);
        uint16_t code;
        int next;
        if (c == kAmpersand && ReadEntity(in.bytes, in.n, i, code, next)) {
            units[nUnits++] = {code, true};
            i = next;
        } else if (c > 0xFF) {
            units[nUnits++] = {jclib::SjisToJis(c), true};
        } else {
            units[nUnits++] = {c, false};
        }
    }
    out = EB_KEY();
    for (int k = 0; k < nUnits; ++k) {
        const UNIT& u = units[bReverse ? nUnits - 1 - k : k];
        if (out.n + (u.bPair ? 2 : 1) > kMaxQueryBytes)
            break;
        if (u.bPair)
            out.bytes[out.n++] = uint8_t(u.code >> 8);
        out.bytes[out.n++] = uint8_t(u.code);
    }
    out.bytes[out.n] = 0;
}

int CompareKey(const uint8_t* q, int nq, const uint8_t* k, int nk, int nMode)
{
    const int n = nq < nk ? nq : nk;
    for (int i = 0; i < n; ++i)
        if (q[i] != k[i])
            return int(q[i]) - int(k[i]);
    if (nq > nk)
        return nMode == kKeyRoute ? 0 : nq - nk;
    if (nq == nk || nMode != kKeyExact)
        return 0;
    return -1;
}

bool IsKanaOnly(const char* szQuery)
{
    EB_KEY folded;
    FoldQuery(szQuery, 0xFFFFFF, 0, 0, folded);
    if (folded.n == 0)
        return false;
    for (int i = 0; i < folded.n;) {
        uint16_t c = NextChar(folded.bytes, folded.n, i);
        bool bKana = (c >= kHiraFirst && c <= kHiraLast) || (c >= kKataFirst && c <= kKataSmallKe) ||
                     c == kHyphen || c == kMinus || c == kLongVowel || c == kMiddleDot;
        if (!bKana)
            return false;
    }
    return true;
}

bool IsLettersAndBlanks(const char* szQuery)
{
    if (!szQuery)
        return false;
    bool bLetter = false;
    for (const char* p = szQuery; *p; ++p) {
        char c = char(ToUpperAscii(uint8_t(*p)));
        if (c >= 'A' && c <= 'Z')
            bLetter = true;
        else if (c != ' ')
            return false;
    }
    return bLetter;
}
