// MediaBytes.cpp -- picture kinds and MPEG audio in RIFF.
//
// RIFF: "RIFF", u32 LE size, a four-byte form ("WAVE"), then chunks of a
// four-byte id, a u32 LE length and that many bytes (no pad byte is
// assumed: the books' own writers do not pad).
#include "html/MediaBytes.h"

#include <cstring>

namespace {

constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool IsMpegStart(const uint8_t* p, size_t n)
{
    if (n >= 3 && std::memcmp(p, "ID3", 3) == 0)
        return true;
    return n >= 2 && p[0] == 0xFF && (p[1] == 0xF3 || p[1] == 0xE3);
}

}  // namespace

const char* PictureExtension(const uint8_t* pData, size_t n, int bAllowGif)
{
    if (pData && n >= 4 && pData[0] == 0x89 && std::memcmp(pData + 1, "PNG", 3) == 0)
        return "png";
    if (pData && n >= 2 && pData[0] == 'B' && pData[1] == 'M')
        return "bmp";
    if (bAllowGif && pData && n >= 3 && std::memcmp(pData, "GIF", 3) == 0)
        return "gif";
    return "jpg";
}

int FindMpegInRiff(const uint8_t* pData, size_t n, size_t* pnOffset, size_t* pnLength)
{
    if (!pData || !pnOffset || !pnLength || n < 4 || std::memcmp(pData, "RIFF", 4) != 0)
        return 0;
    if (n >= kRiffHeader + 2 && pData[kRiffHeader] == 0xFF && pData[kRiffHeader + 1] == 0xF3) {
        *pnOffset = kRiffHeader;
        *pnLength = n - kRiffHeader;
        return 1;
    }
    size_t pos = kRiffHeader;
    while (pos <= n && n - pos >= kChunkHeader) {
        const uint8_t* p = pData + pos;
        const size_t nLength = Get32(p + 4);
        const size_t nContent = pos + kChunkHeader;
        const size_t nLeft = n - nContent;
        if (std::memcmp(p, "fmt ", 4) == 0 || std::memcmp(p, "fact", 4) == 0) {
            if (nLength > nLeft)
                return 0;
            pos = nContent + nLength;
        } else if (std::memcmp(p, "data", 4) == 0) {
            if (IsMpegStart(pData + nContent, nLeft)) {
                *pnOffset = nContent;
                *pnLength = nLength < nLeft ? nLength : nLeft;
                return 1;
            }
            if (nLength > nLeft)
                return 0;
            pos = nContent + nLength;
        } else {
            return 0;
        }
    }
    return 0;
}
