// FtsTestBook.h -- helpers of the full-text index tests: a one-area book
// text file written into a temporary folder, and searches through the index
// built beside it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "fts/FtsLayout.h"
#include "ftsbuild/CEBFTS.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace ftstest {

// Writes a text file whose only area (id 0x00) holds text, as an EPWING
// HONMON or an EB START below folder; returns its path.
inline std::filesystem::path WriteTextBook(const std::filesystem::path& folder, const std::vector<uint8_t>& text,
                                           bool bEB = false)
{
    qxtest::CTextFileBuilder file;
    file.AddArea(0x00, text);
    const std::filesystem::path path = folder / (bEB ? "START" : "DATA/HONMON");
    return qxtest::WriteFileBytes(path, file.Build()) ? path : std::filesystem::path();
}

// The hits of one search through the index in folder (all of them by default).
inline std::vector<FTS_HIT> SearchIndex(const std::filesystem::path& folder, std::u16string query,
                                        int nMax = 10000000)
{
    CEBFTS fts;
    std::vector<FTS_HIT> hits;
    if (fts.fts_open((folder / FtsLayout::kDbName).u16string()) != 0)
        return hits;
    const int n = fts.fts_search(query, nMax);
    for (int i = 0; i < n; ++i)
        hits.push_back(fts.GetHits()[i]);
    return hits;
}

inline uint32_t PosOf(const ADDRPTR& a)
{
    return a.page * FtsLayout::kPageSize + uint32_t(a.offs);
}

// Text positions of the hits, in their order.
inline std::vector<uint32_t> TextPositions(const std::vector<FTS_HIT>& hits)
{
    std::vector<uint32_t> out;
    for (const FTS_HIT& h : hits)
        out.push_back(PosOf(h.text));
    return out;
}

}  // namespace ftstest
