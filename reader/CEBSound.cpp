// CEBSound.cpp -- WAVE images of book sounds.
//
// WAVE header written in front of PCM data (little-endian):
//    0  4  "RIFF"          4  4  n + 36
//    8  4  "WAVE"         12  4  "fmt "
//   16  4  16             20  2  1 (PCM)
//   22  2  channels       24  4  sample rate
//   28  4  bytes a second 32  2  bytes a sample frame
//   34  2  bits a sample  36  4  "data"
//   40  4  n, then n bytes of samples
// Without the header: "RIFF", n + 4, "WAVE", then the book's own n bytes.
//
// CD-ROM XA ADPCM (EB-family SOUND files hold raw 2352-byte CD sectors):
// the sound groups of frame f start at byte f * 2352 + 68: 18 groups of 128
// bytes. In a group, byte 4 + u is the parameter of sound unit u (0-7):
// shift = 12 - (p & 15), filter = p >> 4; the 28 nibbles of unit u are in
// bytes 16 + 4k + u / 2 (k = 0-27), the low nibble for an even unit, the high
// one for an odd unit. A sample is the signed nibble shifted left by shift,
// plus (s1 * K0 + s2 * K1) / 256 for the filter's K0 = 0, 240, 460, 392 and
// K1 = 0, 0, -208, -220, clamped to 16 bits. Parameters outside the format
// (shift above 12, filter above 3) are taken as shift 0 and filter 0, so
// that damaged data decodes to noise and never shifts by a negative count or
// reads past the filter table.
#include "reader/CEBSound.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "reader/CBlockCursor.h"
#include "reader/CEBMedia.h"
#include "storage/FileFind.h"

namespace {

constexpr int kPage = CBlockCursor::kBlockSize;
constexpr size_t kXaGroupPcm = 8 * 28 * 2;   // PCM bytes of one group
constexpr int kK0[4] = {0, 240, 460, 392};
constexpr int kK1[4] = {0, 0, -208, -220};

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void PutPcmHeader(uint8_t* p, uint32_t nData, int nChannels, uint32_t nRate, int nBits)
{
    std::memcpy(p, "RIFF", 4);
    Put32(p + 4, nData + 36);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    Put32(p + 16, 16);
    Put16(p + 20, 1);
    Put16(p + 22, uint32_t(nChannels));
    Put32(p + 24, nRate);
    Put32(p + 28, nRate * uint32_t(nChannels) * (nBits == 16 ? 2 : 1));
    Put16(p + 32, uint32_t(nBits * nChannels / 8));
    Put16(p + 34, uint32_t(nBits));
    std::memcpy(p + 36, "data", 4);
    Put32(p + 40, nData);
}

uint32_t RateOfCode(int nCode)
{
    switch (nCode) {
    case 0: return 44100;
    case 1: return 22050;
    case 2: return 11025;
    default: return 0;
    }
}

}  // namespace

CEBSound::CEBSound(CBlockCursor* pCursor) : m_pCursor(pCursor) {}
CEBSound::~CEBSound() = default;

std::vector<uint8_t> CEBSound::ReadMappedFile(uint32_t nStartPage, uint64_t nMax) const
{
    const SOUND_MAP_REC* pRec = m_map.FindByPage(nStartPage);
    if (!pRec || m_map.GetFolder().empty() || pRec->name.empty())
        return {};
    // Book files are named in any case; the name is already kept to the safe alphabet.
    const std::filesystem::path file = FindFileNoCase(m_map.GetFolder(), pRec->name);
    if (file.empty())
        return {};
    std::error_code ec;
    const uintmax_t nSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in)
        return {};
    std::vector<uint8_t> out(size_t(std::min<uint64_t>(nSize, nMax)));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    out.resize(size_t(in.gcount()));
    return out;
}

