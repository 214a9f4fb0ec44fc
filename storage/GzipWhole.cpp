// GzipWhole.cpp -- whole-file gzip inflation with an output limit.
// zlib's gzip wrapper (window bits 15 + 16) checks the header, the CRC-32
// and the length of every member; after a member ends, the stream is reset
// and the next member, if any bytes follow, is inflated after it. Output
// grows in steps and is refused as soon as it would pass the limit.
#include "storage/GzipWhole.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

namespace {

constexpr size_t kOutStep = size_t(1) << 20;

// Closes a descriptor when it goes out of scope.
struct FdCloser
{
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

int InflateGzipBytes(const uint8_t* p, size_t n, size_t nLimit, std::vector<uint8_t>& out)
{
    out.clear();
    if (!p || n < 18)
        return 0;
    z_stream strm{};
    if (inflateInit2(&strm, 15 + 16) != Z_OK)
        return 0;
    size_t nPos = 0;
    size_t nOut = 0;
    int nOk = 0;
    for (;;) {
        const size_t nIn = n - nPos < (size_t(1) << 30) ? n - nPos : (size_t(1) << 30);
        strm.next_in = const_cast<Bytef*>(p + nPos);
        strm.avail_in = uInt(nIn);
        if (nOut == out.size()) {
            if (out.size() >= nLimit)
                break;
            out.resize(out.size() + (nLimit - out.size() < kOutStep ? nLimit - out.size() : kOutStep));
        }
        strm.next_out = out.data() + nOut;
        strm.avail_out = uInt(out.size() - nOut);
        const int rc = inflate(&strm, Z_NO_FLUSH);
        nPos += nIn - strm.avail_in;
        nOut = out.size() - strm.avail_out;
        if (rc == Z_STREAM_END) {
            // Bytes after a member that do not start another one are
            // padding, ignored as gzip -d ignores them.
            if (n - nPos < 2 || p[nPos] != 0x1F || p[nPos + 1] != 0x8B) {
                nOk = 1;
                break;
            }
            if (inflateReset(&strm) != Z_OK)
                break;
            continue;
        }
        if (rc == Z_BUF_ERROR && strm.avail_out != 0)
            break;  // input used up inside a member: truncated
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&strm);
    if (!nOk) {
        out.clear();
        out.shrink_to_fit();
        return 0;
    }
    out.resize(nOut);
    out.shrink_to_fit();
    return 1;
}

int InflateGzipFile(const std::filesystem::path& path, size_t nLimit, std::vector<uint8_t>& out)
{
    out.clear();
    FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return 0;
    const off_t nSize = ::lseek(file.fd, 0, SEEK_END);
    // Deflate never grows data by more than a few bytes per 16 KiB block, so
    // a file much larger than the limit cannot inflate within it.
    if (nSize <= 0 || uint64_t(nSize) > uint64_t(nLimit) + nLimit / 64 + 4096)
        return 0;
    std::vector<uint8_t> in(static_cast<size_t>(nSize));
    size_t nDone = 0;
    while (nDone < in.size()) {
        const ssize_t nGot = ::pread(file.fd, in.data() + nDone, in.size() - nDone, off_t(nDone));
        if (nGot <= 0)
            return 0;
        nDone += size_t(nGot);
    }
    return InflateGzipBytes(in.data(), in.size(), nLimit, out);
}
