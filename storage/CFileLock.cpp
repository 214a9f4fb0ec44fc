// CFileLock.cpp -- flock() on a lock file, and unique temporary names.
#include "storage/CFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

// Holds an exclusive flock() through m_fd, which is set only once the lock is granted, so -1 means
// nothing is held.
CFileLock::~CFileLock()
{
    Release();
}

int CFileLock::Lock(const std::filesystem::path& lockFile, bool bWait)
{
    // A lock already held is given up first, even if the new attempt then fails.
    Release();
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    for (;;) {
        if (::flock(fd, LOCK_EX | (bWait ? 0 : LOCK_NB)) == 0) {
            m_fd = fd;
            return 1;
        }
        if (errno != EINTR)
            break;
    }
    // errno is read before close(), which may overwrite it.
    const bool bBusy = errno == EWOULDBLOCK;
    ::close(fd);
    return bBusy ? 0 : -1;
}

void CFileLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);   // closing the only descriptor drops the lock
    m_fd = -1;
}

std::filesystem::path UniqueTempName(const std::filesystem::path& base)
{
    std::random_device random;
    char szTail[48];
    std::snprintf(szTail, sizeof szTail, ".%ld-%08x%08x", long(::getpid()), unsigned(random()), unsigned(random()));
    std::filesystem::path name = base;
    // += adds no separator, so the name stays in base's folder and a later rename does not cross
    // file systems.
    name += szTail;
    return name;
}
