// CPDicSearch.cpp -- headword search and full-text search of CPDicReader.
//
// Headword search: dictionaries of version 6 and later store their sort keys
// normalised, so the query is normalised the same way first. The index names
// the block where the query may start; the scan goes on through the blocks
// after it while their first key is not above the query and ends at the
// first headword above it. Full-text search walks every record of every
// block; BOCU-1 texts are decoded and searched in UTF-16 units (a byte-wise
// match could pair the halves of two different units), Shift_JIS texts are
// searched as stored with the query in code page 932.
#include "formats/Bocu1.h"
#include "formats/CBmhSearch.h"
#include "formats/CPDicData.h"
#include "formats/CPDicIndex.h"
#include "formats/CPDicReader.h"
#include "formats/PDicKey.h"

int CPDicReader::Search(std::u16string_view q, bool bExact, int nMax, bool* pbLimit)
{
    if (pbLimit)
        *pbLimit = false;
    ClearHits();
    m_nCurIndex = -1;
    if (!m_bOpened || q.empty() || !m_pIndex->Load())
        return 0;
    const bool bBocu = m_header.IsBocu1();
    const std::u16string qs = m_header.Major() >= 6 ? NormalisePDicQuery(q) : std::u16string(q);
    const PDIC_QUERY pq = MakePDicQuery(qs, bBocu);
    if (pq.n == 0)
        return 0;
    const bool bCutAtTab = bBocu && bExact && m_header.Major() >= 6;
    const int nFirst = m_pIndex->FindBlock(pq);
    if (nFirst < 0)
        return 0;
    for (uint32_t i = uint32_t(nFirst); i < m_pIndex->Count(); ++i) {
        if (ComparePDicKey(pq, m_pIndex->Key(i)) > 0)
            break;
        if (!m_pData->LoadBlock(uint32_t(m_pIndex->Block(i))))
            break;
        PDIC_RECORD r;
        while (m_pData->NextRecord(&r)) {
            size_t nLen = 0;
            const int c = ComparePDicKey(pq, r.head, bCutAtTab, &nLen);
            if (c > 0)
                return int(m_hits.size());
            if (c < 0)
                continue;
            if (bExact && nLen != pq.n) {
                if (nLen > pq.n)
                    return int(m_hits.size());
                continue;
            }
            AddHit(i, r);
            if (nMax >= 1 && m_hits.size() >= size_t(nMax)) {
                if (pbLimit)
                    *pbLimit = true;
                return int(m_hits.size());
            }
        }
    }
    return int(m_hits.size());
}

int CPDicReader::RecordMatches(const PDIC_RECORD& r, const CBmhSearch<char16_t>& units,
                               const CBmhSearch<char>& bytes, int nWhere)
{
    const uint8_t* pBuf = m_pData->Buffer();
    struct TEXT
    {
        int nBit;
        const uint8_t* p;
        size_t n;
    };
    const TEXT texts[] = {
        {kPDicInHead, reinterpret_cast<const uint8_t*>(r.head.data()), r.head.size()},
        {kPDicInTrans, pBuf + r.nTransOffs, r.nTransLen},
        {kPDicInExample, pBuf + r.nExampleOffs, r.nExampleLen},
    };
    if (m_header.IsBocu1()) {
        for (const TEXT& t : texts) {
            if (!(nWhere & t.nBit) || t.n == 0)
                continue;
            // A byte decodes to at most one unit.
            if (m_scan.size() < t.n + 1)
                m_scan.resize(t.n + 1);
            const size_t n = Bocu1ToUtf16(m_scan.data(), t.n + 1, t.p, t.n);
            if (units.Find(std::u16string_view(m_scan.data(), n)))
                return 1;
        }
        return 0;
    }
    for (const TEXT& t : texts)
        if ((nWhere & t.nBit) && t.n > 0 && bytes.Find(std::string_view(reinterpret_cast<const char*>(t.p), t.n)))
            return 1;
    return 0;
}

int CPDicReader::FullTextSearch(std::u16string_view q, int nMax, bool* pbLimit, const std::atomic<bool>* pAbort,
                                EB_PROGRESS pProgress, void* pContext, int nWhere)
{
    if (pbLimit)
        *pbLimit = false;
    ClearHits();
    m_nCurIndex = -1;
    if (!m_bOpened || q.empty() || !m_pIndex->Load())
        return 0;
    const PDIC_QUERY pq = MakePDicQuery(q, m_header.IsBocu1());
    if (pq.n == 0)
        return 0;
    const CBmhSearch<char16_t> units(pq.u);
    const CBmhSearch<char> bytes(pq.b);
    const uint32_t nCount = m_pIndex->Count();
    for (uint32_t i = 0; i < nCount; ++i) {
        if (!m_pData->LoadBlock(uint32_t(m_pIndex->Block(i))))
            break;
        PDIC_RECORD r;
        while (m_pData->NextRecord(&r)) {
            if (pProgress)
                pProgress(pContext, int(m_hits.size()), int(nCount), int(i));
            if (pAbort && pAbort->load())
                return int(m_hits.size());
            if (!RecordMatches(r, units, bytes, nWhere))
                continue;
            AddHit(i, r);
            if (nMax >= 1 && m_hits.size() >= size_t(nMax)) {
                if (pbLimit)
                    *pbLimit = true;
                return int(m_hits.size());
            }
        }
    }
    return int(m_hits.size());
}
