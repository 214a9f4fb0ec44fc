// CSoundMap.cpp -- "WaveFile.map", a text file of one record a line.
//
// Each line (only its first 259 bytes are read) has two fields separated by
// tabs; CR and LF end the line:
//   NAME0001 <tab> 42        a file name of exactly 8 characters and the
//                            decimal page a sound starts on (0 skips the line)
//   1A2B:400 <tab> 7         a position and a length in hexadecimal (a length
//                            of 0 skips the line) and a decimal number n,
//                            the record's name written "%08X" (0 skips)
// A first field holding ':' is a position; any other must be 8 characters.
// Lines with fewer than two fields, or numbers that do not parse, are skipped.
#include "reader/CSoundMap.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "storage/FileFind.h"
#include "text/SafeFileName.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLine = 259;
constexpr size_t kNameLength = 8;

bool ParseNumber(std::string_view s, int nBase, uint32_t& value)
{
    if (s.empty() || s.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (nBase == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (nBase == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * uint64_t(nBase) + uint64_t(d);
        if (v > UINT32_MAX)
            return false;
    }
    value = uint32_t(v);
    return true;
}

// Fields of a line separated by tabs.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == '\t')
            ++pos;
        size_t nStart = pos;
        while (pos < line.size() && line[pos] != '\t')
            ++pos;
        if (pos > nStart)
            out.push_back(line.substr(nStart, pos - nStart));
    }
    return out;
}

}  // namespace

CSoundMap::CSoundMap() = default;
CSoundMap::~CSoundMap() = default;

void CSoundMap::Clear()
{
    m_records.clear();
    m_folder.clear();
    m_nRenamed = 0;
}

int CSoundMap::Load(const fs::path& indexPath)
{
    Clear();
    const fs::path book = indexPath.parent_path();
    fs::path folder = FindFileNoCase(book, "Sounds");
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        folder = FindFileNoCase(book, "Sound");
    if (folder.empty() || !fs::is_directory(folder, ec))
        return 1;
    const fs::path file = FindFileNoCase(folder, "WaveFile.map");
    if (file.empty())
        return 1;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 1;
    std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return 1;
    ParseText(text.data(), text.size());
    m_folder = folder;
    return 1;
}

int CSoundMap::ParseText(const char* pText, size_t nSize)
{
    m_records.clear();
    m_nRenamed = 0;
    size_t pos = 0;
    while (pos < nSize) {
        size_t nEnd = pos;
        while (nEnd < nSize && pText[nEnd] != '\n' && pText[nEnd] != '\r')
            ++nEnd;
        std::string_view line(pText + pos, nEnd - pos < kMaxLine ? nEnd - pos : kMaxLine);
        pos = nEnd + 1;
        std::vector<std::string_view> f = Fields(line);
        if (f.size() < 2)
            continue;
        SOUND_MAP_REC rec;
        uint32_t n = 0;
        if (!ParseNumber(f[1], 10, n) || n == 0)
            continue;
        const size_t nColon = f[0].find(':');
        std::string name;
        if (nColon != std::string_view::npos) {
            if (!ParseNumber(f[0].substr(0, nColon), 16, rec.position) ||
                !ParseNumber(f[0].substr(nColon + 1), 16, rec.length) || rec.length == 0)
                continue;
            char sz[16];
            std::snprintf(sz, sizeof sz, "%08X", unsigned(n));
            name = sz;
        } else {
            if (f[0].size() != kNameLength)
                continue;
            name = std::string(f[0]);
            rec.keyPage = n;
        }
        bool bChanged = false;
        rec.name = SafeFileName(name, &bChanged);
        m_nRenamed += bChanged ? 1 : 0;
        if (m_records.capacity() == m_records.size())
            m_records.reserve(m_records.empty() ? 256 : m_records.size() * 2);
        m_records.push_back(std::move(rec));
    }
    return int(m_records.size());
}

const SOUND_MAP_REC* CSoundMap::GetRecord(int n) const
{
    return n >= 0 && n < int(m_records.size()) ? &m_records[size_t(n)] : nullptr;
}

const SOUND_MAP_REC* CSoundMap::FindByPage(uint32_t nPage) const
{
    for (const SOUND_MAP_REC& r : m_records)
        if (r.keyPage != 0 && r.keyPage == nPage)
            return &r;
    return nullptr;
}

int CSoundMap::FindByName(const std::string& name, uint32_t* pnPosition, uint32_t* pnLength) const
{
    uint32_t pos = 0, len = 0;
    int bFound = 0;
    for (const SOUND_MAP_REC& r : m_records)
        if (r.name == name) {
            pos = r.position;
            len = r.length;
            bFound = 1;
            break;
        }
    if (pnPosition)
        *pnPosition = pos;
    if (pnLength)
        *pnLength = len;
    return bFound;
}
