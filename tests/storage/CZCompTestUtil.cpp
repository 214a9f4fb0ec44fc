// CZCompTestUtil.cpp -- helpers of the EBZip compressor tests.
#include "storage/CZCompTestUtil.h"

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

#include "storage/CZio.h"
#include "storage/EbzipLayout.h"

namespace fs = std::filesystem;

namespace zcomptest {

std::u16string U16(const fs::path& p)
{
    return p.u16string();
}

// Sets access and modification time alike, with zero nanoseconds, so GetTime, which returns whole
// seconds, gives back the same t.
void SetTime(const fs::path& p, time_t t)
{
    struct timespec times[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, p.c_str(), times, 0);
}

time_t GetTime(const fs::path& p)
{
    // The zeroed struct makes the result 0 when stat fails.
    struct stat st = {};
    stat(p.c_str(), &st);
    return st.st_mtim.tv_sec;
}

// All choices come from one seeded generator, so the same size and seed repeat the same bytes.
std::vector<uint8_t> MakeBookText(size_t nSize, unsigned nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<std::vector<uint8_t>> words(600);
    for (auto& w : words) {
        const int n = 2 + int(rng() % 5);
        for (int i = 0; i < n; ++i) {
            // Lead bytes run from 0x30 to 0x4F and trail bytes from 0x21 to 0x7E.
            w.push_back(uint8_t(0x30 + rng() % 0x20));
            w.push_back(uint8_t(0x21 + rng() % 0x5E));
        }
    }
    std::vector<uint8_t> out;
    out.reserve(nSize);
    while (out.size() < nSize) {
        const uint8_t start[] = {0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41};
        out.insert(out.end(), start, start + sizeof(start));
        const int nWords = 3 + int(rng() % 20);
        for (int i = 0; i < nWords; ++i) {
            // Taking the smaller of two draws favours low indices, so some words recur far more
            // often than others.
            const auto& w = words[std::min<size_t>(rng() % words.size(), rng() % words.size())];
            out.insert(out.end(), w.begin(), w.end());
        }
        out.push_back(0x1F);
        out.push_back(0x0A);
    }
    // Entries are appended whole and can overshoot nSize; the cut may leave the last one ending
    // inside a word.
    out.resize(nSize);
    return out;
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

std::vector<uint64_t> SliceIndex(const std::vector<uint8_t>& file)
{
    std::vector<uint64_t> index;
    if (file.size() < ebzip::kHeaderSize)
        return index;
    const uint64_t nOrg = ebzip::GetBE(file.data() + ebzip::kOrgSizeOffset, 6);
    const int nLevel = file[ebzip::kModeLevelOffset] & 0x0F;
    const int nWidth = ebzip::IndexWidth(nOrg);
    // The extra entry is the end of the last slice; slice i runs from entry i to entry i + 1.
    const uint64_t nEntries = ebzip::SliceCount(nOrg, nLevel) + 1;
    for (uint64_t i = 0; i < nEntries; ++i) {
        const size_t nAt = ebzip::kHeaderSize + size_t(i) * nWidth;
        if (nAt + nWidth > file.size())
            break;
        index.push_back(ebzip::GetBE(file.data() + nAt, nWidth));
    }
    return index;
}

std::vector<uint8_t> ReadContent(const fs::path& p, int ver)
{
    CZio zio;
    if (zio.zOpen(U16(p), ver) != 0)
        return {};
    const uint64_t nSize = uint64_t(zio.zGetSize());
    std::vector<uint8_t> out;
    uint8_t page[2048];
    // A failed read ends the loop, so the result can be shorter than zGetSize. For 3000 bytes the
    // second page adds only 952.
    while (out.size() < nSize && zio.zRead(page) > 0)
        out.insert(out.end(), page, page + std::min<uint64_t>(2048, nSize - out.size()));
    return out;
}

std::vector<std::vector<uint8_t>> ReadPages(const fs::path& p, int ver)
{
    CZio zio;
    std::vector<std::vector<uint8_t>> pages;
    if (zio.zOpen(U16(p), ver) != 0)
        return pages;
    // Rounds up; unlike in ReadContent, the last page keeps its full 2048 bytes.
    const uint64_t nPages = (uint64_t(zio.zGetSize()) + 2047) / 2048;
    std::vector<uint8_t> page(2048);
    for (uint64_t i = 0; i < nPages && zio.zRead(page.data()) > 0; ++i)
        pages.push_back(page);
    return pages;
}

}  // namespace zcomptest
