// CPDicReader.cpp -- opening, sequential and hit reading, text conversion.
// The searches are in CPDicSearch.cpp.
#include "formats/CPDicReader.h"

#include <algorithm>
#include <cstring>

#include "formats/Bocu1.h"
#include "formats/CPDicData.h"
#include "formats/CPDicIndex.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

// Opening parses the fixed-size header and builds the index and data objects from it. Reading by
// position, by hit or in sequence goes through SeekIndex, which loads a block, and ReadNext, which
// decodes a record and passes it to FillEntry while its offsets still refer to the loaded block.
// m_nCurIndex links these steps: it is -1 until SeekIndex succeeds, and ReadNext refuses to run
// while it is. Hits hold numbers and pooled copies of headwords, so they do not depend on the
// block buffer.
constexpr size_t kPhoneticEntries = 256;

}  // namespace

CPDicReader::CPDicReader() = default;

CPDicReader::~CPDicReader()
{
    Close();
}

void CPDicReader::Reset()
{
    m_pIndex.reset();
    m_pData.reset();
    m_hits.clear();
    m_pool.clear();
    m_scan = std::u16string();
    m_nCurIndex = -1;
    m_header = PDIC_HEADER();
    m_bOpened = false;
}

int CPDicReader::MakeParts()
{
    uint8_t head[kPDicHeaderSize];
    // A file shorter than the header fails in ReadAt, before anything is parsed.
    if (!m_file.ReadAt(0, head, sizeof(head)) || !ParsePDicHeader(head, sizeof(head), &m_header))
        return 0;
    // Both objects copy m_header, so they can only be built after the parse. The index area itself
    // is not read until the first Load.
    m_pIndex = std::make_unique<CPDicIndex>(&m_file, m_header);
    m_pData = std::make_unique<CPDicData>(&m_file, m_header);
    m_nCurIndex = -1;
    return 1;
}

int CPDicReader::Open(const std::u16string& path)
{
    if (m_bOpened)
        return -1;
    // The file may already be open when MakeParts refuses its header, so either failure goes
    // through Close.
    if (!m_file.Open(ToFsPath(path)) || !MakeParts()) {
        Close();
        return -1;
    }
    m_bOpened = true;
    return 0;
}

void CPDicReader::Close()
{
    m_file.Close();
    Reset();
}

int CPDicReader::Reopen(const std::u16string& path)
{
    if (!m_bOpened)
        return -1;
    // The old parts cache bytes of the old file and have to go. Hits and pool stay, since ReadHit
    // compares their block numbers with the new index.
    m_pIndex.reset();
    m_pData.reset();
    if (!m_file.Open(ToFsPath(path)) || !MakeParts()) {
        Close();
        return -1;
    }
    return 0;
}

const PDIC_HIT* CPDicReader::GetHits(int* pnCount) const
{
    if (pnCount)
        *pnCount = m_hits.empty() ? -1 : int(m_hits.size());
    return m_hits.empty() ? nullptr : m_hits.data();
}

const uint8_t* CPDicReader::GetPool(size_t* pnSize) const
{
    if (pnSize)
        *pnSize = m_pool.size();
    return m_pool.empty() ? nullptr : m_pool.data();
}

void CPDicReader::ClearHits()
{
    m_hits.clear();
    m_pool.clear();
}

void CPDicReader::AddHit(uint32_t nIndex, const PDIC_RECORD& r)
{
    if (m_hits.empty())
        m_hits.reserve(1024);
    PDIC_HIT h;
    h.nIndex = nIndex;
    // The block number comes from the data object, so a hit must be added before another block is
    // loaded.
    h.nBlock = uint32_t(m_pData->CurrentBlock());
    h.nPos = r.nPos;
    // The pool size before the append is the new headword's offset: after headwords of 3 and 5
    // bytes, each with its NUL, the third starts at 10.
    h.nHeadOffs = uint32_t(m_pool.size());
    h.nTransOffs = r.nTransOffs;
    h.nExampleOffs = r.nExampleOffs;
    h.nPronOffs = r.nPronOffs;
    // Only the low 16 bits of the length are kept, but the pool receives the whole headword.
    h.nHeadLen = uint32_t(r.head.size()) & 0xFFFF;
    h.nTransLen = r.nTransLen;
    h.nExampleLen = r.nExampleLen;
    // Length in the low half, level in the high half: length 12 and level 3 give 0x0003000C.
    h.nPronLevel = (r.nPronLen & 0xFFFF) | (uint32_t(r.nLevel) << 16);
    m_hits.push_back(h);
    m_pool.insert(m_pool.end(), r.head.begin(), r.head.end());
    m_pool.push_back(0);
}

