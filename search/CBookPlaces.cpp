// CBookPlaces.cpp -- a sorted array of (headword, text address, heading
// address) records over one headword pool; consecutive entries under the
// same headword share its text in the pool.
#include "search/CBookPlaces.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

template <class R>
auto Order(const R& r)
{
    return std::make_tuple(r.nTextPage, r.nTextOffs, r.nHeadPage, r.nHeadOffs);
}

}  // namespace

CBookPlaces::CBookPlaces() = default;
CBookPlaces::~CBookPlaces() = default;

// Points the read side at the vectors built here and lets go of a mapped image. Growing or
// shrinking either container can move its storage, so this must follow each such change before
// HeadOf or Find reads.
void CBookPlaces::Bind()
{
    m_pImage.reset();
    m_pRecords = m_records.data();
    m_nRecords = m_records.size();
    m_poolView = m_pool;
}

void CBookPlaces::Add(std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head)
{
    // Subtracting from the limit instead of adding to the pool size keeps the test from wrapping;
    // offsets must fit the 32-bit nAt.
    if (text.page == 0 || h.empty() || h.size() > std::numeric_limits<uint32_t>::max() - m_pool.size())
        return;
    // Adding "cat", "cat", "dog" leaves "catdog" in the pool, with nAt 0, 0 and 3. A headword that
    // returns after another is stored again, which is harmless because records compare by text,
    // not by nAt.
    if (m_records.empty() || h != m_last) {
        m_nLastAt = uint32_t(m_pool.size());
        m_pool.append(h);
        m_last.assign(h);
    }
    m_records.push_back(RECORD{m_nLastAt, uint32_t(h.size()), text.page, head.page, text.offs, head.offs});
    Bind();
}

void CBookPlaces::Finish()
{
    Bind();
    // Only records move; the pool stays put, so their offsets remain valid.
    std::stable_sort(m_records.begin(), m_records.end(), [&](const RECORD& a, const RECORD& b) {
        const int c = HeadOf(a).compare(HeadOf(b));
        return c != 0 ? c < 0 : Order(a) < Order(b);
    });
    // unique drops only neighbours, so it relies on the sort above using the same keys.
    m_records.erase(std::unique(m_records.begin(), m_records.end(),
                                [&](const RECORD& a, const RECORD& b) {
                                    return HeadOf(a) == HeadOf(b) && Order(a) == Order(b);
                                }),
                    m_records.end());
    m_records.shrink_to_fit();
    m_last.clear();
    m_last.shrink_to_fit();
    Bind();
}

std::vector<CBookPlaces::PLACE> CBookPlaces::Find(std::u16string_view h) const
{
    const RECORD* pEnd = m_pRecords + m_nRecords;
    // Binary search needs the order Finish leaves.
    const RECORD* lo = std::lower_bound(m_pRecords, pEnd, h,
                                        [&](const RECORD& r, std::u16string_view v) { return HeadOf(r) < v; });
    std::vector<PLACE> out;
    for (; lo != pEnd && HeadOf(*lo) == h; ++lo) {
        PLACE p;
        p.text.page = lo->nTextPage;
        p.text.offs = lo->nTextOffs;
        p.head.page = lo->nHeadPage;
        p.head.offs = lo->nHeadOffs;
        out.push_back(p);
    }
    return out;
}

size_t CBookPlaces::MemoryBytes() const
{
    // A mapped file costs the pages read, not its size.
    return m_pool.capacity() * sizeof(char16_t) + m_records.capacity() * sizeof(RECORD);
}
