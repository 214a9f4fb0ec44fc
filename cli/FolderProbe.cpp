// FolderProbe.cpp -- probing a folder with a temporary file, and the free
// space of its device.
#include "FolderProbe.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

bool CanMakeFilesIn(const std::filesystem::path& folder)
{
    std::string probe = (folder / ".quillex-probe-XXXXXX").string();
    // mkstemp replaces the six X's in place, so probe then holds the real name that unlink needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string WriteFailureReason(const std::filesystem::path& source, const std::filesystem::path& folder)
{
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return source.string() + " cannot be read";
    ::close(fd);
    struct statvfs fs {};
    // Checked before the probe: a full device may still take an empty file, and where it does not,
    // the failed probe would be reported as a read-only folder. A failing statvfs just moves on to
    // the probe.
    if (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0)
        return "no space left on the device of " + folder.string();
    if (!CanMakeFilesIn(folder))
        return folder.string() + " takes no new files (a read-only medium or folder)";
    return std::string();
}
