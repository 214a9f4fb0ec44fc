// CEBMedia.cpp -- pictures and colour samples.
//
// Colour picture at an address, by its first 8 bytes:
//   "data" len32     a data block: len bytes follow (the builder names the
//                    file by what they hold). len is little-endian; a value
//                    above 0xFFFFFF is read big-endian instead.
//   FF D8 ...        a JPEG stream, copied marker by marker: bytes up to each
//                    FF are copied, then the marker byte; D8 and 00 stand
//                    alone, D9 ends the stream, any other marker before the
//                    first DA has a big-endian length L (L >= 2) and L - 2
//                    segment bytes; after DA everything up to FF D9 is copied.
//                    A stream of 0x100000 bytes or more is refused.
// Colour sample page (area 0xE0, sample k on page first + k - 1):
//   0   20  code in EBCDIC, ended by a 0 byte
//   20  ..  text in JIS X 0208
#include "reader/CEBMedia.h"

#include <cstring>

#include "reader/CAreaList.h"
#include "reader/CBlockCursor.h"
#include "reader/MonoBmp.h"
#include "text/jclib.h"

namespace {

constexpr int kPage = CBlockCursor::kBlockSize;
constexpr size_t kPictureHead = 8;

// Bytes of the book from an address, one at a time, page by page; a page
// that cannot be read stops the stream.
class CByteStream
{
public:
    CByteStream(CBlockCursor& cursor, uint32_t nPage, int nOffset) : m_cursor(cursor), m_nPage(nPage), m_nPos(nOffset)
    {
        m_bOk = nOffset >= 0 && nOffset < kPage && m_cursor.SetPage(nPage);
    }
    virtual ~CByteStream() = default;
    bool Next(uint8_t& b)
    {
        if (!m_bOk)
            return false;
        if (m_nPos >= kPage) {
            if (m_nPage == UINT32_MAX || !m_cursor.SetPage(++m_nPage)) {
                m_bOk = false;
                return false;
            }
            m_nPos = 0;
        }
        b = m_cursor.GetBlock()[m_nPos++];
        return true;
    }

private:
    CBlockCursor& m_cursor;
    uint32_t m_nPage;
    int m_nPos;
    bool m_bOk;
};

// The JPEG stream from the stream's position, or empty.
std::vector<uint8_t> CopyJpeg(CByteStream& in)
{
    std::vector<uint8_t> out;
    out.reserve(32768);
    bool bScan = false;
    uint8_t b = 0;
    auto take = [&](uint8_t& v) {
        if (!in.Next(v))
            return false;
        out.push_back(v);
        return out.size() < CEBMedia::kMaxJpeg;
    };
    for (;;) {
        do {
            if (!take(b))
                return {};
        } while (b != 0xFF);
        uint8_t marker;
        if (!take(marker))
            return {};
        if (marker == 0xD9)
            return out;
        if (bScan || marker == 0x00 || marker == 0xD8 || marker == 0xFF)
            continue;
        if (marker == 0xDA) {
            bScan = true;
            continue;
        }
        uint8_t hi, lo;
        if (!take(hi) || !take(lo))
            return {};
        const int nLength = (hi << 8) | lo;
        if (nLength < 2)
            return {};
        for (int i = 0; i < nLength - 2; ++i)
            if (!take(b))
                return {};
    }
}

}  // namespace

CEBMedia::CEBMedia(CBlockCursor* pCursor) : m_pCursor(pCursor) {}
CEBMedia::~CEBMedia() = default;

int CEBMedia::ReadRaw(CBlockCursor& cursor, void* pBuffer, size_t nLength, uint32_t nPage, int nOffset)
{
    if ((!pBuffer && nLength > 0) || nOffset < 0 || nOffset >= kPage)
        return 0;
    uint8_t* p = static_cast<uint8_t*>(pBuffer);
    while (nLength > 0) {
        if (nPage == 0 || !cursor.SetPage(nPage))
            return 0;
        const size_t n = std::min(nLength, size_t(kPage - nOffset));
        std::memcpy(p, cursor.GetBlock() + nOffset, n);
        p += n;
        nLength -= n;
        nOffset = 0;
        if (nLength > 0 && nPage == UINT32_MAX)
            return 0;
        ++nPage;
    }
    return 1;
}

int CEBMedia::ReadRaw(void* pBuffer, size_t nLength, uint32_t nPage, int nOffset)
{
    return m_pCursor ? ReadRaw(*m_pCursor, pBuffer, nLength, nPage, nOffset) : 0;
}

