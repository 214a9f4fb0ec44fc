// CEBIndexSearch.cpp -- which index areas a search of a book reads, in which
// order, with which folding, and how its passes are finished.
//
// Word search: kana-only queries first in the kana index 0x90 (0x30 when
// there is none), then 0x91, 0x92, 0x40, 0x61, 0x50, 0x60; a book without
// any of them is searched in 0x81 and 0x80. The first area that matches
// ends the search. With the inflection option a forward search that found
// nothing is repeated once with the English base form of a query of
// letters and blanks, or else with one character fewer each round while at
// least three characters (EBG books: bytes) remain.
// End-word search: 0x70 (kana-only queries), 0x71 and 0x72, all of them.
// Keyword (0x81) and cross (0x80) searches: one condition per word, or the
// whole query when it is enclosed in double quotes.
// A pass with mode 0 (or a first pass) is finished: sorted, repeated text
// addresses dropped; hits without a heading address (group members of the
// keyword and cross indexes, which word and complex searches may read too)
// first get the one after the heading before them. A search that runs out of memory answers with no hits.
#include "reader/CEBIndexSearch.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reader/CBookView.h"
#include "reader/CEBDecoder.h"
#include "text/Cp932.h"
#include "text/jclib.h"
#include "text/StemWord.h"
#include "text/CharBytes.h"

namespace {

constexpr uint32_t kAreaStyle = 0xFFFFFFFF;   // fold with the area's own style
constexpr uint32_t kPlainStyle = 0xFFFFC0;
constexpr int kHeadingBuffer = 2048;
constexpr int kStemBuffer = 256;
constexpr int kMinShortened = 3;
constexpr uint32_t kWordAreas[] = {0x91, 0x92, 0x40, 0x61, 0x50, 0x60};
constexpr char kWordPunctuation[] = ".,;:!?";

// Byte length of the first n characters of sz.
size_t CharPrefix(const char* sz, size_t nBytes, int n)
{
    size_t i = 0;
    for (int c = 0; c < n && i < nBytes; ++c)
        i += (IsSjisLead(uint8_t(sz[i])) && i + 1 < nBytes) ? 2 : 1;
    return i;
}

int CharCount(const char* sz, size_t nBytes)
{
    int n = 0;
    for (size_t i = 0; i < nBytes; ++n)
        i += (IsSjisLead(uint8_t(sz[i])) && i + 1 < nBytes) ? 2 : 1;
    return n;
}

}  // namespace

CEBIndexSearch::CEBIndexSearch(CBookView* pBook, CEBDecoder* pDecoder)
    : m_pBook(pBook), m_pDecoder(pDecoder)
{
}

CEBIndexSearch::~CEBIndexSearch() = default;

bool CEBIndexSearch::IsBook() const
{
    const int nType = m_pBook->GetType();
    return m_pBook->IsOpened() && (nType == kDictTypeEB || nType == kDictTypeEPWING);
}

bool CEBIndexSearch::HaveId(uint32_t id) const
{
    return IsBook() && m_pBook->FindAreaById(id) != nullptr;
}

int CEBIndexSearch::NoMemory()
{
    m_hits.DropHits();
    return 0;
}

int CEBIndexSearch::LookUp(const AREA_INFO& area, const char* szQuery, uint32_t nFoldStyle, int bSpace,
                           int bExact, int cond, int mode)
{
    EB_KEY folded;
    uint32_t nStyle = nFoldStyle == kAreaStyle ? StyleWord(area.style) : nFoldStyle;
    FoldQuery(szQuery, nStyle, bSpace, m_pBook->IsEBG(), folded);
    uint32_t nLeaf = m_leaves.FindLeaf(area, folded);
    if (nLeaf == 0)
        return 0;
    return m_leaves.ScanLeaves(area, nLeaf, folded, bExact, cond, mode);
}

