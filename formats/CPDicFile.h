// CPDicFile.h -- the open file of a PDIC dictionary: reads at byte offsets,
// checked against the file size taken at open.
// Owns its file descriptor. The index and data objects borrow it; a reopen
// keeps the object, so what they borrow stays valid.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

class CPDicFile
{
public:
    CPDicFile() = default;
    virtual ~CPDicFile();
    CPDicFile(const CPDicFile&) = delete;
    CPDicFile& operator=(const CPDicFile&) = delete;

    // 1 when the file opened for reading (a file already open is closed first).
    int Open(const std::filesystem::path& path);
    void Close();
    uint64_t Size() const { return m_nSize; }

    // 1 when all n bytes at nOffset lie inside the file and were read; 0
    // otherwise (nothing is read past the end).
    int ReadAt(uint64_t nOffset, void* p, size_t n) const;

private:
    int m_fd = -1;
    uint64_t m_nSize = 0;
};
