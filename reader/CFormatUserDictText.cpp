// CFormatUserDictText.cpp -- the entry text and titles of a user dictionary
// behind the book reader. The text at an address is addressed by row id;
// the title is the headword of the side record.
//
// An entry is handed to the page builder as pieces (common/EntryPieces.h),
// one unit per row, written whole or not at all:
//   block 1, block end, headword           (an empty level-1 block first)
//   [row id, line end]                     when there is a headword
//   block 2
//   [pronunciation, break]                 with the phonetic flag
//   TEXT, break                            by the content type
//   [text "【レベル】LEVEL", break]         level above 0
//   block end, line end
// then one unit per linked row while they fit: text "　", row link, break.
// Plain meanings go as plain text with their lines; HTML and XML meanings
// as HTML with script removed here; DSL markup and the cards of a DSL index
// as the pieces of the DSL conversion (formats/DslText.h).
#include "reader/CFormatUserDict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/DslText.h"
#include "reader/CUserDslSource.h"
#include "reader/FormatTable.h"
#include "reader/UserEntryText.h"
#include "text/PlainTextHtml.h"
#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"
#include "text/PathText.h"

namespace {

// Content types of the header.
constexpr int kContentPlain = 0;
constexpr int kContentHtml = 1;
constexpr int kContentXml = 2;
constexpr int kContentDsl = 3;
constexpr int kContentDslIndex = 4;

// Room kept beside the three texts of an entry, and the least text read.
constexpr size_t kEntrySlack = 50;
constexpr int kMinTextRead = 16000;

std::u16string Number(long long n)
{
    char sz[24];
    std::snprintf(sz, sizeof(sz), "%lld", n);
    return AsciiToUtf16(sz);
}

// The headword of side record k in the pool of the list; empty when the
// record or its text lies outside the list.
std::u16string_view PoolHeadword(const CItemList& list, uint32_t k)
{
    const USER_HIT* pHits = list.GetSide<USER_HIT>(kDictTypeUser);
    const uint8_t* pPool = list.GetSidePool(kDictTypeUser);
    if (!pHits || !pPool || k >= uint32_t(list.GetSideCount(kDictTypeUser)))
        return {};
    const USER_HIT& h = pHits[k];
    const uint64_t nEnd = uint64_t(h.poolOffset) + h.headLength;
    if (nEnd > uint64_t(list.GetSidePoolSize(kDictTypeUser)) || h.poolOffset % 2 != 0)
        return {};
    return std::u16string_view(reinterpret_cast<const char16_t*>(pPool + h.poolOffset),
                               h.headLength / 2);
}

// Cuts s to at most nMax units, before a character reference or tag that
// would be cut in two.
void CutWhole(std::u16string& s, size_t nMax)
{
    if (s.size() <= nMax)
        return;
    size_t nSafe = 0;
    bool bInside = false;
    for (size_t i = 0; i < nMax; ++i) {
        if (!bInside)
            nSafe = i;
        if (s[i] == u'&' || s[i] == u'<')
            bInside = true;
        else if (s[i] == u';' || s[i] == u'>')
            bInside = false;
    }
    s.resize(bInside ? nSafe : nMax);
}

}  // namespace

void CFormatUserDict::ContentPieces(const std::u16string& meaning, const std::u16string& headword,
                                    ENTRY_TEXTS& texts)
{
    switch (m_nContentType) {
    case kContentPlain:
        texts.content = meaning;
        texts.kind = PIECE::kPlainLines;
        break;
    case kContentHtml:
    case kContentXml:
        texts.content = SanitiseUserMarkup(meaning);
        texts.kind = PIECE::kHtml;
        break;
    case kContentDsl:
        DslToPieces(meaning, texts.card, headword);
        texts.bCard = true;
        break;
    case kContentDslIndex: {
        std::u16string card;
        if (m_pSource && m_pSource->ReadMeaning(meaning, card))
            DslToPieces(card, texts.card, headword);
        texts.bCard = true;
        break;
    }
    default:
        // Other content types are shown as plain text.
        texts.content = meaning;
        texts.kind = PIECE::kPlainLines;
        break;
    }
}

