// CStarDictSyn.cpp -- the .syn file.
// Layout: entries back to back, no header, sorted as the .idx is:
//   word    UTF-8 bytes ending in 0x00
//   entry   u32 big-endian: index (0-based, file order) of the .idx entry
// The entry count comes from walking the file; synwordcount of the .ifo is
// not needed for that and is not trusted.
#include "formats/CStarDictSyn.h"

namespace {

constexpr size_t kSynTail = 4;

}  // namespace

int CStarDictSyn::Load(const std::filesystem::path& path, uint32_t nEntries, const std::filesystem::path& ebiPath)
{
    Close();
    if (!m_list.LoadList(path, ebiPath, kSynTail, UINT32_MAX))
        return 0;
    m_nEntries = nEntries;
    return 1;
}

void CStarDictSyn::Close()
{
    m_list.Close();
    m_nEntries = 0;
}

int64_t CStarDictSyn::Target(uint32_t i) const
{
    if (i >= m_list.Words().Count())
        return -1;
    const uint8_t* t = m_list.Words().Tail(i);
    const uint32_t n = uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
    return n < m_nEntries ? int64_t(n) : -1;
}

void CStarDictSyn::Find(std::string_view query, bool bExact, std::vector<uint32_t>& entries) const
{
    for (uint32_t i = m_list.Words().LowerBound(query, bExact); i < m_list.Words().Count(); ++i) {
        if (m_list.Words().Compare(i, query, bExact) != 0)
            break;
        const int64_t nTarget = Target(i);
        if (nTarget >= 0)
            entries.push_back(uint32_t(nTarget));
    }
}
