// TextLines.cpp -- line and field splitting of the engine's own text files.
// The pieces are the ones a line buffer of nMaxLine + 1 bytes would give:
// up to and including a LF, but never more than nMaxLine bytes.
#include "library/TextLines.h"
#include "text/PathText.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Turns a text held in memory into lines, and lines into fields and numbers. ReadWholeFile
// supplies the bytes, ForEachTextLine passes each piece to a callback, and SplitLineFields and
// FieldNumber can then take a piece apart. The functions share no state, so each works alone on
// what it is given.
void ForEachTextLine(std::string_view text, size_t nMaxLine,
                     const std::function<void(const std::string&)>& onLine)
{
    // A zero limit would leave nLen at 0, and the outer loop would never advance.
    if (nMaxLine == 0)
        return;
    size_t nPos = 0;
    while (nPos < text.size()) {
        size_t nLen = 0;
        while (nLen < nMaxLine && nPos + nLen < text.size()) {
            ++nLen;
            if (text[nPos + nLen - 1] == '\n')
                break;
        }
        std::string line(text.substr(nPos, nLen));
        size_t nNul = line.find('\0');
        if (nNul != std::string::npos)
            line.resize(nNul);
        onLine(line);
        // Advances by the raw length, not line.size(), so text after a NUL is dropped: "ab\0cd\n"
        // hands out "ab" and moves on 6 bytes.
        nPos += nLen;
    }
}

bool ReadWholeFile(const std::u16string& path, std::string& data)
{
    data.clear();
    std::error_code ec;
    std::filesystem::path p = ToFsPath(path);
    if (!std::filesystem::is_regular_file(p, ec))
        return false;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::string> SplitLineFields(const std::string& line, char cSep)
{
    std::vector<std::string> fields;
    std::string cur;
    for (char c : line) {
        if (c == cSep || c == '\r' || c == '\n') {
            if (!cur.empty())
                fields.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        fields.push_back(cur);
    return fields;
}

int FieldNumber(const std::string& s)
{
    // strtoll saturates on overflow, so even digit runs too long for 64 bits reach the clamps
    // below.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL - 1)
        return -0x7FFFFFFF - 1;
    return int(v);
}