void CEBIndexSearch::Finish(int mode, int bFillHeadings)
{
    if (mode != 0 && m_hits.HasSorted())
        return;
    if (bFillHeadings)
        FillHeadings();
    m_hits.FinishHits(0);
}

int CEBIndexSearch::WordAreas(const char* szQuery, int bExact, int cond, int mode)
{
    uint32_t ids[10];
    int nIds = 0;
    if (IsKanaOnly(szQuery)) {
        if (HaveId(0x90))
            ids[nIds++] = 0x90;
        else if (HaveId(0x30))
            ids[nIds++] = 0x30;
    }
    for (uint32_t id : kWordAreas)
        if (HaveId(id))
            ids[nIds++] = id;
    if (nIds == 0 && !HaveId(0x90) && !HaveId(0x30)) {
        if (HaveId(0x81))
            ids[nIds++] = 0x81;
        if (HaveId(0x80))
            ids[nIds++] = 0x80;
    }
    for (int i = 0; i < nIds; ++i) {
        const AREA_INFO* pArea = m_pBook->FindAreaById(ids[i]);
        int n = LookUp(*pArea, szQuery, kAreaStyle, 1, bExact, cond, mode);
        if (n > 0)
            return n;
        if (m_hits.IsStopped() || m_hits.IsOutOfMemory())
            break;
    }
    return 0;
}

