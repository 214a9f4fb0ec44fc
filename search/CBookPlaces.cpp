// CBookPlaces.cpp -- a sorted array of (headword, text address, heading
// address) records over one headword pool; consecutive entries under the
// same headword share its text in the pool.
#include "search/CBookPlaces.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

auto Key(const ADDRPTR& a)
{
    return std::make_tuple(a.page, a.offs);
}

}  // namespace

CBookPlaces::CBookPlaces() = default;
CBookPlaces::~CBookPlaces() = default;

void CBookPlaces::Add(std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head)
{
    if (text.page == 0 || h.empty() || m_pool.size() + h.size() > std::numeric_limits<uint32_t>::max())
        return;
    if (m_records.empty() || h != m_last) {
        m_nLastAt = uint32_t(m_pool.size());
        m_pool.append(h);
        m_last.assign(h);
    }
    m_records.push_back(RECORD{m_nLastAt, uint32_t(h.size()), PLACE{text, head}});
}

void CBookPlaces::Finish()
{
    std::stable_sort(m_records.begin(), m_records.end(), [&](const RECORD& a, const RECORD& b) {
        const int c = HeadOf(a).compare(HeadOf(b));
        if (c != 0)
            return c < 0;
        return std::tie(a.place.text.page, a.place.text.offs, a.place.head.page, a.place.head.offs) <
               std::tie(b.place.text.page, b.place.text.offs, b.place.head.page, b.place.head.offs);
    });
    m_records.erase(std::unique(m_records.begin(), m_records.end(),
                                [&](const RECORD& a, const RECORD& b) {
                                    return HeadOf(a) == HeadOf(b) && Key(a.place.text) == Key(b.place.text) &&
                                           Key(a.place.head) == Key(b.place.head);
                                }),
                    m_records.end());
    m_records.shrink_to_fit();
    m_last.clear();
    m_last.shrink_to_fit();
}

std::vector<CBookPlaces::PLACE> CBookPlaces::Find(std::u16string_view h) const
{
    auto lo = std::lower_bound(m_records.begin(), m_records.end(), h,
                               [&](const RECORD& r, std::u16string_view v) { return HeadOf(r) < v; });
    std::vector<PLACE> out;
    for (; lo != m_records.end() && HeadOf(*lo) == h; ++lo)
        out.push_back(lo->place);
    return out;
}

size_t CBookPlaces::MemoryBytes() const
{
    return m_pool.capacity() * sizeof(char16_t) + m_records.capacity() * sizeof(RECORD);
}
