// MDictKeyCompare.cpp -- ordering and matching of keys.
// Units: UTF-8 and other single-byte files compare bytes; UTF-16 files
// little-endian 16-bit units; GBK and BIG5 files a byte, or a lead byte
// 0x81-0xFE with its trail byte as one unit.
#include "formats/MDictKeyCompare.h"

#include "formats/CMDictHeader.h"

#include <vector>

namespace {

bool IsSkip(unsigned c) { return c == ' ' || c == '-' || c == '.'; }
unsigned FoldLower(unsigned c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
unsigned FoldUpper(unsigned c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Reads units of one text in one encoding.
struct Units
{
    const uint8_t* p;
    size_t n;
    int nEnc;
    size_t i = 0;
    bool bSkip;   // skip space, '.' and '-'

    bool Next(unsigned* pc)
    {
        for (;;) {
            if (nEnc == kMDictEncUtf16) {
                if (n - i < 2)
                    return false;
                const unsigned c = unsigned(p[i]) | (unsigned(p[i + 1]) << 8);
                i += 2;
                if (bSkip && IsSkip(c))
                    continue;
                *pc = FoldLower(c);
                return true;
            }
            if (i >= n)
                return false;
            unsigned c = p[i++];
            if (nEnc == kMDictEncUtf8) {
                if (bSkip && IsSkip(c))
                    continue;
                *pc = FoldLower(c);
                return true;
            }
            if (c >= 0x81 && c <= 0xFE && i < n) {
                *pc = (c << 8) | p[i++];
                return true;
            }
            if (bSkip && IsSkip(c))
                continue;
            *pc = FoldUpper(c);
            return true;
        }
    }
};

}  // namespace

int MDictOrderKey(int nEncoding, const uint8_t* pKey, size_t nKey, const uint8_t* pQ, size_t nQ, bool bStrip,
                  long* pnNext)
{
    const bool bDouble = nEncoding == kMDictEncGbk || nEncoding == kMDictEncBig5;
    Units k{pKey, nKey, nEncoding, 0, bStrip || bDouble};
    Units u{pQ, nQ, nEncoding, 0, bStrip};
    unsigned a = 0, b = 0;
    for (;;) {
        const bool bHaveQuery = u.Next(&b);
        const bool bHaveKey = k.Next(&a);
        if (!bHaveQuery) {
            if (pnNext)
                *pnNext = bHaveKey ? long(a) : -1;
            return bHaveKey ? 1 : 0;
        }
        if (pnNext)
            *pnNext = -2;
        if (!bHaveKey)
            return -1;
        if (a != b)
            return a < b ? -1 : 1;
    }
}

bool MDictHasSkipRange(int nEncoding, const uint8_t* p, size_t n)
{
    constexpr unsigned kWidth = kMDictBandEnd - kMDictBandLow;
    if (nEncoding == kMDictEncUtf16) {
        for (size_t i = 0; i + 1 < n; i += 2)
            if (p[i + 1] == 0 && unsigned(p[i] - kMDictBandLow) < kWidth)
                return true;
        return false;
    }
    unsigned bAny = 0;
    for (size_t i = 0; i < n; ++i)
        bAny |= unsigned(unsigned(p[i] - kMDictBandLow) < kWidth);
    return bAny != 0;
}

namespace {

std::vector<unsigned> AllUnits(int nEnc, const uint8_t* p, size_t n)
{
    Units u{p, n, nEnc, 0, false};
    std::vector<unsigned> out;
    unsigned c = 0;
    while (u.Next(&c))
        out.push_back(c);
    return out;
}

size_t CommonPrefix(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

bool MDictBlockMayMatch(int nEncoding, const std::string& first, const std::string& last, const std::string& q)
{
    if (nEncoding != kMDictEncUtf8 && nEncoding != kMDictEncUtf16)
        return true;
    const auto F = AllUnits(nEncoding, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    const auto L = AllUnits(nEncoding, reinterpret_cast<const uint8_t*>(last.data()), last.size());
    const auto Q = AllUnits(nEncoding, reinterpret_cast<const uint8_t*>(q.data()), q.size());
    const size_t f = CommonPrefix(F, Q);
    const size_t c = CommonPrefix(L, Q);
    if (c >= L.size() || c >= Q.size() || L[c] > Q[c])
        return true;   // the last key does not sort before q: no shortcut
    // A key K of this block that matches q sorts before q, so at the first
    // place D where it leaves q it holds a skipped character s < q[D]; lying
    // between the block's first and last keys puts D between their common
    // prefixes with q.
    for (size_t D = f; D <= c && D < Q.size(); ++D) {
        for (unsigned s : {unsigned(' '), unsigned('-'), unsigned('.')}) {
            if (s >= Q[D])
                continue;
            const bool bAfterFirst = D > f || f >= F.size() || s >= F[f];
            const bool bBeforeLast = D < c || s <= L[c];
            if (bAfterFirst && bBeforeLast)
                return true;
        }
    }
    return false;
}
