// CHeadwordCache.cpp -- keyed by type, path, folding levels, file size and
// modification time, so a changed file gets a new index.
#include "search/CHeadwordCache.h"

#include <system_error>

#include "match/CHeadwordIndex.h"
#include "reader/COtherFormats.h"

namespace {

std::string Stamp(const std::filesystem::path& path)
{
    std::error_code ec;
    uintmax_t nSize = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    auto t = std::filesystem::last_write_time(path, ec);
    long long nTime = ec ? 0 : static_cast<long long>(t.time_since_epoch().count());
    return std::to_string(nSize) + ":" + std::to_string(nTime);
}

}  // namespace

CHeadwordCache::CHeadwordCache() = default;
CHeadwordCache::~CHeadwordCache() = default;

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::Get(COtherFormats& formats, int nFold)
{
    if (!formats.IsOpen())
        return nullptr;
    const std::filesystem::path& path = formats.GetPath();
    std::string key = std::to_string(formats.GetType()) + "|" + std::to_string(nFold) + "|" + path.string() +
                      "|" + Stamp(path);
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->key == key) {
            m_slots.splice(m_slots.begin(), m_slots, it);
            return m_slots.front().pIndex;
        }
    }
    auto pIndex = std::make_shared<CHeadwordIndex>(nFold);
    formats.ForEachHeadword([&](std::u16string_view head) {
        pIndex->Add(head);
        return 1;
    });
    pIndex->Finish(1);
    ++m_nBuilt;
    if (pIndex->Count() == 0)
        return nullptr;
    // A changed file replaces its old index.
    std::string prefix = key.substr(0, key.rfind('|') + 1);
    m_slots.remove_if([&](const SLOT& s) { return s.key.compare(0, prefix.size(), prefix) == 0; });
    SLOT slot;
    slot.key = key;
    slot.pIndex = pIndex;
    slot.nBytes = pIndex->MemoryBytes();
    m_slots.push_front(std::move(slot));
    size_t nTotal = 0;
    size_t nKept = 0;
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        nTotal += it->nBytes;
        if (nKept > 0 && (nKept >= kMaxIndexes || nTotal > kMaxBytes)) {
            it = m_slots.erase(it);
            continue;
        }
        ++nKept;
        ++it;
    }
    return pIndex;
}
