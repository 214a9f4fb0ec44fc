// CPDicFile.cpp -- positioned reads with pread, so that no read shares a
// file position with another and short reads are retried.
#include "formats/CPDicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps one descriptor together with the size fstat gave for it: Open replaces both, Close resets
// both, and ReadAt checks the range against that size before it touches the file.
CPDicFile::~CPDicFile()
{
    Close();
}

int CPDicFile::Open(const std::filesystem::path& path)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    m_fd = fd;
    m_nSize = uint64_t(st.st_size);
    return 1;
}

void CPDicFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_nSize = 0;
}

int CPDicFile::ReadAt(uint64_t nOffset, void* p, size_t n) const
{
    // The offset is compared first so that the subtraction cannot wrap: size 100, offset 90 and n
    // 20 leave 10 bytes, so the read is refused.
    if (m_fd < 0 || nOffset > m_nSize || m_nSize - nOffset < n)
        return 0;
    uint8_t* pOut = static_cast<uint8_t*>(p);
    while (n > 0) {
        const ssize_t nGot = ::pread(m_fd, pOut, n, off_t(nOffset));
        if (nGot < 0 && errno == EINTR)
            continue;
        // End of file can still come here if the file shrank after Open; p may then be partly
        // filled.
        if (nGot <= 0)
            return 0;
        pOut += nGot;
        nOffset += uint64_t(nGot);
        n -= size_t(nGot);
    }
    return 1;
}
