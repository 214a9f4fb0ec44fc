// CPDicIndex.h -- the index area of a PDIC dictionary: one entry per data
// block, each the block's number and its first headword.
// Borrows the file (owned by CPDicReader, which outlives this object) and
// keeps its own copy of the index bytes. Loaded once, on first use; the
// entries read stay valid until Load is called again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/PDicHeader.h"
#include "formats/PDicKey.h"

class CPDicFile;

class CPDicIndex
{
public:
    CPDicIndex(const CPDicFile* pFile, const PDIC_HEADER& header);
    virtual ~CPDicIndex();

    // Reads the index area: 1 when at least the area could be read (a
    // damaged entry ends the list early), 0 when the area lies outside the
    // file. Later calls return the first answer without reading again.
    int Load();

    // Entries read; at most the header's nindex2.
    uint32_t Count() const { return uint32_t(m_entries.size()); }
    // Block number of entry i, or -1 when there is no entry i.
    int64_t Block(uint32_t i) const;
    // Key bytes of entry i (without its NUL), empty when there is no entry i.
    // Valid until the next Load.
    std::string_view Key(uint32_t i) const;

    // The entry whose block may hold the first headword at or above q: the
    // last entry whose key is below q over n, or 0. -1 when no index.
    int FindBlock(const PDIC_QUERY& q) const;

private:
    struct ENTRY
    {
        uint32_t nKeyPos;    // key offset in m_area
        uint32_t nBlock;
        uint32_t nKeyLen;
    };
    const CPDicFile* m_pFile;    // borrowed from CPDicReader
    PDIC_HEADER m_header;
    std::vector<uint8_t> m_area;
    std::vector<ENTRY> m_entries;
    bool m_bLoaded = false;
    int m_nLoadResult = 0;
};