int64_t CPDicReader::CurrentBlock() const
{
    return m_pData ? m_pData->CurrentBlock() : -1;
}

uint32_t CPDicReader::CurrentPos() const
{
    return m_pData ? m_pData->CurrentPos() : 0;
}

int CPDicReader::SeekIndex(uint32_t i)
{
    // Cleared before any test, so a failed seek leaves no position behind and ReadNext returns -1
    // until a later seek succeeds.
    m_nCurIndex = -1;
    if (!m_bOpened || !m_pIndex->Load() || i >= m_pIndex->Count())
        return -1;
    const int64_t nBlock = m_pIndex->Block(i);
    // The sign is tested before the cast, which would turn -1 into block 4294967295.
    if (nBlock < 0 || !m_pData->LoadBlock(uint32_t(nBlock)))
        return -1;
    m_nCurIndex = i;
    return 0;
}

int CPDicReader::ReadNext(PDIC_ENTRY* pEntry, const char16_t* pPhonetic, const PDIC_LIMITS& limits)
{
    if (!m_bOpened || m_nCurIndex < 0 || !pEntry)
        return -1;
    PDIC_RECORD r;
    // Each pass moves one index entry on, so a run of empty blocks ends.
    while (!m_pData->NextRecord(&r)) {
        // Past the last entry SeekIndex fails and clears m_nCurIndex, so further calls keep
        // returning -1.
        if (SeekIndex(uint32_t(m_nCurIndex + 1)) != 0)
            return -1;
    }
    FillEntry(r, pEntry, pPhonetic, limits);
    return 0;
}

int CPDicReader::ReadAt(uint32_t nIndex, uint32_t nPos, PDIC_ENTRY* pEntry, const char16_t* pPhonetic,
                        const PDIC_LIMITS& limits)
{
    if (SeekIndex(nIndex) != 0)
        return -1;
    // The wanted record becomes the next one, so the ReadNext below both returns it and moves past
    // it.
    if (!m_pData->SeekRecord(nPos)) {
        m_nCurIndex = -1;
        return -1;
    }
    return ReadNext(pEntry, pPhonetic, limits);
}

int CPDicReader::ReadHit(const PDIC_HIT& hit, PDIC_ENTRY* pEntry, const char16_t* pPhonetic,
                         const PDIC_LIMITS& limits)
{
    // Hits survive a Reopen, so a changed index is caught here before nPos is applied to a
    // different block.
    if (!m_bOpened || !m_pIndex->Load() || m_pIndex->Block(hit.nIndex) != int64_t(hit.nBlock))
        return -1;
    return ReadAt(hit.nIndex, hit.nPos, pEntry, pPhonetic, limits);
}

std::u16string CPDicReader::HitHeadword(const PDIC_HIT& hit, const uint8_t* pPool, size_t nPool) const
{
    if (!m_bOpened || !pPool || hit.nHeadOffs >= nPool)
        return {};
    const uint8_t* p = pPool + hit.nHeadOffs;
    const size_t nAvail = nPool - hit.nHeadOffs;
    const void* pNul = std::memchr(p, 0, nAvail);
    // The end is found by the NUL, not by nHeadLen, which may have been cut to 16 bits; without a
    // NUL the text runs to the pool's end.
    const size_t nLen = pNul ? size_t(static_cast<const uint8_t*>(pNul) - p) : nAvail;
    std::u16string s = m_header.IsBocu1() ? Bocu1ToU16String(p, nLen)
                                          : Cp932ToU16String(std::string_view(reinterpret_cast<const char*>(p), nLen));
    // For example, "abc", a tab and "ABC" give "ABC"; a headword without a tab is returned whole.
    if (m_header.Major() >= 6) {
        const size_t nTab = s.find(u'\t');
        if (nTab != std::u16string::npos)
            s.erase(0, nTab + 1);
    }
    return s;
}

