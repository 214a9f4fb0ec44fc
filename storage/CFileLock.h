// CFileLock.h -- one writer at a time for a file the engine derives from a
// dictionary (a full-text index, a DSL index, a cache): an flock() on a
// lock file beside it, held while the object lives or until Release. The
// lock file stays (removing it would let a third writer lock a new file
// while the second holds the old one). Also the unique temporary names
// that writers build under before they rename into place.
#pragma once
#include <filesystem>
#include <string>

class CFileLock
{
public:
    CFileLock() = default;
    virtual ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Locks lockFile (created when missing). bWait: wait for another
    // holder; otherwise give up at once. 1 locked, 0 held by another
    // writer, -1 the lock file cannot be made.
    int Lock(const std::filesystem::path& lockFile, bool bWait);
    void Release();
    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// base + "." + a name no other writer uses at the same time (the process
// id and 64 random bits).
std::filesystem::path UniqueTempName(const std::filesystem::path& base);
