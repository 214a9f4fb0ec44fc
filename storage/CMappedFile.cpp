// CMappedFile.cpp -- read-only private mappings. The descriptor is closed
// right after mapping; the mapping keeps the file's pages reachable.
#include "storage/CMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps a whole regular file and records its size and modification time, setting the members only
// after mmap() succeeds, so a failed Open leaves the object closed.
CMappedFile::~CMappedFile()
{
    Close();
}

int CMappedFile::Open(const std::filesystem::path& path)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st{};
    // Size 0 is refused here because mmap() rejects a zero length.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        uint64_t(st.st_size) > SIZE_MAX) {
        ::close(fd);
        return 0;
    }
    void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return 0;
    m_pData = static_cast<const uint8_t*>(p);
    m_nSize = size_t(st.st_size);
    m_modTime = st.st_mtim;
    return 1;
}

void CMappedFile::Close()
{
    // munmap() needs the mapped length, so m_nSize is cleared only afterwards; a repeated Close
    // does nothing.
    if (m_pData)
        ::munmap(const_cast<uint8_t*>(m_pData), m_nSize);
    m_pData = nullptr;
    m_nSize = 0;
    m_modTime = {};
}
