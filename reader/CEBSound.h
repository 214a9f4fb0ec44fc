// CEBSound.h -- sounds of an open book as WAVE file images: PCM data of an
// EPWING book (with or without its own header, or a file named by the
// book's sound map), CD-ROM XA ADPCM sectors of an EB-family book decoded
// to 16-bit PCM, and the positions of named sounds.
// Owns the sound map. Borrows the reader's block cursor, which it moves;
// the reader keeps it alive while this object lives. Nothing is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "reader/CSoundMap.h"

class CBlockCursor;

class CEBSound
{
public:
    static constexpr int kWaveHeaderSize = 44;
    static constexpr int kDefaultXaRate = 18900;
    static constexpr uint64_t kMaxWaveData = 64ull << 20;   // bytes of sound in one image
    static constexpr int kXaSectorSize = 2352;
    static constexpr int kXaSoundOffset = 68;    // first sound group in a sector
    static constexpr int kXaGroups = 18;
    static constexpr int kXaGroupSize = 128;
    static constexpr int kXaFrameStep = 16;      // every 16th sector is the sound's
    static constexpr int kXaSectorSamples = 8064;   // PCM bytes of one sector

    explicit CEBSound(CBlockCursor* pCursor);
    virtual ~CEBSound();

    // The sound from (start page, offset) to (end page, offset), both ends
    // included. With bHeader a 44-byte PCM header is put in front (nChannels1
    // = channels - 1, b8Bit for 8-bit samples, nRateCode 0 44100, 1 22050,
    // 2 11025 Hz, other 0); without it the book's own chunks follow "RIFF",
    // size and "WAVE". When the sound map has a record for the start page
    // whose file exists, that file's bytes are returned instead (at most the
    // size the image would have). Empty when the range is empty or longer
    // than kMaxWaveData, or the read fails.
    std::vector<uint8_t> GetWave(uint32_t nStartPage, int nStartOffset, uint32_t nEndPage, int nEndOffset,
                                 int bHeader, int nChannels1, int b8Bit, int nRateCode);
    // Frames nFirst to nLast (every 16th raw CD sector from nFirst) decoded
    // from CD-ROM XA ADPCM as a mono 16-bit WAVE image at the sample rate.
    // A sector that cannot be read is left silent from there. Empty when
    // nLast < nFirst or the image would pass kMaxWaveData.
    std::vector<uint8_t> GetXaWave(uint32_t nFirst, uint32_t nLast);
    // Samples per second written by GetXaWave (18900 at first).
    void SetSampleRate(int nRate) { m_nSampleRate = nRate; }
    int GetSampleRate() const { return m_nSampleRate; }

    // Position and length of the named sound in the book's sound data file;
    // 1, or 0 with both 0 when the map has no such name.
    int FindSoundByName(const char* szName, uint32_t* pnPosition, uint32_t* pnLength) const;
    // Reads the sound map beside the index file. Returns 1.
    int LoadSoundMap(const std::filesystem::path& indexPath) { return m_map.Load(indexPath); }
    void ClearSoundMap() { m_map.Clear(); }
    int HaveSoundMap() const { return m_map.GetCount() > 0 ? 1 : 0; }
    const CSoundMap& SoundMap() const { return m_map; }

    // Decodes one 128-byte sound group (8 units of 28 samples) into 224
    // little-endian 16-bit samples (448 bytes at pOut); s1 and s2 are the
    // last two samples, carried from group to group.
    static void DecodeXaGroup(const uint8_t* pGroup, uint8_t* pOut, int& s1, int& s2);

private:
    std::vector<uint8_t> ReadMappedFile(uint32_t nStartPage, uint64_t nMax) const;

    CBlockCursor* m_pCursor;   // borrowed: owned by the reader
    CSoundMap m_map;
    int m_nSampleRate = kDefaultXaRate;
};
