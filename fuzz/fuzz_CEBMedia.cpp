// fuzz_CEBMedia.cpp -- the book's media readers over arbitrary bytes: the
// input is a book data file (like DATA/HONMONG or SOUND) read for colour
// pictures (data blocks and JPEG streams), monochrome pictures and CD-ROM
// XA sound, and is also parsed as a sound map (WaveFile.map).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTempFile.h"
#include "reader/CEBMedia.h"
#include "reader/CEBReader.h"
#include "reader/CEBSound.h"
#include "reader/CSoundMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSoundMap map;
    map.ParseText(reinterpret_cast<const char*>(data), size);

    const std::filesystem::path path = qxfuzz::TempFolder("fuzz_CEBMedia") / "HONMONG";
    if (!qxfuzz::WriteFile(path, data, size))
        return 0;
    CEBReader reader;
    if (reader.OpenBook(path.u16string(), 1, 0) <= 0)
        return 0;
    CEBMedia media(&reader.Cursor());
    // Pictures at the start of the file and at an offset the input names.
    const int nOffset = size >= 2 ? ((data[0] << 8) | data[1]) % 2048 : 0;
    for (int off : {0, nOffset}) {
        std::vector<uint8_t> pic = media.GetColorPicture(1, off);
        if (pic.size() > CEBMedia::kMaxDataLength)
            __builtin_trap();
    }
    media.GetMonoPicture(1, nOffset, size > 2 ? data[2] : 8, size > 3 ? data[3] : 8);
    // Sound: the first frames of the file as raw CD sectors.
    CEBSound sound(&reader.Cursor());
    const std::vector<uint8_t> xa = sound.GetXaWave(0, 16);
    if (xa.size() != 44u + 2 * CEBSound::kXaSectorSamples)
        __builtin_trap();
    sound.GetWave(1, nOffset, 1 + uint32_t(size / 2048), 0, size & 1, 0, 0, 0);
    return 0;
}