int CEBIndexSearch::WordSearch(const char* szQuery, int bExact, int cond, int mode)
{
    m_nLastMatched = 0;
    if (!IsBook() || !szQuery)
        return 0;
    int n = WordAreas(szQuery, bExact, cond, mode);
    if (n == 0 && m_bInflect && !bExact && !m_hits.IsStopped() && !m_hits.IsOutOfMemory()) {
        const size_t nBytes = std::min<size_t>(std::strlen(szQuery), kMaxQueryBytes);
        if (IsLettersAndBlanks(szQuery)) {
            char stem[kStemBuffer];
            if (StemWord(szQuery, stem, sizeof(stem)) > 0 && std::strcmp(stem, szQuery) != 0)
                n = WordAreas(stem, bExact, cond, mode);
        } else {
            const bool bEBG = m_pBook->IsEBG();
            int nChars = bEBG ? int(nBytes) : CharCount(szQuery, nBytes);
            char shorter[kMaxQueryBytes + 1];
            while (--nChars >= kMinShortened && !m_hits.IsStopped() && !m_hits.IsOutOfMemory()) {
                size_t nKeep = bEBG ? size_t(nChars) : CharPrefix(szQuery, nBytes, nChars);
                std::memcpy(shorter, szQuery, nKeep);
                shorter[nKeep] = 0;
                n = WordAreas(shorter, bExact, cond, mode);
                if (n > 0)
                    break;
            }
        }
    }
    m_nLastMatched = n;
    if (m_hits.IsOutOfMemory())
        return NoMemory();
    Finish(mode, 1);   // the keyword and cross indexes it may fall back to
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

int CEBIndexSearch::EndwordSearch(const char* szQuery, int cond, int mode)
{
    m_nLastMatched = 0;
    if (!IsBook() || !szQuery)
        return 0;
    const bool bKana = IsKanaOnly(szQuery);
    for (uint32_t id : {0x70u, 0x71u, 0x72u}) {
        if ((id == 0x70 && !bKana) || !HaveId(id))
            continue;
        m_nLastMatched += LookUp(*m_pBook->FindAreaById(id), szQuery, kAreaStyle, 1, 0, cond, mode);
        if (m_hits.IsStopped() || m_hits.IsOutOfMemory())
            break;
    }
    if (m_hits.IsOutOfMemory())
        return NoMemory();
    Finish(mode, 0);
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

int CEBIndexSearch::KeywordSearch(const char* szQuery, int* pCond, int mode)
{
    return ConditionSearch(0x81, szQuery, pCond, mode);
}

int CEBIndexSearch::CrossSearch(const char* szQuery, int* pCond, int mode)
{
    return ConditionSearch(0x80, szQuery, pCond, mode);
}

int CEBIndexSearch::ConditionSearch(uint32_t id, const char* szQuery, int* pCond, int mode)
{
    const AREA_INFO* pArea = IsBook() && szQuery ? m_pBook->FindAreaById(id) : nullptr;
    if (!pArea)
        return 0;
    int nCond = pCond ? *pCond : 0;
    const size_t nLength = std::min<size_t>(std::strlen(szQuery), kMaxQueryBytes);
    // The words: [start, end) byte ranges of the query.
    size_t starts[kMaxQueryBytes], ends[kMaxQueryBytes];
    int nWords = 0;
    if (nLength >= 3 && szQuery[0] == '"' && szQuery[nLength - 1] == '"') {
        starts[0] = 1;
        ends[0] = nLength - 1;
        nWords = 1;
    } else {
        size_t i = 0;
        while (i < nLength) {
            size_t nStart = i;
            while (i < nLength) {
                const uint8_t b = uint8_t(szQuery[i]);
                if (b == ' ' || (b == 0x81 && i + 1 < nLength && uint8_t(szQuery[i + 1]) == 0x40))
                    break;
                i += (IsSjisLead(b) && i + 1 < nLength) ? 2 : 1;
            }
            size_t nEnd = i;
            if (m_bWordMode)
                while (nEnd > nStart && std::strchr(kWordPunctuation, szQuery[nEnd - 1]))
                    --nEnd;
            if (nEnd > nStart) {
                starts[nWords] = nStart;
                ends[nWords] = nEnd;
                ++nWords;
            }
            if (i < nLength)
                i += uint8_t(szQuery[i]) == ' ' ? 1 : 2;
        }
    }
    for (int w = 0; w < nWords; ++w, ++nCond) {
        char word[kMaxQueryBytes + 1];
        std::memcpy(word, szQuery + starts[w], ends[w] - starts[w]);
        word[ends[w] - starts[w]] = 0;
        const int nMode = w == 0 ? mode : 1;
        LookUp(*pArea, word, kAreaStyle, 1, 0, nCond, nMode);
        if (!m_hits.IsOutOfMemory())
            Finish(nMode, 1);
        if (m_hits.IsOutOfMemory()) {
            m_hits.DropHits();
            break;
        }
        if (m_hits.IsStopped())
            break;
    }
    if (pCond && nWords > 0)
        *pCond = nCond - 1 > 0 ? nCond - 1 : 0;
    return m_hits.GetCount();
}

void CEBIndexSearch::FillHeadings()
{
    const int n = m_hits.GetAppended();
    ADDRPTR prevEnd;
    char buf[kHeadingBuffer];
    for (int i = 0; i < n; ++i) {
        HIT_ITEM& h = m_hits.Record(i);
        if (h.head.page == 0 && h.head.offs == 0)
            h.head = prevEnd;
        // Where this heading ends matters only to a next record without one.
        const bool bNextLacks = i + 1 < n && m_hits.Record(i + 1).head.page == 0 &&
                                m_hits.Record(i + 1).head.offs == 0;
        if (!bNextLacks || h.head.page == 0) {
            prevEnd = ADDRPTR();
            continue;
        }
        m_pBook->Cursor().SetPage(h.head.page);
        if (h.head.offs > 0)
            m_pBook->Cursor().SetOffset(h.head.offs);
        size_t nLength = 0;
        m_pDecoder->ReadHeading(buf, sizeof(buf), &nLength);
        prevEnd = m_pDecoder->GetTextEnd();
    }
}

int CEBIndexSearch::ScanText(const char* szQuery, EB_PROGRESS pfnProgress, void* pContext, int cond,
                             int mode)
{
    if (!IsBook() || !szQuery)
        return 0;
    m_text.ScanText(szQuery, pfnProgress, pContext, cond, mode);
    if (m_hits.IsOutOfMemory())
        return NoMemory();
    Finish(mode, 0);
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

namespace {

constexpr uint16_t kIndent = 0x1F09;

// The forms a character of the text takes in the full-text index, as the
// first character of its n-grams: its Shift_JIS code, the single byte it
// becomes in narrow text (letters lowered) and, for a capital letter, the
// small one (the scan compares them as one). Symbols and blanks (rows 1
// and 2), which the index may leave out, are no anchors.
void AddAnchor(uint16_t unit, std::vector<std::vector<char16_t>>& anchors)
{
    const int nRow = unit >> 8, nCell = unit & 0xFF;
    if (nRow < 0x23 || nRow > 0x7E || nCell < 0x21 || nCell > 0x7E)
        return;
    std::vector<char16_t> forms;
    const auto add = [&forms](uint16_t nSjis) {
        std::string bytes;
        if (nSjis > 0xFF)
            bytes += char(nSjis >> 8);
        bytes += char(nSjis & 0xFF);
        const std::u16string text = Cp932ToU16String(bytes);
        if (text.size() == 1 && std::find(forms.begin(), forms.end(), text[0]) == forms.end())
            forms.push_back(text[0]);
    };
    std::vector<uint16_t> codes{unit};
    if (unit >= 0x2341 && unit <= 0x235A)
        codes.push_back(uint16_t(unit + 0x20));
    for (uint16_t code : codes) {
        const uint16_t nSjis = jclib::JisToSjis(code);
        add(nSjis);
        if (nSjis < 0x829F) {
            uint16_t nHalf = jclib::ToHalfWidth(nSjis);
            if (nHalf >= 'A' && nHalf <= 'Z')
                nHalf = uint16_t(nHalf - 'A' + 'a');
            add(nHalf);
        }
    }
    if (!forms.empty())
        anchors.push_back(std::move(forms));
}
constexpr uint16_t kTextBegin = 0x1F02;
constexpr uint16_t kKeyword = 0x1F41;
constexpr int kPageSize = 2048;

struct FTS_ADD
{
    CEBHitStore* pHits;
    CBlockCursor* pCursor;
    int cond;
    int mode;
};

// The index records an entry at its first-level indent (0x1F09 0001) where
// the book has them, the text scan at the keyword or text-begin code that
// follows such an indent. The hit is moved to that code, so that a search
// finds the same entries with the index and without it.
ADDRPTR ScanEntryStart(CBlockCursor& cursor, const ADDRPTR& entry)
{
    if (!cursor.SetPage(entry.page) || (entry.offs > 0 && !cursor.SetOffset(entry.offs)))
        return entry;
    if (cursor.ReadWord() != kIndent || cursor.ReadWord() != 1)
        return entry;
    ADDRPTR code;
    code.page = cursor.GetPage();
    code.offs = int16_t(cursor.GetOffset());
    if (code.offs >= kPageSize) {
        ++code.page;
        code.offs = 0;
    }
    const uint16_t next = cursor.ReadWord();
    return next == kKeyword || next == kTextBegin ? code : entry;
}

int AddFullTextHit(void* pContext, const ADDRPTR& entry)
{
    FTS_ADD* p = static_cast<FTS_ADD*>(pContext);
    if (p->pHits->IsStopped())
        return -1;
    const ADDRPTR start = ScanEntryStart(*p->pCursor, entry);
    return p->pHits->AddHit(start, start, p->cond, p->mode);
}

}  // namespace

int CEBIndexSearch::SearchFullText(const char* szQuery, int cond, int mode)
{
    const AREA_INFO* pText = IsBook() && szQuery ? m_pBook->FindAreaById(0x00) : nullptr;
    if (!pText || m_hits.IsStopped())
        return 0;
    std::vector<uint16_t> units;
    bool bHalfLast = false;
    // Kana and kanji stand in the index as the scan compares them, one
    // unbroken run a bigram chain. Any other query (several words, letters
    // or digits, which the index keeps narrow and lowered, bytes): the
    // index finds where its rarest character stands, and only the entries
    // there are read the way the scan reads them, so the hits are the
    // scan's.
    const auto isKanaOrKanji = [](uint16_t u) { return u >= 0x2421 && u <= 0x7E7E && (u & 0xFF) >= 0x21; };
    if (m_text.UnitsOf(szQuery, units, bHalfLast) &&
        (szQuery[0] == '#' || bHalfLast || !std::all_of(units.begin(), units.end(), isKanaOrKanji))) {
        std::vector<std::vector<char16_t>> anchors;
        for (size_t i = 0; i < units.size(); ++i)
            if (!(bHalfLast && i + 1 == units.size()))
                AddAnchor(units[i], anchors);
        std::vector<CFtsBookSearch::PAGE_RANGE> ranges;
        if (anchors.empty() || !m_fts.CandidatePages(m_pBook->BookFile().GetPath(), pText->firstPage, anchors, ranges))
            return ScanText(szQuery, nullptr, nullptr, cond, mode);
        std::vector<std::pair<uint32_t, uint32_t>> pages;
        for (const CFtsBookSearch::PAGE_RANGE& r : ranges)
            pages.emplace_back(r.nFirst, r.nLast);
        m_text.ScanPages(szQuery, pages, cond, mode);
        if (m_hits.IsOutOfMemory())
            return NoMemory();
        Finish(mode, 0);
        return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
    }
    FTS_ADD add{&m_hits, &m_pBook->Cursor(), cond, mode};
    m_fts.Search(m_pBook->BookFile().GetPath(), pText->firstPage, szQuery, m_hits.GetMaxHits(), AddFullTextHit,
                 &add);
    if (m_hits.IsOutOfMemory())
        return NoMemory();
    Finish(mode, 0);
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

int CEBIndexSearch::SearchArea(const AREA_INFO& area, const char* szQuery, int cond)
{
    if (!IsBook() || !szQuery)
        return 0;
    const int mode = cond > 0 ? 1 : 0;
    LookUp(area, szQuery, kPlainStyle, 0, 0, cond, mode);
    if (m_hits.IsOutOfMemory())
        return NoMemory();
    Finish(mode, 1);   // a complex condition may name a keyword or cross index
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

int CEBIndexSearch::ParseMenu(uint32_t nPage, int nOffset)
{
    if (!IsBook()) {
        m_hits.ClearHits();
        return 0;
    }
    m_text.ParseMenu(nPage, nOffset);
    return m_hits.IsOutOfMemory() ? NoMemory() : m_hits.GetCount();
}

int CEBIndexSearch::HaveWordSearch() const
{
    for (uint32_t id : {0x90u, 0x30u, 0x91u, 0x92u, 0x40u, 0x61u, 0x50u, 0x60u})
        if (HaveId(id))
            return 1;
    return 0;
}

int CEBIndexSearch::HaveEndwordSearch() const
{
    return HaveId(0x70) || HaveId(0x71) || HaveId(0x72);
}

int CEBIndexSearch::HaveKeywordSearch() const
{
    return HaveId(0x81);
}

int CEBIndexSearch::HaveCrossSearch() const
{
    return HaveId(0x80);
}

int CEBIndexSearch::HaveMenu() const
{
    return HaveId(0x01) || HaveId(0x20);
}

int CEBIndexSearch::HaveComplexSearch() const
{
    return HaveId(0xFF);
}

int CEBIndexSearch::HaveGraphicMenu() const
{
    for (uint32_t id : {0x10u, 0x11u, 0xEEu, 0x0Eu, 0x0Fu})
        if (HaveId(id))
            return 1;
    return 0;
}

int CEBIndexSearch::HaveFullText() const
{
    return IsBook() ? CFtsBookSearch::HasIndex(m_pBook->BookFile().GetPath(), m_cacheFolder) : 0;
}
