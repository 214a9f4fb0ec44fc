// CMDictFile.cpp -- positioned reads with the range checked first, so no
// buffer is ever sized from a number the file has not been shown to hold.
#include "formats/CMDictFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CMDictFile::CMDictFile() = default;

CMDictFile::~CMDictFile()
{
    Close();
}

int CMDictFile::Open(const std::filesystem::path& path)
{
    Close();
    const int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0)
        return 0;
    struct stat st{};
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        return 0;
    }
    fd = f;
    nSize = uint64_t(st.st_size);
    return 1;
}

void CMDictFile::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    nSize = 0;
}

int CMDictFile::ReadAt(uint64_t nOffset, uint64_t nBytes, std::vector<uint8_t>* pOut) const
{
    pOut->clear();
    if (fd < 0 || nOffset > nSize || nSize - nOffset < nBytes)
        return 0;
    pOut->resize(size_t(nBytes));
    size_t nDone = 0;
    while (nDone < nBytes) {
        const ssize_t n = ::pread(fd, pOut->data() + nDone, size_t(nBytes) - nDone, off_t(nOffset + nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            pOut->clear();
            return 0;
        }
        nDone += size_t(n);
    }
    return 1;
}
