// Tests of book sounds: PCM waves with and without a header, sound maps,
// named sounds, CD-ROM XA ADPCM decoding.
#include "reader/CEBSound.h"

#include <cstring>
#include <string>

#include "reader/CEBReader.h"
#include "support/Fixtures.h"

using namespace qxtest;
namespace fs = std::filesystem;

namespace {

// The bytes of a text, without its terminating 0.
std::vector<uint8_t> TextBytes(const char* sz)
{
    return std::vector<uint8_t>(sz, sz + std::strlen(sz));
}

constexpr size_t kPage = 2048;

uint32_t Get32(const std::vector<uint8_t>& b, size_t n)
{
    return uint32_t(b[n]) | (uint32_t(b[n + 1]) << 8) | (uint32_t(b[n + 2]) << 16) | (uint32_t(b[n + 3]) << 24);
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t n) { return uint16_t(b[n] | (b[n + 1] << 8)); }
int16_t Sample(const std::vector<uint8_t>& b, size_t i) { return int16_t(Get16(b, 44 + 2 * i)); }

struct DataFile
{
    CTempDir dir;
    CEBReader reader;
    explicit DataFile(const std::vector<uint8_t>& bytes, const char* szName = "SOUND")
    {
        const fs::path path = dir.Path() / szName;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_EQ(reader.OpenBook(path.u16string(), 1, 0), 1);
    }
};

std::vector<uint8_t> Numbered(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 7 + i / 2048);
    return v;
}

}  // namespace

TEST(CEBSound, PcmWithHeader)
{
    struct Case
    {
        const char* szName;
        int nChannels1, b8Bit, nRateCode;
        uint32_t nRate, nByteRate;
        uint16_t nAlign, nBits;
    };
    const Case kCases[] = {
        {"mono 16-bit 44100", 0, 0, 0, 44100, 88200, 2, 16},
        {"stereo 16-bit 22050", 1, 0, 1, 22050, 88200, 4, 16},
        {"mono 8-bit 11025", 0, 1, 2, 11025, 11025, 1, 8},
        {"unknown rate code", 0, 0, 3, 0, 0, 2, 16},
    };
    const std::vector<uint8_t> file = Numbered(12 * kPage);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        DataFile f(file);
        CEBSound sound(&f.reader.Cursor());
        // Page 10 offset 2047 to page 11 offset 0: two bytes.
        std::vector<uint8_t> w = sound.GetWave(10, 2047, 11, 0, 1, c.nChannels1, c.b8Bit, c.nRateCode);
        ASSERT_EQ(w.size(), 46u);
        EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
        EXPECT_EQ(Get32(w, 4), 2u + 36);
        EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(Get32(w, 16), 16u);
        EXPECT_EQ(Get16(w, 20), 1);
        EXPECT_EQ(Get16(w, 22), c.nChannels1 + 1);
        EXPECT_EQ(Get32(w, 24), c.nRate);
        EXPECT_EQ(Get32(w, 28), c.nByteRate);
        EXPECT_EQ(Get16(w, 32), c.nAlign);
        EXPECT_EQ(Get16(w, 34), c.nBits);
        EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
        EXPECT_EQ(Get32(w, 40), 2u);
        EXPECT_EQ(w[44], file[9 * kPage + 2047]);
        EXPECT_EQ(w[45], file[10 * kPage]);
    }
}

TEST(CEBSound, PcmWithoutHeaderAndBadRanges)
{
    const std::vector<uint8_t> file = Numbered(4 * kPage);
    DataFile f(file);
    CEBSound sound(&f.reader.Cursor());
    std::vector<uint8_t> w = sound.GetWave(2, 10, 2, 19, 0, 0, 0, 0);
    ASSERT_EQ(w.size(), 12u + 10);
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    EXPECT_EQ(Get32(w, 4), 14u);
    EXPECT_EQ(std::memcmp(w.data() + 8, "WAVE", 4), 0);
    EXPECT_EQ(std::memcmp(w.data() + 12, file.data() + kPage + 10, 10), 0);
    EXPECT_TRUE(sound.GetWave(2, 10, 2, 9, 1, 0, 0, 0).empty());       // end before start
    EXPECT_TRUE(sound.GetWave(4, 0, 5, 10, 1, 0, 0, 0).empty());       // past the end of the file
    EXPECT_TRUE(sound.GetWave(1, 0, 900000, 0, 1, 0, 0, 0).empty());   // longer than any sound
    EXPECT_TRUE(sound.GetWave(0, 0, 1, 0, 1, 0, 0, 0).empty());
}

