// Bocu1.cpp -- BOCU-1 to UTF-16.
//
// BOCU-1 encodes each code point as the difference to a "previous" value
// derived from the code point before it, so that text of one small script
// takes one byte a character and byte order equals code point order.
//   0x00-0x20  the code points U+0000-U+0020 themselves; any of them but the
//              space resets the previous value to 0x40
//   0xFF       reset: previous value 0x40, no character
//   0x50-0xCF  one byte: difference lead - 0x90 (-64..63)
//   0xD0-0xFA  two bytes, positive difference; 0xFB-0xFD three; 0xFE four
//   0x25-0x4F  two bytes, negative difference; 0x22-0x24 three; 0x21 four
// Trail bytes carry 243 values each, most significant first: the bytes
// 0x01-0x06, 0x10-0x19, 0x1C-0x1F stand for 0-19 and 0x21-0xFF for 20-242.
// After each character the previous value becomes the middle of its block:
// 0x3070 for hiragana, 0x4E00 + 10513 for CJK ideographs, the middle of the
// Hangul syllables for Hangul, else the code point's 128-block + 0x40.
// This decoder was written from the published description of the encoding.
#include "formats/Bocu1.h"

namespace {

constexpr int32_t kAsciiPrev = 0x40;
constexpr int32_t kMiddle = 0x90;
constexpr int32_t kReset = 0xFF;
constexpr int32_t kTrailCount = 243;
constexpr int32_t kLead2 = 43;
constexpr int32_t kReachPos1 = 63;
constexpr int32_t kReachNeg1 = -64;
constexpr int32_t kReachPos2 = kReachPos1 + kLead2 * kTrailCount;
constexpr int32_t kReachNeg2 = kReachNeg1 - kLead2 * kTrailCount;
constexpr int32_t kReachPos3 = kReachPos2 + 3 * kTrailCount * kTrailCount;
constexpr int32_t kReachNeg3 = kReachNeg2 - 3 * kTrailCount * kTrailCount;
constexpr int32_t kStartPos2 = kMiddle + kReachPos1 + 1;    // 0xD0
constexpr int32_t kStartPos3 = kStartPos2 + kLead2;         // 0xFB
constexpr int32_t kStartPos4 = kStartPos3 + 3;              // 0xFE
constexpr int32_t kStartNeg2 = kMiddle + kReachNeg1;        // 0x50
constexpr int32_t kStartNeg3 = kStartNeg2 - kLead2;         // 0x25
constexpr int32_t kMin = 0x21;
constexpr int32_t kTrailByteOffset = kMin - 20;

// Trail value of a byte, or -1 for a byte that cannot be a trail.
int32_t TrailValue(uint8_t b)
{
    if (b >= kMin)
        return int32_t(b) - kTrailByteOffset;
    if (b >= 0x01 && b <= 0x06)
        return b - 0x01;
    if (b >= 0x10 && b <= 0x19)
        return b - 0x10 + 6;
    if (b >= 0x1C && b <= 0x1F)
        return b - 0x1C + 16;
    return -1;
}

int32_t NextPrev(int32_t c)
{
    if (c >= 0x3040 && c <= 0x309F)
        return 0x3070;
    if (c >= 0x4E00 && c <= 0x9FA5)
        return 0x4E00 - kReachNeg2;
    if (c >= 0xAC00 && c <= 0xD7A3)
        return (0xD7A3 + 0xAC00) / 2;
    return (c & ~0x7F) + kAsciiPrev;
}

// Decodes one character at pIn[*pPos]. Returns the code point (advancing
// *pPos), -1 for a reset byte (advancing), -2 for malformed or truncated
// input or a 0 byte (not advancing).
int32_t DecodeOne(const uint8_t* pIn, size_t nIn, size_t* pPos, int32_t* pPrev)
{
    size_t nPos = *pPos;
    const int32_t b = pIn[nPos];
    if (b == 0)
        return -2;
    if (b <= 0x20) {
        if (b != 0x20)
            *pPrev = kAsciiPrev;
        *pPos = nPos + 1;
        return b;
    }
    if (b == kReset) {
        *pPrev = kAsciiPrev;
        *pPos = nPos + 1;
        return -1;
    }
    int32_t nDiff = 0;
    int nTrails = 0;
    if (b >= kStartNeg2 && b < kStartPos2) {
        nDiff = b - kMiddle;
    } else if (b >= kStartPos2) {
        if (b < kStartPos3) {
            nDiff = (b - kStartPos2) * kTrailCount + kReachPos1 + 1;
            nTrails = 1;
        } else if (b < kStartPos4) {
            nDiff = (b - kStartPos3) * kTrailCount * kTrailCount + kReachPos2 + 1;
            nTrails = 2;
        } else {
            nDiff = kReachPos3 + 1;
            nTrails = 3;
        }
    } else {
        if (b >= kStartNeg3) {
            nDiff = (b - kStartNeg2) * kTrailCount + kReachNeg1;
            nTrails = 1;
        } else if (b > kMin) {
            nDiff = (b - kStartNeg3) * kTrailCount * kTrailCount + kReachNeg2;
            nTrails = 2;
        } else {
            nDiff = -kTrailCount * kTrailCount * kTrailCount + kReachNeg3;
            nTrails = 3;
        }
    }
    if (nIn - nPos - 1 < size_t(nTrails))
        return -2;
    int32_t nScale = 1;
    for (int i = 1; i < nTrails; ++i)
        nScale *= kTrailCount;
    for (int i = 1; i <= nTrails; ++i) {
        const int32_t t = TrailValue(pIn[nPos + i]);
        if (t < 0)
            return -2;
        nDiff += t * nScale;
        nScale /= kTrailCount;
    }
    const int32_t c = *pPrev + nDiff;
    if (c < 0 || c > 0x10FFFF)
        return -2;
    *pPrev = NextPrev(c);
    *pPos = nPos + 1 + nTrails;
    return c;
}

}  // namespace

size_t Bocu1ToUtf16(char16_t* pOut, size_t nCap, const uint8_t* pIn, size_t nIn)
{
    if (nCap == 0)
        return 0;
    size_t nOut = 0;
    size_t nPos = 0;
    int32_t nPrev = kAsciiPrev;
    while (nPos < nIn) {
        size_t nNext = nPos;
        const int32_t c = DecodeOne(pIn, nIn, &nNext, &nPrev);
        if (c == -2)
            break;
        if (c >= 0) {
            const size_t nUnits = c > 0xFFFF ? 2 : 1;
            if (nCap - 1 - nOut < nUnits)
                break;
            if (nUnits == 2) {
                pOut[nOut++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                pOut[nOut++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                pOut[nOut++] = char16_t(c);
            }
        }
        nPos = nNext;
    }
    pOut[nOut] = 0;
    return nOut;
}

std::u16string Bocu1ToU16String(const uint8_t* pIn, size_t nIn, size_t* pnConsumed)
{
    std::u16string s;
    size_t nPos = 0;
    int32_t nPrev = kAsciiPrev;
    while (nPos < nIn) {
        const int32_t c = DecodeOne(pIn, nIn, &nPos, &nPrev);
        if (c == -2)
            break;
        if (c > 0xFFFF) {
            s.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            s.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c >= 0) {
            s.push_back(char16_t(c));
        }
    }
    if (pnConsumed)
        *pnConsumed = nPos;
    return s;
}
