// CEBMedia.h -- pictures and colour samples of an open book: raw bytes at a
// text address, monochrome pictures as BMP images, colour pictures (BMP
// data blocks and JPEG streams) as stored, and colour samples.
// Owns nothing. Borrows the reader's block cursor, which it moves; the
// reader keeps it alive while this object lives. Nothing is written to disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CBlockCursor;
struct AREA_INFO;

class CEBMedia
{
public:
    static constexpr size_t kMaxJpeg = 0x100000;        // a stream this long or longer is refused
    static constexpr uint32_t kMaxDataLength = 0xFFFFFF;
    static constexpr int kMaxPictureSide = 8192;        // dots, either way
    static constexpr int kSampleCodeSize = 20;

    explicit CEBMedia(CBlockCursor* pCursor);
    virtual ~CEBMedia();

    // nLength bytes from (page, offset), crossing pages; offset 0-2047. 1,
    // or 0 when a page cannot be read (the buffer is then undefined).
    static int ReadRaw(CBlockCursor& cursor, void* pBuffer, size_t nLength, uint32_t nPage, int nOffset);
    int ReadRaw(void* pBuffer, size_t nLength, uint32_t nPage, int nOffset);
    // A monochrome picture of nWidth x nHeight dots stored as rows of
    // (width rounded up to 8) / 8 bytes at the address, as a BMP file image
    // (see MakeMonoBmp). Empty when a size is not 1..kMaxPictureSide or the
    // read fails.
    std::vector<uint8_t> GetMonoPicture(uint32_t nPage, int nOffset, int nWidth, int nHeight);
    // The colour picture at the address as stored: the bytes of a "data"
    // block, or a JPEG stream up to its end marker. Empty when neither is
    // there, the read fails or a JPEG stream reaches kMaxJpeg bytes.
    std::vector<uint8_t> GetColorPicture(uint32_t nPage, int nOffset);
    // Colour sample nNumber (1-based) of the sample area pArea (id 0xE0):
    // its code translated from EBCDIC into pCode (at most 20 characters and
    // a NUL, within nCodeCap), and nTextLength bytes of its JIS X 0208 text
    // as Shift_JIS into pText (which holds nTextLength + 1 bytes, NUL
    // included; the text ends early at a 0 byte). 1, or 0 without an area,
    // for a number outside it, or when the page cannot be read.
    int GetColorSample(const AREA_INFO* pArea, int nNumber, char* pCode, size_t nCodeCap, char* pText,
                       size_t nTextLength);

    // An EBCDIC (code page 037) byte as ASCII for the characters a sample
    // code uses; '.' for any other byte.
    static char EbcdicToAscii(uint8_t b);

private:
    CBlockCursor* m_pCursor;   // borrowed: owned by the reader
};
