// CStarDictIfo.cpp -- the .ifo settings file.
// Text lines "key=value"; a line is split at its first '=', the value runs
// to the line end (LF, CR LF or CR). Lines are read whole, so the tail of a
// long description is never taken for a line of its own; bytes of a line
// past 64 KiB are dropped. The book name is cut to 260 bytes and the type
// sequence to 32, never inside a UTF-8 character. Numbers are the value's
// leading decimal digits (none gives 0; more than 32 bits gives the largest
// value). idxoffsetbits: absent or 0 is 32, 64 is 64, anything else is 32.
#include "formats/CStarDictIfo.h"
#include "text/CharBytes.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kLineMax = size_t(64) << 10;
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

// A line without its line end; false at the end of the file. The file is
// this reader's own (no other thread reads it): its bytes are taken
// without the stream's lock.
bool ReadLine(std::FILE* f, std::string& line)
{
    line.clear();
    int c;
    while ((c = getc_unlocked(f)) != EOF) {
        if (c == '\n')
            return true;
        if (c == '\r') {
            const int d = getc_unlocked(f);
            if (d != '\n' && d != EOF)
                std::ungetc(d, f);
            return true;
        }
        if (line.size() < kLineMax)
            line.push_back(char(c));
    }
    return !line.empty();
}

// s cut to at most nMax bytes, moved back to the start of a UTF-8 character.
std::string_view CutUtf8(std::string_view s, size_t nMax)
{
    return s.substr(0, Utf8Head(s, nMax));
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
            szBookName.assign(CutUtf8(value, kBookNameMax));
        else if (key == "sametypesequence")
            szSameTypeSequence.assign(CutUtf8(value, kTypeSequenceMax));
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
