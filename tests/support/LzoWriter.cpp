// LzoWriter.cpp -- the writer side of the stream read by formats/Lzo1x.cpp.
// Instructions written:
//   first run       17+L (L <= 238), or the run form below
//   literal run     L-3 (L 4-18), or 00 + extension of L-18
//   near match      20 | (len-2) (len 3-33), or 20 + extension of len-33;
//                   then LE16 (dist-1)<<2 | next (dist 1-16384)
//   far match       10 | bit 8 of dd | (len-2) (len 3-9), or that + extension
//                   of len-9; then LE16 (dd & 3FFF)<<2 | next, dd = dist-16384
//   end marker      11 00 00
// "next" is the number (1-3) of literals that follow a match when the run is
// that short; longer runs get their own instruction.
#include "support/LzoWriter.h"

#include <cstring>

namespace qxtest {

namespace {

constexpr size_t kMaxDistance = 49151;
constexpr size_t kMaxLen = 4096;

void PutExtension(std::vector<uint8_t>& out, size_t v)
{
    while (v > 255) {
        out.push_back(0);
        v -= 255;
    }
    out.push_back(uint8_t(v));
}

class CWriter
{
public:
    explicit CWriter(const std::vector<uint8_t>& data) : m_data(data) {}

    // The literals from nFrom to nTo, before a match or the end marker.
    void Literals(size_t nFrom, size_t nTo)
    {
        const size_t n = nTo - nFrom;
        if (n == 0)
            return;
        if (m_out.empty() && n <= 238) {
            m_out.push_back(uint8_t(17 + n));
        } else if (n <= 3) {
            m_out[m_nNextAt] |= uint8_t(n);
        } else if (n <= 18) {
            m_out.push_back(uint8_t(n - 3));
        } else {
            m_out.push_back(0);
            PutExtension(m_out, n - 18);
        }
        m_out.insert(m_out.end(), m_data.begin() + long(nFrom), m_data.begin() + long(nTo));
    }

    void Match(size_t nDistance, size_t nLen)
    {
        size_t nWord = 0;
        if (nDistance <= 16384) {
            if (nLen <= 33) {
                m_out.push_back(uint8_t(32 | (nLen - 2)));
            } else {
                m_out.push_back(32);
                PutExtension(m_out, nLen - 33);
            }
            nWord = (nDistance - 1) << 2;
        } else {
            const size_t dd = nDistance - 16384;
            const uint8_t nHigh = uint8_t((dd >> 11) & 8);
            if (nLen <= 9) {
                m_out.push_back(uint8_t(16 | nHigh | (nLen - 2)));
            } else {
                m_out.push_back(uint8_t(16 | nHigh));
                PutExtension(m_out, nLen - 9);
            }
            nWord = (dd & 0x3FFF) << 2;
        }
        m_nNextAt = m_out.size();
        m_out.push_back(uint8_t(nWord));
        m_out.push_back(uint8_t(nWord >> 8));
    }

    std::vector<uint8_t> Finish()
    {
        m_out.push_back(0x11);
        m_out.push_back(0);
        m_out.push_back(0);
        return std::move(m_out);
    }

private:
    const std::vector<uint8_t>& m_data;
    std::vector<uint8_t> m_out;
    size_t m_nNextAt = 0;
};

uint32_t Hash4(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> 18;
}

}  // namespace

std::vector<uint8_t> LzoCompress(const std::vector<uint8_t>& data)
{
    CWriter w(data);
    std::vector<size_t> table(size_t(1) << 14, SIZE_MAX);
    size_t nLit = 0;
    size_t i = 0;
    while (i + 4 <= data.size()) {
        const uint32_t h = Hash4(&data[i]);
        const size_t j = table[h];
        table[h] = i;
        if (j == SIZE_MAX || i - j > kMaxDistance || std::memcmp(&data[i], &data[j], 4) != 0 || i == 0) {
            ++i;
            continue;
        }
        size_t nLen = 4;
        while (i + nLen < data.size() && nLen < kMaxLen && data[j + nLen] == data[i + nLen])
            ++nLen;
        w.Literals(nLit, i);
        w.Match(i - j, nLen);
        i += nLen;
        nLit = i;
    }
    w.Literals(nLit, data.size());
    return w.Finish();
}

}  // namespace qxtest
