// CMappedFile.h -- a whole file mapped read-only into memory.
// Owns the mapping; Data() stays valid until Close() or destruction.
// An empty file or one that cannot be mapped does not open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ctime>

class CMappedFile
{
public:
    CMappedFile() = default;
    virtual ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // 1 when the regular file at path is mapped; 0 otherwise.
    int Open(const std::filesystem::path& path);
    void Close();

    const uint8_t* Data() const { return m_pData; }
    size_t Size() const { return m_nSize; }
    // The file's modification time when it was mapped (zero while closed):
    // the caller needs no second look at the file for it.
    const struct timespec& ModTime() const { return m_modTime; }

private:
    const uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
    struct timespec m_modTime{};
};
