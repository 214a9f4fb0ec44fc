// CFormatUserDictText.cpp -- the entry text and titles of a user dictionary
// behind the book reader. The text at an address is addressed by row id;
// the title is the headword of the side record.
//
// Entry layout (one per row; a row is written whole or not at all):
//   <div class="i1"></div> HEADWORD in the headword markup (TaggedText.h)
//   <ID id="ROW">  </ID> CR
//   <div class="i2">
//   [/<PHO>PRONUNCIATION</PHO>/ CR <BR>]      with the phonetic flag
//   TEXT CR <BR>                              by the content type
//   [【レベル】LEVEL CR <BR>]                  level above 0
//   </div> CR
//   {　<A href="$row(ROW)">LINKED WORD</A> CR <BR>}  each linked row that fits
// Plain texts (headword, pronunciation, linked words, plain meanings) are
// escaped; HTML and XML meanings keep their markup without script; DSL
// markup and the cards of a DSL index go through the DSL conversion.
#include "reader/CFormatUserDict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "reader/CUserDslSource.h"
#include "reader/FormatTable.h"
#include "reader/TaggedText.h"
#include "reader/UserEntryText.h"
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

void CFormatUserDict::AppendContent(std::u16string& out, const std::u16string& meaning)
{
    switch (m_nContentType) {
    case kContentPlain:
        AppendUserPlain(out, meaning, true);
        break;
    case kContentHtml:
    case kContentXml:
        AppendUserMarkup(out, meaning);
        break;
    case kContentDsl:
        CUserDslSource::AppendDsl(out, meaning);
        break;
    case kContentDslIndex: {
        std::u16string card;
        if (m_pSource && m_pSource->ReadMeaning(meaning, card))
            CUserDslSource::AppendDsl(out, card);
        break;
    }
    default:
        // Other content types are shown as plain text.
        AppendUserPlain(out, meaning, true);
        break;
    }
}

int CFormatUserDict::AppendEntry(int nRowId, std::u16string& out, int nCapacity, int bPhonetic)
{
    SQL_ROW row;
    if (!m_pStore || nRowId <= 0 || m_pStore->ReadEntry(nRowId, &row) != 0)
        return 0;
    const size_t nTextMax = size_t(std::max(nCapacity, kMinTextRead) / 2);
    const std::u16string meaning(HeadUnits(row.meaning, nTextMax));
    if (out.size() + row.headword.size() + meaning.size() + row.phonetic.size() + kEntrySlack >=
        size_t(nCapacity))
        return 0;
    std::u16string piece = u"<div class=\"i1\"></div>" + AsciiToUtf16(tagged::kHeadHtml);
    if (!row.headword.empty()) {
        AppendUserPlain(piece, row.headword, false);
        piece += AsciiToUtf16(tagged::kHeadHtmlEnd) + u"<ID id=\"" + Number(row.id) + u"\">  </ID>\r";
    } else {
        piece += AsciiToUtf16(tagged::kHeadHtmlEnd);
    }
    piece += u"<div class=\"i2\">";
    if (bPhonetic && !row.phonetic.empty()) {
        piece += u"/<PHO>";
        AppendUserPlain(piece, row.phonetic, false);
        piece += u"</PHO>/\r<BR>";
    }
    AppendContent(piece, meaning);
    piece += u"\r<BR>";
    if (row.level > 0)
        piece += u"【レベル】" + Number(row.level) + u"\r<BR>";
    piece += u"</div>\r";
    if (out.size() + piece.size() >= size_t(nCapacity))
        return 0;
    out += piece;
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
        std::u16string line = u"\u3000<A href=\"$row(" + Number(nRelid) + u")\">";
        AppendUserPlain(line, word, false);
        line += u"</A>\r<BR>";
        if (out.size() + line.size() >= size_t(nCapacity))
            break;
        out += line;
    }
    return 1;
}

int CFormatUserDict::Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity)
{
    return CopyUtf16(text, pBuffer, nCapacity);
}

int CFormatUserDict::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity,
                                int bOneEntry, int bPhonetic)
{
    const USER_HIT* pHits = list.GetSide<USER_HIT>(kDictTypeUser);
    const uint32_t nCount = uint32_t(list.GetSideCount(kDictTypeUser));
    if (!m_pStore || !pHits || k >= nCount || !pBuffer || nCapacity < 1)
        return 0;
    std::u16string out;
    for (uint32_t i = k; i < nCount && pHits[i].bookNo == pHits[k].bookNo; ++i) {
        if (!AppendEntry(int(pHits[i].rowId), out, nCapacity, bPhonetic) || bOneEntry)
            break;
    }
    return Deliver(out, pBuffer, nCapacity);
}

int CFormatUserDict::GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity)
{
    if (nOffset != 0 || nPage > 0x7FFFFFFFu)
        return 0;
    return GetRowText(int(nPage), pBuffer, nCapacity, 0);
}

int CFormatUserDict::GetRowText(int nRowId, char16_t* pBuffer, int nCapacity, int bPhonetic)
{
    if (!m_pStore || !pBuffer || nCapacity < 1)
        return 0;
    std::u16string out;
    AppendEntry(nRowId, out, nCapacity, bPhonetic);
    return Deliver(out, pBuffer, nCapacity);
}

int CFormatUserDict::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    if (!m_pStore)
        return 0;
    std::u16string out;
    AppendUserPlain(out, PoolHeadword(list, k), false);
    if (nCapacity > 0)
        CutWhole(out, size_t(nCapacity - 1));
    return Deliver(out, pBuffer, nCapacity);
}

