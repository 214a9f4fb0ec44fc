// CMDictFile.h -- read-only random access to one dictionary file.
// Owns the file descriptor. Reads are positioned (pread), so the object
// keeps no file position; every read is checked against the size taken at
// open, so a claimed range past the end fails instead of reading short.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

class CMDictFile
{
public:
    CMDictFile();
    virtual ~CMDictFile();
    CMDictFile(const CMDictFile&) = delete;
    CMDictFile& operator=(const CMDictFile&) = delete;

    // 1 when the regular file at path is open; 0 otherwise.
    int Open(const std::filesystem::path& path);
    void Close();
    uint64_t Size() const { return nSize; }
    // 1 when all nBytes at nOffset lie in the file and were read into *pOut
    // (resized to nBytes); 0 otherwise, *pOut cleared.
    int ReadAt(uint64_t nOffset, uint64_t nBytes, std::vector<uint8_t>* pOut) const;

private:
    int fd = -1;
    uint64_t nSize = 0;
};