std::vector<uint8_t> CEBMedia::GetMonoPicture(uint32_t nPage, int nOffset, int nWidth, int nHeight)
{
    if (nWidth < 1 || nHeight < 1 || nWidth > kMaxPictureSide || nHeight > kMaxPictureSide)
        return {};
    std::vector<uint8_t> bits(size_t(MonoBmp::SourceRowBytes(nWidth)) * size_t(nHeight));
    if (!ReadRaw(bits.data(), bits.size(), nPage, nOffset))
        return {};
    return MakeMonoBmp(nWidth, nHeight, bits.data());
}

std::vector<uint8_t> CEBMedia::GetColorPicture(uint32_t nPage, int nOffset)
{
    uint8_t head[kPictureHead];
    if (!m_pCursor || !ReadRaw(head, sizeof head, nPage, nOffset))
        return {};
    if (std::memcmp(head, "data", 4) == 0) {
        uint32_t nLength = uint32_t(head[4]) | (uint32_t(head[5]) << 8) | (uint32_t(head[6]) << 16) |
                           (uint32_t(head[7]) << 24);
        if (nLength > kMaxDataLength)
            nLength = (uint32_t(head[4]) << 24) | (uint32_t(head[5]) << 16) | (uint32_t(head[6]) << 8) | head[7];
        if (nLength == 0 || nLength > kMaxDataLength)
            return {};
        const uint64_t nStart = uint64_t(nPage - 1) * kPage + uint64_t(nOffset) + kPictureHead;
        std::vector<uint8_t> out(nLength);
        if (nStart / kPage + 1 > UINT32_MAX ||
            !ReadRaw(out.data(), out.size(), uint32_t(nStart / kPage + 1), int(nStart % kPage)))
            return {};
        return out;
    }
    if (head[0] == 0xFF && head[1] == 0xD8) {
        CByteStream in(*m_pCursor, nPage, nOffset);
        return CopyJpeg(in);
    }
    return {};
}

char CEBMedia::EbcdicToAscii(uint8_t b)
{
    if (b >= 0xF0 && b <= 0xF9)
        return char('0' + (b - 0xF0));
    if (b >= 0xC1 && b <= 0xC9)
        return char('A' + (b - 0xC1));
    if (b >= 0xD1 && b <= 0xD9)
        return char('J' + (b - 0xD1));
    if (b >= 0xE2 && b <= 0xE9)
        return char('S' + (b - 0xE2));
    if (b >= 0x81 && b <= 0x89)
        return char('a' + (b - 0x81));
    if (b >= 0x91 && b <= 0x99)
        return char('j' + (b - 0x91));
    if (b >= 0xA2 && b <= 0xA9)
        return char('s' + (b - 0xA2));
    static const struct { uint8_t e; char a; } kSigns[] = {
        {0x40, ' '}, {0x4B, '.'}, {0x4C, '<'}, {0x4D, '('}, {0x4E, '+'}, {0x50, '&'}, {0x5B, '$'},
        {0x5C, '*'}, {0x5D, ')'}, {0x5E, ';'}, {0x60, '-'}, {0x61, '/'}, {0x6B, ','}, {0x6C, '%'},
        {0x6D, '_'}, {0x6E, '>'}, {0x6F, '?'}, {0x79, '`'}, {0x7A, ':'}, {0x7B, '#'}, {0x7C, '@'},
        {0x7D, '\''}, {0x7E, '='}, {0x7F, '"'}, {0xA1, '~'}, {0xC0, '{'}, {0xD0, '}'}, {0xE0, '\\'},
    };
    for (const auto& s : kSigns)
        if (s.e == b)
            return s.a;
    return '.';
}

int CEBMedia::GetColorSample(const AREA_INFO* pArea, int nNumber, char* pCode, size_t nCodeCap, char* pText,
                             size_t nTextLength)
{
    if (!pArea || !m_pCursor || !pCode || nCodeCap == 0 || nNumber < 1 || uint32_t(nNumber) > pArea->pageCount ||
        (!pText && nTextLength > 0))
        return 0;
    std::vector<uint8_t> page(kSampleCodeSize + nTextLength);
    if (!ReadRaw(page.data(), page.size(), pArea->firstPage + uint32_t(nNumber - 1), 0))
        return 0;
    size_t n = 0;
    for (; n < size_t(kSampleCodeSize) && n + 1 < nCodeCap && page[n] != 0; ++n)
        pCode[n] = EbcdicToAscii(page[n]);
    pCode[n] = 0;
    if (!pText)
        return 1;
    size_t nOut = 0;
    for (size_t i = kSampleCodeSize; i + 1 < page.size() && page[i] != 0; i += 2) {
        const uint16_t sjis = jclib::JisToSjis(uint16_t((page[i] << 8) | page[i + 1]));
        pText[nOut++] = char(sjis >> 8);
        pText[nOut++] = char(sjis & 0xFF);
    }
    pText[nOut] = 0;
    return 1;
}
