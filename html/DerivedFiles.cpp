// DerivedFiles.cpp -- files under "files": safe names, reuse, temporary
// name and rename.
#include "html/DerivedFiles.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "text/SafeFileName.h"
#include "text/HtmlEscape.h"

namespace fs = std::filesystem;

namespace {

// True when the file holds exactly these bytes.
bool SameContent(const fs::path& path, const uint8_t* pData, size_t n)
{
    std::error_code ec;
    // A missing file, a directory or a failed size query gives false, so the caller writes the
    // file anew; comparing sizes first spares reading a file of another length.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != n || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> buf(64 * 1024);
    size_t pos = 0;
    // 100000 bytes are compared as 65536 and then 34464; with n 0 the loop is skipped and pData,
    // which may be null, is not touched.
    while (pos < n) {
        const size_t nChunk = std::min(buf.size(), n - pos);
        if (!in.read(buf.data(), std::streamsize(nChunk)) || std::memcmp(buf.data(), pData + pos, nChunk) != 0)
            return false;
        pos += nChunk;
    }
    return true;
}

// write() may take fewer bytes than asked, so the rest is offered again until none is left.
bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

int WriteDerivedFile(const fs::path& folder, const std::string& name, const uint8_t* pData, size_t n,
                     bool* pbRenamed)
{
    bool bRenamed = false;
    const std::string safe = SafeFileName(name, &bRenamed);
    if (pbRenamed)
        *pbRenamed = bRenamed;
    if (safe.empty() || (!pData && n > 0))
        return kDerivedFailed;
    const fs::path target = folder / safe;
    if (SameContent(target, pData, n))
        return kDerivedReused;
    // Being in the target's own folder keeps the rename within one file system; mkstemp puts the
    // real name over the X's in this string.
    std::string temp = (folder / ("." + safe + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return kDerivedFailed;
    // mkstemp creates the file readable by its owner only.
    const bool bOk = WriteAll(fd, pData, n) && ::fchmod(fd, 0644) == 0;
    // close() comes first so that the descriptor is released even after a failed write.
    if (::close(fd) != 0 || !bOk || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return kDerivedFailed;
    }
    return kDerivedWritten;
}

std::u16string EscapedAttributePath(const std::u16string& path)
{
    return HtmlEscaped(path, kHtmlAttribute);
}
