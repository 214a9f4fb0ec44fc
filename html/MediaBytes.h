// MediaBytes.h -- what media data holds, told by its bytes: the file
// extension of a book picture, and the MPEG audio payload of a RIFF wave.
#pragma once
#include <cstddef>
#include <cstdint>

// "png" for 0x89 'P' 'N' 'G', "bmp" for "BM", "gif" for "GIF" (only when
// bAllowGif), else "jpg".
const char* PictureExtension(const uint8_t* pData, size_t n, int bAllowGif);

// The MPEG audio inside a RIFF file: 1 with *pnOffset and *pnLength set, or
// 0. MPEG frames right after the RIFF header (bytes 12-13 FF F3) are the
// payload to the end. Otherwise the chunks from byte 12 are walked: "fmt "
// and "fact" are skipped, a "data" chunk whose content starts with "ID3",
// FF F3 or FF E3 is the payload (its declared length, cut to the bytes
// there are), any other "data" chunk is skipped when it fits; any other
// chunk, or running out, gives 0.
int FindMpegInRiff(const uint8_t* pData, size_t n, size_t* pnOffset, size_t* pnLength);
