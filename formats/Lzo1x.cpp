// Lzo1x.cpp -- the LZO1X stream decoder.
// A stream is a sequence of instructions, each starting with one byte T.
// "state" is the number of literals the previous instruction copied:
// 0 (none), 1-3 (a short run carried in a match's low offset bits) or 4
// (a literal run of 4 bytes or more).
//
//   first byte > 17      literal run of T-17 bytes; a run of 1-3 bytes
//                        sets state to its length, longer ones to 4
//   T 0-15, state 0      literal run of T+3 bytes; T=0: 18 + the length
//                        extension (below)
//   T 0-15, state 1-3    2-byte match, distance 1 + (T>>2) + (B<<2)
//   T 0-15, state 4      3-byte match, distance 2049 + (T>>2) + (B<<2)
//   T 64-255             match of (T>>5)+1 bytes, distance
//                        1 + ((T>>2)&7) + (B<<3)
//   T 32-63              match of (T&31)+2 bytes (T&31 = 0: 33 + the
//                        length extension), distance 1 + (LE16>>2)
//   T 16-31              match of (T&7)+2 bytes (T&7 = 0: 9 + the length
//                        extension), distance 16384 + ((T&8)<<11) +
//                        (LE16>>2); distance 16384 is the end marker
//                        (written as 11 00 00; its length and low bits
//                        are not looked at)
//
// B is the byte after T; LE16 the little-endian 16-bit word after T (and
// after the length extension). The length extension is a run of zero bytes,
// each adding 255, ended by a non-zero byte added as it is. After a match,
// the low two bits of its last offset byte (T for the 2- and 3-byte forms,
// LE16 for the others) give 0-3 literals copied next, and the next state.
#include "formats/Lzo1x.h"

#include <climits>

namespace {

class CLzoIn
{
public:
    CLzoIn(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    bool Byte(size_t* pValue)
    {
        if (m_nPos >= m_n)
            return false;
        *pValue = m_p[m_nPos++];
        return true;
    }

    bool Word(size_t* pValue)
    {
        if (m_n - m_nPos < 2)
            return false;
        *pValue = size_t(m_p[m_nPos]) | size_t(m_p[m_nPos + 1]) << 8;
        m_nPos += 2;
        return true;
    }

    // The length extension: zero bytes worth 255 each, then a non-zero byte.
    bool Extension(size_t* pValue)
    {
        size_t n = 0;
        while (m_nPos < m_n && m_p[m_nPos] == 0) {
            n += 255;
            ++m_nPos;
        }
        size_t nLast = 0;
        if (!Byte(&nLast))
            return false;
        *pValue = n + nLast;
        return true;
    }

    bool Take(size_t n, const uint8_t** pp)
    {
        if (m_n - m_nPos < n)
            return false;
        *pp = m_p + m_nPos;
        m_nPos += n;
        return true;
    }

    bool AtEnd() const { return m_nPos == m_n; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_nPos = 0;
};

class CLzoOut
{
public:
    CLzoOut(uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    bool Literals(CLzoIn& in, size_t n)
    {
        const uint8_t* pSrc = nullptr;
        if (m_n - m_nPos < n || !in.Take(n, &pSrc))
            return false;
        for (size_t i = 0; i < n; ++i)
            m_p[m_nPos + i] = pSrc[i];
        m_nPos += n;
        return true;
    }

    // Copies byte by byte: a match may overlap the bytes it writes.
    bool Match(size_t nDistance, size_t nLen)
    {
        if (nDistance == 0 || nDistance > m_nPos || m_n - m_nPos < nLen)
            return false;
        const uint8_t* pSrc = m_p + m_nPos - nDistance;
        uint8_t* pDst = m_p + m_nPos;
        for (size_t i = 0; i < nLen; ++i)
            pDst[i] = pSrc[i];
        m_nPos += nLen;
        return true;
    }

    size_t Size() const { return m_nPos; }

private:
    uint8_t* m_p;
    size_t m_n;
    size_t m_nPos = 0;
};

}  // namespace

long Lzo1xDecompress(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nOut)
{
    if (pIn == nullptr || nIn == 0 || (pOut == nullptr && nOut != 0) || nOut > size_t(LONG_MAX))
        return -1;
    CLzoIn in(pIn, nIn);
    CLzoOut out(pOut, nOut);
    size_t nState = 0;
    size_t t = 0;
    if (pIn[0] > 17) {
        in.Byte(&t);
        t -= 17;
        if (!out.Literals(in, t))
            return -1;
        nState = t < 4 ? t : 4;
    }
    for (;;) {
        if (!in.Byte(&t))
            return -1;
        size_t nDistance = 0;
        size_t nLen = 0;
        size_t nNext = 0;
        if (t < 16) {
            if (nState == 0) {
                if (t == 0) {
                    size_t nExt = 0;
                    if (!in.Extension(&nExt))
                        return -1;
                    t = 15 + nExt;
                }
                if (!out.Literals(in, t + 3))
                    return -1;
                nState = 4;
                continue;
            }
            size_t b = 0;
            if (!in.Byte(&b))
                return -1;
            nNext = t & 3;
            nDistance = 1 + (t >> 2) + (b << 2) + (nState == 4 ? 2048 : 0);
            nLen = nState == 4 ? 3 : 2;
        } else if (t >= 64) {
            size_t b = 0;
            if (!in.Byte(&b))
                return -1;
            nNext = t & 3;
            nDistance = 1 + ((t >> 2) & 7) + (b << 3);
            nLen = (t >> 5) + 1;
        } else {
            const bool bFar = t < 32;
            nLen = bFar ? (t & 7) + 2 : (t & 31) + 2;
            if (nLen == 2) {
                size_t nExt = 0;
                if (!in.Extension(&nExt))
                    return -1;
                nLen = (bFar ? 9 : 33) + nExt;
            }
            size_t w = 0;
            if (!in.Word(&w))
                return -1;
            nNext = w & 3;
            if (bFar) {
                nDistance = 16384 + ((t & 8) << 11) + (w >> 2);
                if (nDistance == 16384)
                    return in.AtEnd() ? long(out.Size()) : -1;
            } else {
                nDistance = 1 + (w >> 2);
            }
        }
        if (!out.Match(nDistance, nLen) || !out.Literals(in, nNext))
            return -1;
        nState = nNext;
    }
}
