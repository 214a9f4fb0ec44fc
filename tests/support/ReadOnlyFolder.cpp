// ReadOnlyFolder.cpp -- a folder made to refuse new files for the length of
// a test, by the immutable attribute (root) or by its mode (other users).
#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qxtest {

namespace {

bool SetImmutable(const std::filesystem::path& folder, bool bOn)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int nFlags = 0;
    bool bDone = ::ioctl(fd, FS_IOC_GETFLAGS, &nFlags) == 0;
    if (bDone) {
        nFlags = bOn ? (nFlags | FS_IMMUTABLE_FL) : (nFlags & ~FS_IMMUTABLE_FL);
        bDone = ::ioctl(fd, FS_IOC_SETFLAGS, &nFlags) == 0;
    }
    ::close(fd);
    return bDone;
}

bool RefusesFiles(const std::filesystem::path& folder)
{
    const std::filesystem::path probe = folder / ".readonly-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

}  // namespace

CReadOnlyFolder::CReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder)
{
    if (::geteuid() == 0)
        m_bImmutable = SetImmutable(folder, true);
    else
        ::chmod(folder.c_str(), 0555);
    m_bHolds = RefusesFiles(folder);
}

CReadOnlyFolder::~CReadOnlyFolder()
{
    if (m_bImmutable)
        SetImmutable(m_folder, false);
    else
        ::chmod(m_folder.c_str(), 0755);
}

}  // namespace qxtest
