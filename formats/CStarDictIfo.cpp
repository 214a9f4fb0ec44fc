// CStarDictIfo.cpp -- the .ifo settings file.
// Text lines "key=value"; a line is split at its first '=', the value runs
// to the line end. Lines are read 259 bytes at a time: a longer line goes on
// as the next line, so its tail is never taken for a key of its own unless
// it looks like one. Numbers are the value's leading decimal digits (none
// gives 0; more than 32 bits gives the largest value, which no real file
// has). idxoffsetbits: absent or 0 is 32, 64 is 64, anything else is 32.
#include "formats/CStarDictIfo.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kLineMax = 259;
constexpr size_t kBookNameMax = 260;
constexpr size_t kTypeSequenceMax = 32;
constexpr size_t kDumpReserve = 255;

uint32_t ParseNumber(std::string_view s)
{
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + uint64_t(c - '0');
        if (n > UINT32_MAX)
            return UINT32_MAX;
    }
    return uint32_t(n);
}

// A line without its line end; false at the end of the file.
bool ReadLine(std::FILE* f, std::string& line)
{
    char buf[kLineMax + 1];
    if (!std::fgets(buf, sizeof buf, f))
        return false;
    line.assign(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

struct FileCloser
{
    std::FILE* f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

}  // namespace

int CStarDictIfo::Read(const std::filesystem::path& path)
{
    *this = CStarDictIfo{};
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f)
        return 0;
    std::string line;
    while (ReadLine(file.f, line)) {
        const size_t nEq = line.find('=');
        if (nEq == std::string::npos)
            continue;
        const std::string_view key(line.data(), nEq);
        const std::string_view value(line.data() + nEq + 1, line.size() - nEq - 1);
        if (key == "bookname")
            szBookName.assign(value.substr(0, kBookNameMax));
        else if (key == "sametypesequence")
            szSameTypeSequence.assign(value.substr(0, kTypeSequenceMax));
        else if (key == "wordcount")
            nWordCount = ParseNumber(value);
        else if (key == "synwordcount")
            nSynWordCount = ParseNumber(value);
        else if (key == "idxfilesize")
            nIdxFileSize = ParseNumber(value);
        else if (key == "idxoffsetbits")
            nIdxOffsetBits = ParseNumber(value) == 64 ? 64 : 32;
    }
    return nWordCount != 0 && nIdxFileSize != 0 ? 1 : 0;
}

size_t CStarDictIfo::DumpInfo(const std::filesystem::path& path, char* szOut, size_t nCap)
{
    if (!szOut || nCap == 0)
        return 0;
    szOut[0] = 0;
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f)
        return 0;
    size_t nLen = 0;
    std::string line;
    while ((nCap < kDumpReserve || nLen < nCap - kDumpReserve) && ReadLine(file.f, line)) {
        if (line.size() + 2 >= nCap - nLen)
            break;  // a line that does not fit is left out whole
        std::memcpy(szOut + nLen, line.data(), line.size());
        nLen += line.size();
        szOut[nLen++] = '\r';
        szOut[nLen++] = '\n';
        szOut[nLen] = 0;
    }
    return nLen;
}
