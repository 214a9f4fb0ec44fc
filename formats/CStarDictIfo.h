// CStarDictIfo.h -- the settings of a StarDict dictionary, read from its
// .ifo file, and the information dump of that file.
// Plain values, owned; nothing is kept open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class CStarDictIfo
{
public:
    CStarDictIfo() = default;
    virtual ~CStarDictIfo() = default;

    // 1 when the file opens and names a non-zero wordcount and idxfilesize;
    // otherwise 0 (the fields are then as far as they were read).
    int Read(const std::filesystem::path& path);

    // The .ifo lines, each without its line end and followed by "\r\n",
    // NUL-terminated in szOut (capacity nCap bytes, including the NUL);
    // lines stop once the text reaches nCap - 255 bytes or at the first line
    // that does not fit whole. Returns the length; 0 and an empty text when
    // the file cannot be opened.
    static size_t DumpInfo(const std::filesystem::path& path, char* szOut, size_t nCap);

    std::string szBookName;          // at most 260 bytes, UTF-8
    std::string szSameTypeSequence;  // at most 32 bytes; empty when absent
    uint32_t nWordCount = 0;
    uint32_t nSynWordCount = 0;
    uint32_t nIdxFileSize = 0;
    uint32_t nIdxOffsetBits = 32;    // 32 or 64
};