std::u16string CPDicReader::Convert(uint32_t nOffs, uint32_t nLen, size_t nLimit) const
{
    const uint8_t* p = m_pData->Buffer();
    const size_t nSize = m_pData->BufferSize();
    // Testing the offset first keeps nSize - nOffs from wrapping; a text that does not fit in the
    // block gives an empty string.
    if (nLen == 0 || nOffs > nSize || nSize - nOffs < nLen)
        return {};
    // Either encoding gives at most one unit per byte.
    std::u16string s(std::min<size_t>(nLimit, nLen) + 1, u'\0');
    const size_t n = m_header.IsBocu1()
                         ? Bocu1ToUtf16(s.data(), s.size(), p + nOffs, nLen)
                         : Cp932ToUtf16(s.data(), s.size(), reinterpret_cast<const char*>(p) + nOffs, nLen);
    // With nLen 20 and nLimit 50 the buffer had 21 units; the converter's count decides how many
    // of them are text.
    s.resize(n);
    return s;
}

std::u16string CPDicReader::ConvertPron(uint32_t nOffs, uint32_t nLen, size_t nLimit,
                                        const char16_t* pPhonetic) const
{
    const bool bBocu = m_header.IsBocu1();
    if (!pPhonetic || (bBocu && m_header.Major() >= 6))
        return Convert(nOffs, nLen, nLimit);
    const uint8_t* p = m_pData->Buffer();
    const size_t nSize = m_pData->BufferSize();
    if (nLen == 0 || nOffs > nSize || nSize - nOffs < nLen)
        return {};
    std::u16string units;
    // Shift_JIS pronunciations are not decoded through code page 932 here: each byte up to a NUL
    // becomes one unit, which serves as the table index.
    if (bBocu)
        units = Bocu1ToU16String(p + nOffs, nLen);
    else
        for (uint32_t i = 0; i < nLen && p[nOffs + i] != 0; ++i)
            units.push_back(char16_t(p[nOffs + i]));
    std::u16string s;
    for (char16_t c : units) {
        // The pair for unit 65 is at 130 and 131. The upper bound keeps the lookup inside the
        // table's 512 units.
        const bool bMapped = c >= 32 && c < kPhoneticEntries && pPhonetic[2 * c] != 0;
        const size_t nNeed = bMapped && pPhonetic[2 * c + 1] != 0 ? 2 : 1;
        // A pair is written whole or not at all: with room for one unit, a two-unit replacement
        // ends the text. This test also keeps s.size() within nLimit, so the subtraction cannot
        // wrap.
        if (nLimit - s.size() < nNeed)
            break;
        if (!bMapped) {
            s.push_back(c);
            continue;
        }
        s.push_back(pPhonetic[2 * c]);
        if (nNeed == 2)
            s.push_back(pPhonetic[2 * c + 1]);
    }
    return s;
}

void CPDicReader::FillEntry(const PDIC_RECORD& r, PDIC_ENTRY* pEntry, const char16_t* pPhonetic,
                            const PDIC_LIMITS& limits) const
{
    // The headword comes from r.head, the other texts from the block buffer, so r must belong to
    // the block loaded now.
    const uint8_t* pHead = reinterpret_cast<const uint8_t*>(r.head.data());
    std::u16string head(std::min<size_t>(limits.nHead, r.head.size()) + 1, u'\0');
    const size_t nHead = m_header.IsBocu1() ? Bocu1ToUtf16(head.data(), head.size(), pHead, r.head.size())
                                            : Cp932ToUtf16(head.data(), head.size(), r.head.data(), r.head.size());
    // Unlike HitHeadword, this keeps the part before a tab in the headword.
    head.resize(nHead);
    pEntry->head = std::move(head);
    pEntry->trans = Convert(r.nTransOffs, r.nTransLen, limits.nTrans);
    pEntry->example = Convert(r.nExampleOffs, r.nExampleLen, limits.nExample);
    pEntry->pron = ConvertPron(r.nPronOffs, r.nPronLen, limits.nPron, pPhonetic);
    pEntry->nLevel = r.nLevel;
}

int CPDicReader::DumpInfo(char* pBuf, size_t nCap) const
{
    if (!pBuf || nCap == 0)
        return 0;
    // Written before the open test, so a closed reader still leaves an empty string in the buffer.
    pBuf[0] = 0;
    if (!m_bOpened)
        return 0;
    const std::string s = PDicHeaderInfo(m_header, nCap);
    // One byte is held back for the NUL; with nCap 1 the text is empty and the result 0.
    const size_t n = std::min(s.size(), nCap - 1);
    std::memcpy(pBuf, s.data(), n);
    pBuf[n] = 0;
    return int(n);
}