int CFormatUserDict::PutEntry(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic)
{
    SQL_ROW row;
    if (!m_pStore || nRowId <= 0 || m_pStore->ReadEntry(nRowId, &row) != 0)
        return 0;
    const size_t nTextMax = size_t(std::max(nCapacity, kMinTextRead) / 2);
    const std::u16string meaning(HeadUnits(row.meaning, nTextMax));
    ENTRY_TEXTS texts;
    ContentPieces(meaning, row.headword, texts);
    const std::u16string level = row.level > 0 ? u"【レベル】" + Number(row.level) : std::u16string();
    std::vector<ENTRY_PIECE> pieces = {
        {PIECE::kBlock, 1, {}},
        {PIECE::kBlockEnd, 0, {}},
        {PIECE::kHead, 0, row.headword},
    };
    if (!row.headword.empty()) {
        pieces.push_back({PIECE::kRowId, row.id, {}});
        pieces.push_back({PIECE::kLineEnd, 0, {}});
    }
    pieces.push_back({PIECE::kBlock, 2, {}});
    if (bPhonetic && !row.phonetic.empty()) {
        pieces.push_back({PIECE::kPhonetic, 0, row.phonetic});
        pieces.push_back({PIECE::kBreak, 0, {}});
    }
    if (texts.bCard)
        pieces.insert(pieces.end(), texts.card.pieces.begin(), texts.card.pieces.end());
    else
        pieces.push_back({texts.kind, 0, texts.content});
    pieces.push_back({PIECE::kBreak, 0, {}});
    if (!level.empty()) {
        pieces.push_back({PIECE::kText, 0, level});
        pieces.push_back({PIECE::kBreak, 0, {}});
    }
    pieces.push_back({PIECE::kBlockEnd, 0, {}});
    pieces.push_back({PIECE::kLineEnd, 0, {}});
    // The entry is tried only when its three texts and some room fit.
    if (!sink.Put(pieces, row.headword.size() + meaning.size() + row.phonetic.size() + kEntrySlack))
        return 0;
    // Linked rows: the linked entry's headword, else the link's comment.
    int nAttribute = 0;
    int nRelid = 0;
    int nSeq = 0;
    char16_t comment[kMaxWordUnits + 1];
    for (int id = nRowId; m_pStore->ReadLink(id, &nAttribute, &nRelid, &nSeq, comment,
                                             int(std::size(comment))) == 0;
         id = 0) {
        SQL_ROW linked;
        const std::u16string word = m_pStore->ReadEntry(nRelid, &linked) == 0 && !linked.headword.empty()
                                        ? linked.headword
                                        : std::u16string(comment);
        const ENTRY_PIECE line[] = {
            {PIECE::kText, 0, u"\u3000"},
            {PIECE::kRowLink, nRelid, word},
            {PIECE::kBreak, 0, {}},
        };
        if (!sink.Put(line))
            break;
    }
    return 1;
}

int CFormatUserDict::Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity)
{
    return CopyUtf16(text, pBuffer, nCapacity);
}

int CFormatUserDict::GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                                   int bOneEntry, int bPhonetic)
{
    const USER_HIT* pHits = list.GetSide<USER_HIT>(kDictTypeUser);
    const uint32_t nCount = uint32_t(list.GetSideCount(kDictTypeUser));
    if (!m_pStore || !pHits || k >= nCount || nCapacity < 1)
        return 0;
    int nEntries = 0;
    for (uint32_t i = k; i < nCount && pHits[i].bookNo == pHits[k].bookNo; ++i) {
        if (!PutEntry(int(pHits[i].rowId), sink, nCapacity, bPhonetic))
            break;
        ++nEntries;
        if (bOneEntry)
            break;
    }
    return nEntries;
}

int CFormatUserDict::GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity)
{
    if (nOffset != 0 || nPage > 0x7FFFFFFFu)
        return 0;
    return GetRowEntries(int(nPage), sink, nCapacity, 0);
}

int CFormatUserDict::GetRowEntries(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic)
{
    if (!m_pStore || nCapacity < 1)
        return 0;
    return PutEntry(nRowId, sink, nCapacity, bPhonetic);
}

int CFormatUserDict::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    if (!m_pStore)
        return 0;
    std::u16string out;
    AppendPlainTextHtml(out, PoolHeadword(list, k), false);
    if (nCapacity > 0)
        CutWhole(out, size_t(nCapacity - 1));
    return Deliver(out, pBuffer, nCapacity);
}

