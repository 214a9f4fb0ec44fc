// CStarDictSyn.h -- the .syn synonym file of a StarDict dictionary: other
// spellings of headwords, each naming the index entry it stands for. Its
// page table is kept in an offset file (.syn.ebi) as the index's is, so
// later opens do not walk the file again.
// Owns the mapping and its entry table; borrows nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "formats/CStarDictIndex.h"

class CStarDictSyn
{
public:
    CStarDictSyn() = default;
    virtual ~CStarDictSyn() = default;

    // 1 when the file is mapped and holds at least one complete entry;
    // entries naming an index entry nEntries or beyond are ignored at search.
    // The page table comes from ebiPath when it matches, else it is written
    // there (ebiPath empty: neither).
    int Load(const std::filesystem::path& path, uint32_t nEntries, const std::filesystem::path& ebiPath = {});
    // How the table was made by the last Load (for tests and benchmarks).
    bool FromOffsetFile() const { return m_list.FromOffsetFile(); }
    bool WroteOffsetFile() const { return m_list.WroteOffsetFile(); }
    void Close();

    uint32_t Count() const { return m_list.Count(); }
    // Index entry that synonym i stands for (below the count given to Load),
    // or -1.
    int64_t Target(uint32_t i) const;

    // Appends to entries the index entries of every synonym that matches
    // the query (exactly or as a prefix, as CStarDictWordList::Compare).
    void Find(std::string_view query, bool bExact, std::vector<uint32_t>& entries) const;

private:
    CStarDictIndex m_list;
    uint32_t m_nEntries = 0;
};