std::vector<uint8_t> CEBSound::GetWave(uint32_t nStartPage, int nStartOffset, uint32_t nEndPage, int nEndOffset,
                                       int bHeader, int nChannels1, int b8Bit, int nRateCode)
{
    if (nStartPage == 0 || nStartOffset < 0 || nStartOffset >= kPage || nEndOffset < 0 || nEndOffset >= kPage)
        return {};
    const int64_t nFrom = int64_t(nStartPage) * kPage + nStartOffset;
    const int64_t nTo = int64_t(nEndPage) * kPage + nEndOffset;
    if (nTo < nFrom || uint64_t(nTo - nFrom + 1) > kMaxWaveData)
        return {};
    const uint32_t n = uint32_t(nTo - nFrom + 1);
    const uint32_t nHead = bHeader ? kWaveHeaderSize : 12;
    std::vector<uint8_t> mapped = ReadMappedFile(nStartPage, uint64_t(n) + nHead);
    if (!mapped.empty())
        return mapped;
    if (!m_pCursor)
        return {};
    std::vector<uint8_t> out(nHead + size_t(n));
    if (bHeader) {
        const int nChannels = nChannels1 + 1;
        if (nChannels < 1 || nChannels > 0xFFFF)
            return {};
        PutPcmHeader(out.data(), n, nChannels, RateOfCode(nRateCode), b8Bit ? 8 : 16);
    } else {
        std::memcpy(out.data(), "RIFF", 4);
        Put32(out.data() + 4, n + 4);
        std::memcpy(out.data() + 8, "WAVE", 4);
    }
    if (!CEBMedia::ReadRaw(*m_pCursor, out.data() + nHead, n, nStartPage, nStartOffset))
        return {};
    return out;
}

void CEBSound::DecodeXaGroup(const uint8_t* pGroup, uint8_t* pOut, int& s1, int& s2)
{
    for (int u = 0; u < 8; ++u) {
        const uint8_t p = pGroup[4 + u];
        int nShift = 12 - (p & 15);
        int nFilter = p >> 4;
        if (nShift < 0)
            nShift = 0;
        if (nFilter > 3)
            nFilter = 0;
        for (int k = 0; k < 28; ++k) {
            const uint8_t b = pGroup[16 + 4 * k + u / 2];
            const int nNibble = (u % 2 == 0) ? (b & 0x0F) : (b >> 4);
            const int nSigned = nNibble >= 8 ? nNibble - 16 : nNibble;
            int s = nSigned * (1 << nShift) + (s1 * kK0[nFilter] + s2 * kK1[nFilter]) / 256;
            s = std::clamp(s, -32768, 32767);
            Put16(pOut, uint32_t(uint16_t(int16_t(s))));
            pOut += 2;
            s2 = s1;
            s1 = s;
        }
    }
}

std::vector<uint8_t> CEBSound::GetXaWave(uint32_t nFirst, uint32_t nLast)
{
    if (nLast < nFirst || !m_pCursor)
        return {};
    const uint64_t nSectors = (uint64_t(nLast) - nFirst) / kXaFrameStep + 1;
    if (nSectors * kXaSectorSamples > kMaxWaveData)
        return {};
    const uint32_t nData = uint32_t(nSectors * kXaSectorSamples);
    std::vector<uint8_t> out(kWaveHeaderSize + size_t(nData), 0);
    PutPcmHeader(out.data(), nData, 1, uint32_t(m_nSampleRate), 16);
    int s1 = 0, s2 = 0;
    uint8_t* pOut = out.data() + kWaveHeaderSize;
    for (uint64_t f = nFirst; f <= nLast; f += kXaFrameStep) {
        uint64_t nByte = f * kXaSectorSize + kXaSoundOffset;
        for (int g = 0; g < kXaGroups; ++g, nByte += kXaGroupSize) {
            uint8_t group[kXaGroupSize];
            if (nByte / kPage + 1 > UINT32_MAX ||
                !CEBMedia::ReadRaw(*m_pCursor, group, sizeof group, uint32_t(nByte / kPage + 1), int(nByte % kPage)))
                break;
            DecodeXaGroup(group, pOut + size_t(g) * kXaGroupPcm, s1, s2);
        }
        pOut += kXaSectorSamples;
    }
    return out;
}

int CEBSound::FindSoundByName(const char* szName, uint32_t* pnPosition, uint32_t* pnLength) const
{
    return m_map.FindByName(szName ? szName : "", pnPosition, pnLength);
}
