// ZioWriters.cpp -- test-side writers of the compressed book forms.
// Layouts are described in the readers (storage/Zio*.cpp); these writers
// produce them from scratch with straightforward encoders.
#include "storage/ZioWriters.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <zlib.h>

#include "storage/EbzipLayout.h"
#include "storage/ZioWriterBytes.h"

namespace qxtest {

namespace {

using namespace ziowriter;

// Makes repeatable book-like content and encodes it as EBZip, EBXA-C and S-EBXA files for the
// block reader tests. The writers size headers and tables first, append the coded data, and fill
// in offsets as positions become known, so the order of appending has to agree with the offsets.
// The two dictionary encoders work against the window as a decoder would hold it at that moment,
// and use just those copies that it could reproduce. WriteEbzip and WriteEbxac return the file's
// bytes, while WriteSebxa writes an index and its data files to disk.
void PadToPage(std::vector<uint8_t>& v)
{
    v.resize((v.size() + kPage - 1) / kPage * kPage, 0);
}

}  // namespace

std::vector<uint8_t> BookLikeBytes(size_t nSize, uint32_t nSeed)
{
    std::vector<uint8_t> out;
    out.reserve(nSize);
    // Unsigned arithmetic wraps, so the same seed gives the same bytes everywhere; seed 1 starts
    // at 2654448106. The shift steps in next keep a nonzero state nonzero.
    uint32_t x = nSeed * 2654435761u + 12345u;
    auto next = [&]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    static const uint8_t kWords[][6] = {
        {0x24, 0x22, 0x24, 0x24, 0x24, 0x26}, {0x30, 0x21, 0x30, 0x22, 0x21, 0x23},
        {0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41}, {0x24, 0x2B, 0x24, 0x2D, 0x24, 0x2F},
        {0x45, 0x6C, 0x35, 0x7E, 0x21, 0x21}, {0x1F, 0x0A, 0x1F, 0x04, 0x1F, 0x05},
    };
    while (out.size() < nSize) {
        uint32_t r = next();
        if (r % 53 == 0) {
            // A run of 20 to 319 zeros, longer than the 18 or 15 bytes that one copy token can
            // cover, so runs take several tokens.
            out.insert(out.end(), 20 + (r >> 8) % 300, 0);
        } else if (r % 3 == 0) {
            // A first byte of 0x21 to 0x70 and a second of 0x21 to 0x7E, so these pairs never
            // contain a zero.
            out.push_back(uint8_t(0x21 + (r >> 8) % 0x50));
            out.push_back(uint8_t(0x21 + (r >> 16) % 0x5E));
        } else {
            const uint8_t* w = kWords[(r >> 4) % 6];
            out.insert(out.end(), w, w + 6);
        }
    }
    // The last piece added may run past nSize, so the surplus is cut off.
    out.resize(nSize);
    return out;
}

std::vector<Page> SplitPages(const std::vector<uint8_t>& bytes)
{
    std::vector<Page> pages;
    // An empty input gives no pages at all. For 2049 bytes the second page holds one byte and 2047
    // zeros.
    for (size_t at = 0; at < bytes.size(); at += kPage) {
        Page p(kPage, 0);
        std::memcpy(p.data(), bytes.data() + at, std::min(kPage, bytes.size() - at));
        pages.push_back(std::move(p));
    }
    return pages;
}

// ---- EBZip ----

std::vector<uint8_t> WriteEbzip(const std::vector<uint8_t>& content, int level, const std::set<size_t>& storeRaw)
{
    const uint64_t nOrg = content.size();
    const size_t s = size_t(ebzip::SliceSize(level));
    const size_t n = size_t(ebzip::SliceCount(nOrg, level));
    const int w = ebzip::IndexWidth(nOrg);
    // Header and slice index are reserved up front, so out.size() is already the file offset of
    // the first slice when the loop starts.
    std::vector<uint8_t> out(size_t(ebzip::DataStart(nOrg, level)), 0);
    std::memcpy(out.data(), ebzip::kMagic, ebzip::kMagicSize);
    out[ebzip::kModeLevelOffset] = ebzip::ModeLevelByte(nOrg, level);
    ebzip::PutBE(out.data() + ebzip::kOrgSizeOffset, int(ebzip::kOrgSizeBytes), nOrg);
    uLong adler = adler32(0L, Z_NULL, 0);
    adler = adler32(adler, content.data(), uInt(content.size()));
    ebzip::PutBE(out.data() + ebzip::kCrcOffset, 4, adler);
    ebzip::PutBE(out.data() + ebzip::kTimeOffset, 4, 1700000000u);
    // compressBound is the worst case for a slice of s bytes, so compress2 does not run out of
    // room.
    std::vector<uint8_t> slice(s), packed(compressBound(uLong(s)));
    for (size_t i = 0; i < n; ++i) {
        // Taken before the slice is appended, so the entry holds its start.
        ebzip::PutBE(out.data() + ebzip::kHeaderSize + i * size_t(w), w, out.size());
        // The buffer is reused; without clearing, a short last slice would carry the tail of the
        // one before it.
        std::fill(slice.begin(), slice.end(), 0);
        std::memcpy(slice.data(), content.data() + i * s, std::min(s, content.size() - i * s));
        uLongf nPacked = uLongf(packed.size());
        compress2(packed.data(), &nPacked, slice.data(), uLong(s), Z_DEFAULT_COMPRESSION);
        // A packed slice is kept just when it is shorter than s, so a stored length equal to s can
        // stand for unpacked data.
        if (storeRaw.count(i) || nPacked >= s)
            Append(out, slice);
        else
            out.insert(out.end(), packed.begin(), packed.begin() + long(nPacked));
    }
    // One entry more than there are slices: it marks the end of the data, so the last slice's
    // length is also a difference of two entries.
    ebzip::PutBE(out.data() + ebzip::kHeaderSize + n * size_t(w), w, out.size());
    return out;
}

// ---- EBXA-C ----

std::vector<uint8_t> EncodeEbxacUnit(const uint8_t* pUnit)
{
    constexpr size_t kUnit = 4096;
    std::vector<uint8_t> out;
    std::map<uint32_t, std::vector<size_t>> seen;   // 3-byte key -> positions
    size_t n = 0, nFlagAt = 0;
    // Starts full so that the first pass opens a flag byte.
    int nItem = 8;
    auto key = [&](size_t i) { return (uint32_t(pUnit[i]) << 16) | (uint32_t(pUnit[i + 1]) << 8) | pUnit[i + 2]; };
    while (n < kUnit) {
        if (nItem == 8) {
            nFlagAt = out.size();
            out.push_back(0);
            nItem = 0;
        }
        size_t nBest = 0, nSrc = 0;
        // The length has four bits and is stored less 3, so the longest copy is 15 + 3 = 18 bytes.
        const size_t nMax = std::min<size_t>(18, kUnit - n);
        // A run of zeros can be copied from the unwritten part ahead.
        size_t nZeros = 0;
        while (nZeros < nMax && pUnit[n + nZeros] == 0)
            ++nZeros;
        // The source stays one byte ahead of the output, so it reads places not yet written, which
        // the coding takes as zeros. The run must end before the unit does: otherwise the last
        // byte read would wrap round to place 0, which has been written.
        if (nZeros >= 3 && n + nZeros < kUnit) {
            nBest = nZeros;
            nSrc = n + 1;
        }
        if (n + 3 <= kUnit) {
            auto it = seen.find(key(n));
            if (it != seen.end()) {
                const auto& list = it->second;
                // Tries at most the 8 latest places with the same three bytes. A source may
                // overlap the output, as the bytes compared there are those the copy itself has
                // just produced.
                for (size_t c = list.size(), tried = 0; c-- > 0 && tried < 8; ++tried) {
                    size_t s = list[c], len = 0;
                    while (len < nMax && pUnit[s + len] == pUnit[n + len])
                        ++len;
                    if (len > nBest) {
                        nBest = len;
                        nSrc = s;
                    }
                }
            }
        }
        const size_t nStep = nBest >= 3 ? nBest : 1;
        if (nBest >= 3) {
            // Window places lie 18 below unit positions, modulo 4096. Source 100 with length 5
            // gives p = 82, stored as 0x52 0x02; source 1 wraps to 0xFEF.
            const size_t p = (nSrc - 18) & 0xFFF;
            out.push_back(uint8_t(p & 0xFF));
            out.push_back(uint8_t(((p >> 8) << 4) | (nBest - 3)));
        } else {
            // A set bit means a literal, counted from the lowest bit; copies leave their bit
            // clear.
            out[nFlagAt] |= uint8_t(1 << nItem);
            out.push_back(pUnit[n]);
        }
        ++nItem;
        // Positions inside a copy are entered too, so later matches can start there. The last two
        // bytes of the unit have no full key and are left out.
        for (size_t i = n; i < n + nStep; ++i)
            if (i + 3 <= kUnit)
                seen[key(i)].push_back(i);
        n += nStep;
    }
    return out;
}

std::vector<uint8_t> WriteEbxac(const EbxacStart& start)
{
    const uint32_t nText = uint32_t(start.textPages.size());
    // A unit is two pages; with an odd page count the second half of the last unit stays zero.
    const uint32_t nUnits = (nText + 1) / 2;
    std::vector<uint8_t> data;
    std::vector<uint32_t> ends;
    for (uint32_t k = 0; k < nUnits; ++k) {
        std::vector<uint8_t> unit(4096, 0);
        for (uint32_t h = 0; h < 2 && 2 * k + h < nText; ++h)
            std::memcpy(unit.data() + h * kPage, start.textPages[2 * k + h].data(), kPage);
        Append(data, EncodeEbxacUnit(unit.data()));
        // The table stores where a unit ends, counted from the start of the data area, so the
        // first unit's start of 0 is implied.
        ends.push_back(uint32_t(data.size()));
    }
    const uint32_t nTailPage = kEbxacTextFirst + nText;
    const uint32_t nTableFirst = nTailPage + 1;
    // A table page holds 512 offsets of 4 bytes, and at least one page is written.
    const uint32_t nTablePages = (nUnits + 511) / 512 ? (nUnits + 511) / 512 : 1;
    const uint32_t nDataFirst = nTableFirst + nTablePages;
    const uint32_t nDataPages = uint32_t((data.size() + kPage - 1) / kPage);

    std::vector<uint8_t> out(kPage, 0);
    const uint8_t ids[] = {0x01, 0x00, 0x02, 0x22, 0x21};
    // Page numbers in the order the areas are appended below. With 5 text pages there are 3 units,
    // the tail is page 8, the table page 9 and the data starts at page 10.
    const uint32_t firsts[] = {2, kEbxacTextFirst, nTailPage, nTableFirst, nDataFirst};
    const uint32_t counts[] = {1, nText, 1, nTablePages, nDataPages ? nDataPages : 1};
    Put16(out, 0, 5);
    for (size_t e = 0; e < 5; ++e) {
        out[16 + e * 16] = ids[e];
        Put32(out, 16 + e * 16 + 2, firsts[e]);
        Put32(out, 16 + e * 16 + 6, counts[e]);
    }
    Page menu = start.menuPage;
    menu.resize(kPage, 0);
    Append(out, menu);
    out.resize(out.size() + size_t(nText) * kPage, 0xEE);   // never read plainly
    Page tail = start.tailPage;
    tail.resize(kPage, 0);
    Append(out, tail);
    std::vector<uint8_t> table(size_t(nTablePages) * kPage, 0);
    for (size_t k = 0; k < ends.size(); ++k)
        Put32(table, 4 * k, ends[k]);
    Append(out, table);
    Append(out, data);
    PadToPage(out);
    return out;
}

// ---- S-EBXA ----

std::vector<uint8_t> EncodeSebxaBlock(const std::vector<uint8_t>& bytes, uint8_t fillByte)
{
    // Distances run from 0 to 4079, so the distance divided by 16 is at most 254 and fits the
    // first token byte.
    constexpr size_t kRing = 4080;
    std::vector<uint8_t> ring(kRing, fillByte);
    std::vector<uint8_t> out(5, 0);
    out[4] = fillByte;
    size_t r = 0, n = 0, nTokens = 0;
    auto value = [&](size_t src, size_t i, const uint8_t* produced) {
        // A copy may read what it has just written. From one place behind r, the first byte comes
        // from the ring and the second from r itself, where back is 0 and produced[0] is the
        // answer, so a run can be coded from a single byte.
        size_t back = (src + kRing - r) % kRing;    // produced within this copy?
        return back < i ? produced[back] : ring[src];
    };
    while (n < bytes.size()) {
        // A token ends in a literal, so one byte is always held back for it; with one byte left
        // the copy length is 0.
        const size_t nMax = std::min<size_t>(15, bytes.size() - n - 1);
        size_t nBest = 0, pBest = 0;
        uint8_t best[15];
        auto tryFrom = [&](size_t p) {
            uint8_t produced[15];
            size_t len = 0;
            while (len < nMax) {
                uint8_t v = value((p + len) % kRing, len, produced);
                if (v != bytes[n + len])
                    break;
                produced[len++] = v;
            }
            if (len > nBest) {
                nBest = len;
                pBest = p;
                std::memcpy(best, produced, len);
            }
        };
        // Just the nearest 48 distances are tried, and since a later find must be longer, the
        // nearest of equal matches wins.
        for (size_t d = 1; d <= 48 && nMax > 0; ++d)
            tryFrom((r + kRing - d) % kRing);
        // During the first lap r equals n, so the places from r + 20 to r + 34 are unwritten as
        // long as n + 40 is below 4080.
        if (n + 40 < kRing && nMax > 0)
            tryFrom(r + 20);    // still the fill byte
        // The distance is stored relative to the write position, not as a ring address.
        const size_t q = (pBest + kRing - r) % kRing;
        out.push_back(uint8_t(q / 16));
        out.push_back(uint8_t((q % 16) * 16 + nBest));
        out.push_back(bytes[n + nBest]);
        // Runs up to and including nBest, so the literal enters the ring as well.
        for (size_t i = 0; i <= nBest; ++i) {
            ring[r] = bytes[n + i];
            r = (r + 1) % kRing;
        }
        n += nBest + 1;
        ++nTokens;
    }
    // The field has 16 bits; at 32768 bytes or fewer there can be no more than 32768 tokens.
    Put16(out, 2, uint32_t(nTokens));
    return out;
}

std::filesystem::path WriteSebxa(const std::filesystem::path& folder, const std::string& indexName,
                                 const std::vector<SebxaComponent>& components)
{
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> index(128, 0);
    std::memcpy(index.data(), "SSEDINFO", 8);
    index[77] = uint8_t(components.size());
    for (const SebxaComponent& c : components) {
        std::vector<uint8_t> rec(48, 0);
        rec[2] = c.listFlag;
        rec[3] = c.indexId;
        Put32(rec, 4, c.firstPage);
        // The last page is inclusive: 70 pages from page 2 give 71.
        Put32(rec, 8, c.firstPage + uint32_t(c.pages.size()) - 1);
        std::memcpy(rec.data() + 12, c.listing.data(), 4);
        // The name field runs from 17 to the end of the 48-byte record, so a longer name is cut at
        // 31 bytes, while the file on disk keeps the full name.
        std::memcpy(rec.data() + 17, c.name.data(), std::min<size_t>(31, c.name.size()));
        // Comes before the bWriteData test, so a component without a data file is still in the
        // index.
        Append(index, rec);
        if (!c.bWriteData)
            continue;
        const size_t nBlocks = (c.pages.size() + 15) / 16;
        std::vector<uint8_t> file(64 + 4 * nBlocks, 0);
        std::memcpy(file.data(), "SSEDDATA", 8);
        Put16(file, 22, uint32_t(nBlocks));
        for (size_t j = 0; j < nBlocks; ++j) {
            // Taken before the block is appended, so it is the block's start. With 5 blocks the
            // first starts at 64 + 20 = 84.
            Put32(file, 64 + 4 * j, uint32_t(file.size()));
            std::vector<uint8_t> bytes;
            for (size_t p = j * 16; p < c.pages.size() && p < j * 16 + 16; ++p)
                Append(bytes, c.pages[p]);
            Append(file, EncodeSebxaBlock(bytes, c.fillByte));
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test reopens or alters it.
        std::ofstream(folder / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    std::filesystem::path path = folder / indexName;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(index.data()), std::streamsize(index.size()));
    return path;
}

}  // namespace qxtest
