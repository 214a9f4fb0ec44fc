// CEBHitStore.cpp -- adding, marking, finishing and dropping the hits of a
// book search.
//
// A first pass (mode 0) appends records marked with its condition number;
// finishing sorts them by text address and heading and keeps one record per
// text address. Later passes of the same search look the text address up in
// that sorted index: an AND pass (mode 1) raises the marks that have reached
// the previous condition, a NOT pass (mode 2) lowers the marks of the
// current one, so that only hits that met every condition carry the last
// condition number when they are delivered.
#include "reader/CEBHitStore.h"

#include <algorithm>
#include <new>

namespace {

bool TextLess(const HIT_ITEM& a, const HIT_ITEM& b)
{
    if (a.text.page != b.text.page)
        return a.text.page < b.text.page;
    return a.text.offs < b.text.offs;
}

bool HitLess(const HIT_ITEM& a, const HIT_ITEM& b)
{
    if (a.text.page != b.text.page)
        return a.text.page < b.text.page;
    if (a.text.offs != b.text.offs)
        return a.text.offs < b.text.offs;
    if (a.head.page != b.head.page)
        return a.head.page < b.head.page;
    return a.head.offs < b.head.offs;
}

}  // namespace

// The room for the first hits is taken at the first one: the reader of a
// format that is not a book never adds any.
CEBHitStore::CEBHitStore() = default;

CEBHitStore::~CEBHitStore() = default;

void CEBHitStore::SetMaxHits(int n)
{
    if (n >= 1)
        m_nMaxHits = n;
}

int CEBHitStore::AddHit(const ADDRPTR& text, const ADDRPTR& head, int cond, int mode)
{
    if (m_bNoMemory)
        return -1;
    if (cond == 0 && (m_nCount + 1 >= m_nMaxHits || (m_bIncremental && m_nCount >= kIncrementalHits))) {
        m_bTruncated = 1;
        return -1;
    }
    if (mode == 0) {
        if (m_bSorted) {
            m_sorted.clear();
            m_bSorted = false;
            m_nCount = int(m_hits.size());
        }
        HIT_ITEM h;
        h.head = head;
        h.text = text;
        h.valid = 1;
        h.matched = int8_t(cond);
        try {
            if (m_hits.capacity() == 0)
                m_hits.reserve(kFirstCapacity);
            m_hits.push_back(h);
        } catch (const std::bad_alloc&) {
            m_bNoMemory = 1;
            return -1;
        }
        m_nCount = int(m_hits.size());
        return m_nCount;
    }
    for (int i = FindText(text); i >= 0 && i < int(m_sorted.size()); ++i) {
        HIT_ITEM& h = m_hits[m_sorted[size_t(i)]];
        if (h.text != text) {
            if (m_bByText)
                break;
            continue;
        }
        if (mode == 1 && h.matched == cond - 1)
            h.matched = int8_t(cond);
        else if (mode == 2 && h.matched == cond)
            h.matched = int8_t(cond - 1);
    }
    return m_nCount;
}

// Position of the first sorted hit with this text address, or -1.
int CEBHitStore::FindText(const ADDRPTR& text) const
{
    if (!m_bSorted)
        return -1;
    if (!m_bByText) {
        for (size_t i = 0; i < m_sorted.size(); ++i)
            if (m_hits[m_sorted[i]].text == text)
                return int(i);
        return -1;
    }
    HIT_ITEM key;
    key.text = text;
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                               [this](uint32_t n, const HIT_ITEM& k) { return TextLess(m_hits[n], k); });
    if (it == m_sorted.end() || m_hits[*it].text != text)
        return -1;
    return int(it - m_sorted.begin());
}

void CEBHitStore::FinishHits(int bKeepOrder)
{
    m_sorted.clear();
    m_bSorted = false;
    m_nCount = int(m_hits.size());
    try {
        m_sorted.resize(m_hits.size());
    } catch (const std::bad_alloc&) {
        m_bNoMemory = 1;
        DropHits();
        return;
    }
    for (size_t i = 0; i < m_hits.size(); ++i) {
        m_hits[i].valid = 1;
        m_sorted[i] = uint32_t(i);
    }
    const bool bSort = !bKeepOrder && !(m_bIncremental && m_nCount > kIncrementalHits);
    if (bSort) {
        std::stable_sort(m_sorted.begin(), m_sorted.end(),
                         [this](uint32_t a, uint32_t b) { return HitLess(m_hits[a], m_hits[b]); });
        size_t nKept = 0;
        for (size_t i = 0; i < m_sorted.size(); ++i) {
            HIT_ITEM& h = m_hits[m_sorted[i]];
            if (nKept > 0 && m_hits[m_sorted[nKept - 1]].text == h.text) {
                h.valid = 0;
                continue;
            }
            m_sorted[nKept++] = m_sorted[i];
        }
        m_sorted.resize(nKept);
    }
    m_nCount = int(m_sorted.size());
    m_bSorted = true;
    m_bByText = bSort;
}

int CEBHitStore::CountMarked(int nLastCond) const
{
    int n = 0;
    for (int i = 0; i < m_nCount; ++i)
        if (m_hits[m_sorted[size_t(i)]].matched == nLastCond)
            ++n;
    return n;
}

const HIT_ITEM* CEBHitStore::GetSorted(int n) const
{
    if (!m_bSorted || n < 0 || n >= m_nCount)
        return nullptr;
    return &m_hits[m_sorted[size_t(n)]];
}

void CEBHitStore::DropHits()
{
    m_hits.clear();
    m_sorted.clear();
    m_bSorted = false;
    m_nCount = 0;
}

void CEBHitStore::ClearHits()
{
    DropHits();
    if (m_hits.capacity() > size_t(kFirstCapacity)) {
        std::vector<HIT_ITEM> fresh;
        m_hits.swap(fresh);
        try {
            m_hits.reserve(kFirstCapacity);
        } catch (const std::bad_alloc&) {
            // the first AddHit asks again
        }
    }
    m_bTruncated = 0;
    m_bNoMemory = 0;
    m_nStop.store(0);
}

int CEBHitStore::DeliverHits(CItemList* pList, int nStart, int nLastCond)
{
    if (!pList || nStart < 0 || !m_bSorted || m_nCount == 0) {
        DropHits();
        return 0;
    }
    if (nStart == 0)
        pList->Clear();
    const int n = CountMarked(nLastCond);
    if (pList->SetCount(nStart + n) != nStart + n) {
        DropHits();
        return 0;
    }
    HIT_ITEM* pOut = pList->GetHits() + nStart;
    for (int i = 0; i < m_nCount; ++i) {
        const HIT_ITEM& h = m_hits[m_sorted[size_t(i)]];
        if (h.matched != nLastCond)
            continue;
        *pOut = h;
        pOut->valid = 1;
        pOut->dictNo = 0;
        ++pOut;
    }
    DropHits();
    return n;
}