TEST(CEBSound, SoundMapFilesAndNames)
{
    CTempDir book;
    const fs::path sounds = book.Path() / "sounds";
    ASSERT_TRUE(WriteFileBytes(sounds / "WAVEFILE.MAP",
                               TextBytes("ABCD0001\t42\r\n"
                                                               "ZERO0001\t0\n"
                                                               "1A2B:400\t7\n"
                                                               "10:0\t8\n"
                                                               "../evil1\t43\n"
                                                               "SHORT\t44\n"
                                                               "lonely\n")));
    std::vector<uint8_t> mapped = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ASSERT_TRUE(WriteFileBytes(sounds / "abcd0001", mapped));   // named in any case
    ASSERT_TRUE(WriteFileBytes(book.Path() / "evil1", {'X'}));
    const fs::path index = book.Path() / "BOOK.IDX";
    ASSERT_TRUE(WriteFileBytes(index, {0}));

    DataFile f(Numbered(50 * kPage));
    CEBSound sound(&f.reader.Cursor());
    ASSERT_EQ(sound.LoadSoundMap(index), 1);
    ASSERT_EQ(sound.HaveSoundMap(), 1);
    EXPECT_EQ(sound.SoundMap().GetCount(), 3);
    EXPECT_EQ(sound.SoundMap().GetRenamedCount(), 1);
    // A sound starting on page 42 plays the mapped file, cut to the image size.
    std::vector<uint8_t> w = sound.GetWave(42, 0, 42, 1, 0, 0, 0, 0);
    EXPECT_TRUE(w == std::vector<uint8_t>(mapped.begin(), mapped.begin() + 14));
    w = sound.GetWave(42, 0, 42, 99, 1, 0, 0, 0);
    EXPECT_TRUE(w == mapped);
    // A name that climbs out of the map's folder is read as a plain name in it.
    w = sound.GetWave(43, 0, 43, 1, 0, 0, 0, 0);
    ASSERT_EQ(w.size(), 14u);
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    EXPECT_NE(w[12], 'X');
    // Position records by their "%08X" names.
    uint32_t pos = 1, len = 1;
    EXPECT_EQ(sound.FindSoundByName("00000007", &pos, &len), 1);
    EXPECT_EQ(pos, 0x1A2Bu);
    EXPECT_EQ(len, 0x400u);
    EXPECT_EQ(sound.FindSoundByName("00000008", &pos, &len), 0);
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(len, 0u);

    CEBSound none(&f.reader.Cursor());
    EXPECT_EQ(none.LoadSoundMap(book.Path() / "sub" / "OTHER.IDX"), 1);
    EXPECT_EQ(none.HaveSoundMap(), 0);
}

// One sound group: unit 0 (shift 12, filter 0) all nibbles 1; unit 1
// (filter 1) all 0, so it decays from the last sample; unit 2 (shift 0)
// nibble -8; unit 3 (shift 12, filter 1) nibble 7 clamps.
TEST(CEBSound, XaGroupDecoding)
{
    uint8_t group[128] = {};
    group[4] = 0x00;
    group[5] = 0x10;
    group[6] = 0x0C;
    group[7] = 0x10;
    for (int k = 0; k < 28; ++k) {
        group[16 + 4 * k + 0] = 0x01;   // unit 0 low, unit 1 high = 0
        group[16 + 4 * k + 1] = 0x78;   // unit 2 low = 8 (-8), unit 3 high = 7
    }
    std::vector<uint8_t> out(44 + 448);
    int s1 = 0, s2 = 0;
    CEBSound::DecodeXaGroup(group, out.data() + 44, s1, s2);
    EXPECT_EQ(Sample(out, 0), 4096);
    EXPECT_EQ(Sample(out, 27), 4096);
    EXPECT_EQ(Sample(out, 28), 3840);   // 4096 * 240 / 256
    EXPECT_EQ(Sample(out, 29), 3600);
    EXPECT_EQ(Sample(out, 56), -8);
    EXPECT_EQ(Sample(out, 84), 28672 - 8 * 240 / 256);
    EXPECT_EQ(Sample(out, 85), 32767);   // clamped
    // Parameters outside the format decode without fault.
    std::memset(group + 4, 0xFF, 8);
    CEBSound::DecodeXaGroup(group, out.data() + 44, s1, s2);
}

TEST(CEBSound, XaFramesToWave)
{
    const size_t nEnd = size_t(1016) * 2352 + 68 + 18 * 128;
    std::vector<uint8_t> file((nEnd + kPage - 1) / kPage * kPage, 0);
    // Frame 1000: every group's unit 0 of nibble 1 (shift 12); frame 1016 the same with 2.
    for (int nFrame : {1000, 1016}) {
        for (int g = 0; g < 18; ++g) {
            const size_t base = size_t(nFrame) * 2352 + 68 + size_t(g) * 128;
            for (int k = 0; k < 28; ++k)
                file[base + 16 + 4 * size_t(k)] = nFrame == 1000 ? 0x01 : 0x02;
        }
    }
    DataFile f(file);
    CEBSound sound(&f.reader.Cursor());
    std::vector<uint8_t> w = sound.GetXaWave(1000, 1031);
    ASSERT_EQ(w.size(), 44u + 16128);
    EXPECT_EQ(Get32(w, 40), 16128u);
    EXPECT_EQ(Get32(w, 4), 16128u + 36);
    EXPECT_EQ(Get16(w, 22), 1);
    EXPECT_EQ(Get32(w, 24), 18900u);
    EXPECT_EQ(Get32(w, 28), 37800u);
    EXPECT_EQ(Get16(w, 32), 2);
    EXPECT_EQ(Get16(w, 34), 16);
    EXPECT_EQ(Sample(w, 0), 4096);
    EXPECT_EQ(Sample(w, 4032 + 17 * 224), 8192);   // second sector, last group
    EXPECT_EQ(Sample(w, 28), 0);                    // unit 1: filter 0, nibble 0

    sound.SetSampleRate(37800);
    w = sound.GetXaWave(1000, 1000);
    ASSERT_EQ(w.size(), 44u + 8064);
    EXPECT_EQ(Get32(w, 24), 37800u);
    // Frames past the end of the file stay silent.
    w = sound.GetXaWave(1016, 1032);
    ASSERT_EQ(w.size(), 44u + 16128);
    EXPECT_EQ(Sample(w, 0), 8192);
    EXPECT_EQ(Sample(w, 4032), 0);
    EXPECT_TRUE(sound.GetXaWave(5, 4).empty());
    EXPECT_TRUE(sound.GetXaWave(0, 0xFFFFFFFFu).empty());
}
