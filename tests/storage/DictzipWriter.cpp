// DictzipWriter.cpp -- dictzip and gzip writers of the test tree.
// Header: 1F 8B 08 flags, mtime 0, xfl 0, os 3; extra field of one 'RA'
// subfield (version 1, chunk length, count, sizes); then optional name,
// comment and header CRC; the chunks; CRC-32 and length mod 2^32.
#include "storage/DictzipWriter.h"

#include <zlib.h>

namespace qxtest {

namespace {

// Low byte first, so 0x1234 becomes 34 12. Bits above 16 are dropped silently, so 65536 would be
// stored as 0.
void PutLE16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> MakeDictzip(const std::vector<uint8_t>& data, const DictzipOptions& opt)
{
    const size_t nLen = opt.nChunkLength;
    // Rounds up: 50000 bytes at 4096 give 54095 / 4096 = 13 chunks. Empty data still gets one
    // chunk so that the stream is finished. nLen must not be 0.
    const size_t nChunks = data.empty() ? 1 : (data.size() + nLen - 1) / nLen;
    std::vector<std::vector<uint8_t>> chunks;
    z_stream strm{};
    // Negative window bits select raw deflate, because the gzip header and trailer are written by
    // hand below. One stream runs through all chunks, so an ordinary gzip reader can inflate them
    // in one go.
    deflateInit2(&strm, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    for (size_t c = 0; c < nChunks; ++c) {
        const size_t nFrom = c * nLen;
        const size_t nThis = data.size() - nFrom < nLen ? data.size() - nFrom : nLen;
        // The single deflate call must fit its whole output, even when the data grows: 4096 bytes
        // get 4672.
        std::vector<uint8_t> out(nThis + nThis / 8 + 64);
        strm.next_in = const_cast<Bytef*>(data.data() + nFrom);
        strm.avail_in = uInt(nThis);
        strm.next_out = out.data();
        strm.avail_out = uInt(out.size());
        // A full flush ends on a byte boundary and forgets earlier data, so a chunk can be
        // inflated alone. Only the last chunk closes the stream.
        deflate(&strm, c + 1 == nChunks ? Z_FINISH : Z_FULL_FLUSH);
        out.resize(out.size() - strm.avail_out);
        chunks.push_back(std::move(out));
    }
    deflateEnd(&strm);

    std::vector<uint8_t> f = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    uint8_t nFlags = 4;
    if (!opt.szFileName.empty())
        nFlags |= 8;
    if (!opt.szComment.empty())
        nFlags |= 16;
    if (opt.bHeaderCrc)
        nFlags |= 2;
    f[3] = nFlags;
    // Six bytes hold version, chunk length and count. 13 chunks give 32, and the extra field adds
    // 4 for the 'RA' id and length, 36 in all.
    const size_t nSub = 6 + 2 * chunks.size();
    PutLE16(f, uint32_t(4 + nSub));
    f.push_back('R');
    f.push_back('A');
    PutLE16(f, uint32_t(nSub));
    PutLE16(f, 1);
    PutLE16(f, uint32_t(nLen));
    PutLE16(f, uint32_t(chunks.size()));
    for (const auto& c : chunks)
        PutLE16(f, uint32_t(c.size()));
    for (const std::string* s : {&opt.szFileName, &opt.szComment})
        if (!s->empty()) {
            f.insert(f.end(), s->begin(), s->end());
            f.push_back(0);
        }
    // Must come after the name and comment, since it covers every header byte before it.
    if (opt.bHeaderCrc)
        PutLE16(f, uint32_t(crc32(0, f.data(), uInt(f.size())) & 0xFFFF));
    for (const auto& c : chunks)
        f.insert(f.end(), c.begin(), c.end());
    PutLE32(f, uint32_t(crc32(0, data.data(), uInt(data.size()))));
    PutLE32(f, uint32_t(data.size()));
    return f;
}

std::vector<uint8_t> MakeGzip(const std::vector<uint8_t>& data)
{
    z_stream strm{};
    deflateInit2(&strm, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream; its bound lets one Z_FINISH call complete the
    // file.
    std::vector<uint8_t> out(deflateBound(&strm, uLong(data.size())) + 64);
    strm.next_in = const_cast<Bytef*>(data.data());
    strm.avail_in = uInt(data.size());
    strm.next_out = out.data();
    strm.avail_out = uInt(out.size());
    deflate(&strm, Z_FINISH);
    out.resize(out.size() - strm.avail_out);
    deflateEnd(&strm);
    return out;
}

}  // namespace qxtest
