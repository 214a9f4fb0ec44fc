// CDictionarySearch.cpp -- search and hits of CDictionary: the search entry
// points, the progress of a running full-text scan, selecting a hit and its
// heading, menus turned into hits, and the complex-search data.
// The progress counters are written by the search (on the host's thread)
// and read by getPercent from any other thread, so they are atomic.
#include "interface/CDictionary.h"

#include <algorithm>
#include <cstring>

#include "html/CWebkit.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBIndexSearch.h"
#include "reader/CEBReader.h"
#include "reader/FormatTable.h"
#include "search/CSearch.h"
#include "text/JCode.h"

namespace {

constexpr int kTitleChars = 2048;        // capacity of a heading in pText
constexpr int kTitleRawBytes = 2048;     // bytes of pRawText cleared for a heading
constexpr int kHeadingBytes = 256;       // longest heading read
constexpr int kProgressStep = 100;       // only every 100th page counts as progress
constexpr uint8_t kMenuIds[] = {0x01, 0x20};
// Bounds the strnlen in ComplexTitle, so a name that fills all 32 bytes without a terminating zero
// is still read within its field.
constexpr size_t kSearchNameBytes = 32;  // longest search name

}  // namespace

// SearchWord registers this static function with the search and passes the dictionary object as
// pContext. Reports whose page number is not a multiple of 100 reach neither the counters nor the
// observer: 250 is dropped, 300 passes, and so does 0.
void CDictionary::Progress(void* pContext, int nHits, int nTotal, int nDone)
{
    CDictionary* pThis = static_cast<CDictionary*>(pContext);
    if (!pThis || nTotal <= 0 || nDone % kProgressStep != 0)
        return;
    pThis->nProgressTotal = nTotal;
    pThis->nProgressDone = nDone;
    if (pThis->pfnProgressObserver)
        pThis->pfnProgressObserver(pThis->pProgressObserverContext, nHits, nTotal, nDone);
}

void CDictionary::SetProgressObserver(EB_PROGRESS pfn, void* pContext)
{
    pfnProgressObserver = pfn;
    pProgressObserverContext = pContext;
}

// Runs a word search and returns its number of hits. The query is cut to kMaxQuery units and kept
// in szQuery, because GetTitle and the text methods need it later for conversion and highlighting.
// A null query leaves the previous one in place.
int CDictionary::SearchWord(const char16_t* query)
{
    if (!query || !pSearch || !pOpt)
        return 0;
    szQuery = std::u16string(query).substr(0, kMaxQuery);
    pSearch->SetProgressCallback(&CDictionary::Progress, this);
    // Reset before the search starts, so that getPercent gives 0 instead of the end state of the
    // previous scan until the first report arrives.
    nProgressTotal = 0;
    nProgressDone = 0;
    pSearch->Search(pGroup.get(), pOpt->nCurDict, szQuery.c_str(), pOpt->bSearchAllDict);
    return pSearch->GetCount();
}

void CDictionary::Stop()
{
    if (pSearch)
        pSearch->Stop();
}

int CDictionary::GetCount() { return pSearch ? pSearch->GetCount() : 0; }

int CDictionary::getPercent()
{
    // Read once into a local: the searching thread may set the total to 0 between the test and the
    // division.
    const int nTotal = nProgressTotal;
    if (nTotal < 1)
        return 0;
    // The product is formed in 64 bits, since 30,000,000 pages times 100 no longer fits an int.
    // Only multiples of 100 are recorded, so a scan of 250 pages last shows 200 * 100 / 250 = 80.
    return int(int64_t(nProgressDone) * 100 / nTotal);
}

// Leaves szQuery as the last SearchWord set it; the keys go only to the search.
int CDictionary::ComplexSearch(int dictno, int cplxGrpNo, const char* k1, const char* k2,
                               const char* k3, const char* k4, const char* k5)
{
    if (!pSearch || !ValidDict(dictno))
        return 0;
    return pSearch->ComplexSearchRun(pGroup.get(), dictno, cplxGrpNo, k1, k2, k3, k4, k5);
}

// The common range check for item numbers: with 3 hits, 0 to 2 are accepted and everything else
// gives null. The pointer leads into the search's own array, so callers must not free it.
const HIT_ITEM* CDictionary::Hit(int itemNumber) const
{
    if (!pSearch || itemNumber < 0 || itemNumber >= pSearch->GetCount() || !pSearch->GetHits())
        return nullptr;
    return &pSearch->GetHits()[itemNumber];
}

// Makes a hit the current entry for GetTitle, GetText, GetPage and GetOffs. A bad item number
// returns -1 and leaves the previous selection untouched.
int CDictionary::SelectItem(int itemNumber)
{
    const HIT_ITEM* pHit = Hit(itemNumber);
    if (!pHit || !pOpt)
        return -1;
    nCurItem = itemNumber;
    curAddr = pHit->text;
    // From here curAddr holds a hit's place, which GetPage and GetOffs must translate for the
    // non-book formats, and no longer an address given by the caller.
    bFormatAddr = false;
    pOpt->nCurDict = pHit->dictNo;
    DICT_ENTRY* pEntry = nullptr;
    if (ValidDict(pHit->dictNo) && pGroup->GetEntry(pHit->dictNo, pEntry) && pEntry)
        nCurType = pEntry->nType;
    return itemNumber;
}

// Gives the heading of the selected hit in pText, the buffer the entry text also uses, so the next
// text call overwrites it. Without a usable hit the result is an empty string; null is returned
// only when there is no buffer.
const char16_t* CDictionary::GetTitle()
{
    if (pText.empty())
        return nullptr;
    pText[0] = 0;
    const HIT_ITEM* pHit = Hit(nCurItem);
    // CurrentEntry goes by pOpt->nCurDict and not by the hit's dictNo, so the heading relies on
    // nCurDict still being what SelectItem set.
    DICT_ENTRY* pEntry = pHit ? CurrentEntry() : nullptr;
    if (!pEntry)
        return pText.data();
    CEBReader& reader = *pEntry->pReader;
    // For these formats head.page is looked up together with the search's item list, so the book
    // cursor is not used.
    if (!IsBookType(pEntry->nType)) {
        const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
        if (pList)
            reader.Formats().GetTitle(*pList, pHit->head.page, pText.data(),
                                      int(std::min<size_t>(kTitleChars, pText.size())));
        return pText.data();
    }
    // ReadHeading is given no address and reads from the cursor, so both parts must be set first.
    // The place used is head, not the hit's text address.
    reader.Cursor().SetPage(pHit->head.page);
    reader.Cursor().SetOffset(pHit->head.offs);
    std::fill_n(pText.begin(), std::min<size_t>(kTitleChars, pText.size()), u'\0');
    std::fill_n(pRawText.begin(), std::min<size_t>(kTitleRawBytes, pRawText.size()), '\0');
    size_t nLen = reader.Decoder().ReadHeading(pRawText.data(), kHeadingBytes, nullptr);
    const char* p = pRawText.data();
    const char* pEnd = p + std::min<size_t>(nLen, kHeadingBytes);
    // Leading ideographic spaces and blanks are no part of a heading.
    while (p < pEnd) {
        // The casts matter where char is signed: 0x81 would otherwise compare as a negative
        // number. The length test keeps p[1] inside the heading. For the bytes 81 40 20 41, p
        // moves on by three and leaves "A".
        if (pEnd - p >= 2 && uint8_t(p[0]) == 0x81 && uint8_t(p[1]) == 0x40)
            p += 2;
        else if (*p == ' ')
            ++p;
        else
            break;
    }
    const AREA_INFO* pArea = reader.FindArea(pHit->head.page, pHit->head.offs);
    ADDRPTR ignored;
    CGaijiMap* pMap = GaijiMap();   // read first: it fills the page builder's table
    Webkit().ConvertToHTML(pGroup.get(), pOpt->nCurDict, pArea ? int(pArea->id) : 0, p,
                           int(pEnd - p), pText.data(), kTitleChars, &ignored, szQuery.c_str(),
                           pColorTbl.get(), pMap);
    return pText.data();
}

// Goes by the selected hit, so moving to another dictionary with GetTextByAddr does not change the
// answer.
int CDictionary::GetDictionaryNumber()
{
    const HIT_ITEM* pHit = Hit(nCurItem);
    return pHit ? pHit->dictNo : 0;
}

// Book types give the page of curAddr directly. Other formats give the caller's own page after
// GetTextByAddr, or the hit's place translated by the format row. An unknown format or a missing
// item list gives 0.
unsigned CDictionary::GetPage()
{
    if (nCurType == kDictTypeEB || nCurType == kDictTypeEPWING)
        return curAddr.page;
    const FORMAT_ROW* pRow = FindFormat(nCurType);
    if (!pRow)
        return 0;
    if (bFormatAddr)
        return curAddr.page;
    // The hit's place reads as a page only by its format's row.
    const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
    return pList ? pRow->pfnHostPage(*pList, curAddr.page) : 0;
}

int CDictionary::GetOffs()
{
    if (nCurType == kDictTypeEB || nCurType == kDictTypeEPWING)
        return curAddr.offs;
    const FORMAT_ROW* pRow = FindFormat(nCurType);
    if (!pRow)
        return 0;
    // nFormatOffs keeps the caller's full value, because the 16 bits of curAddr.offs would turn
    // 70000 into 4464.
    if (bFormatAddr)
        return nFormatOffs;
    const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
    // The hit's place number lies in curAddr.page, so that is what the row translates into an
    // offset too.
    return pList ? pRow->pfnHostOffs(*pList, curAddr.page) : 0;
}

// Takes the format from the hit's own dictionary and not from nCurType, so the item need not be
// selected first.
int CDictionary::GetRowId(int itemNumber)
{
    const HIT_ITEM* pHit = Hit(itemNumber);
    const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
    DICT_ENTRY* pEntry = nullptr;
    if (!pHit || !pList || !ValidDict(pHit->dictNo) || !pGroup->PeekEntry(pHit->dictNo, pEntry) || !pEntry)
        return -1;
    // Only a hit of a format with row ids has one: the place of any other
    // hit numbers a record of another side list.
    const FORMAT_ROW* pRow = FindFormat(pEntry->nType);
    return pRow ? pRow->pfnRowId(*pList, pHit->text.page) : -1;
}

int CDictionary::ParseMenu(int dictno)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    if (!pEntry || !pSearch)
        return 0;
    // Emptied before the menu area is looked for, so a book without a menu leaves no items of an
    // earlier search behind.
    pSearch->GetItemList()->Clear();
    const AREA_INFO* pArea = nullptr;
    // The first area found wins: 0x20 is tried only when the book has no area 0x01.
    for (uint8_t id : kMenuIds)
        if (!pArea)
            pArea = pEntry->pReader->FindAreaById(id);
    if (!pArea)
        return 0;
    int n = pEntry->pReader->Index().ParseMenu(pArea->firstPage, 0);
    // The parsed menu items become hits here, after which they can be selected like those of a
    // search.
    if (n > 0)
        pSearch->Collect(pGroup.get(), dictno, 0);
    return n;
}

// ---- complex-search data ----

DICT_ENTRY* CDictionary::ComplexEntry(int dictno)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    // The gate for all complex-search methods below: a non-null result also guarantees that
    // pSearch is set, so they use it without a test of their own.
    if (!pEntry || !pSearch || !IsBookType(pEntry->nType) || !pEntry->pReader->FindAreaById(0xFF))
        return nullptr;
    return pEntry;
}

int CDictionary::ComplexCount(int dictno)
{
    DICT_ENTRY* pEntry = ComplexEntry(dictno);
    return pEntry ? pEntry->pReader->Areas().GetComplexGroupCount() : 0;
}

const char16_t* CDictionary::ComplexTitle(int dictno, int cplxGrpNo)
{
    DICT_ENTRY* pEntry = ComplexEntry(dictno);
    if (!pEntry)
        return nullptr;
    // The book's search names title its complex-search groups.
    const char* szName = pEntry->pReader->Index().GetSearchName(cplxGrpNo);
    char16_t* p = ClearText();
    nTextLen = _mbstowcs(p, szName, int(strnlen(szName, kSearchNameBytes)));
    return p;
}

int CDictionary::ComplexItemCount(int dictno, int cplxGrpNo)
{
    DICT_ENTRY* pEntry = ComplexEntry(dictno);
    return pEntry ? pSearch->LoadComplex(pEntry, cplxGrpNo) : 0;
}

const char16_t* CDictionary::ComplexItemTitle(int dictno, int cplxGrpNo, int itemNo)
{
    DICT_ENTRY* pEntry = ComplexEntry(dictno);
    if (!pEntry)
        return nullptr;
    char16_t* p = ClearText();
    // GetComplexItem takes only an item number, so the group must be loaded on each call; another
    // group may have been loaded since. An item number outside 0 to n - 1 leaves the text empty.
    int n = pSearch->LoadComplex(pEntry, cplxGrpNo);
    const COMPLEX_ITEM* pItem = (itemNo >= 0 && itemNo < n) ? pSearch->GetComplexItem(itemNo) : nullptr;
    if (pItem)
        nTextLen = _mbstowcs(p, pItem->title, int(strnlen(pItem->title, sizeof(pItem->title))));
    return p;
}

const char16_t* CDictionary::ComplexCandidate(int dictno, int cplxGrpNo, int itemNo)
{
    DICT_ENTRY* pEntry = ComplexEntry(dictno);
    if (!pEntry)
        return nullptr;
    int n = pSearch->LoadComplex(pEntry, cplxGrpNo);
    const COMPLEX_ITEM* pItem = (itemNo >= 0 && itemNo < n) ? pSearch->GetComplexItem(itemNo) : nullptr;
    // A first page of 0 means that the item has no candidate list, which the caller sees as null
    // and not as empty text.
    if (!pItem || pItem->candidate.firstPage == 0)
        return nullptr;
    char16_t* p = ClearText();
    ADDRPTR start;
    start.page = pItem->candidate.firstPage;
    // The length is first the byte count in pRawText and then, after the conversion, that of the
    // text in pText. curAddr stays where it was, although the reader's cursor moves.
    nTextLen = ReadBookText(pEntry, start);
    nTextLen = _mbstowcs(p, pRawText.data(), nTextLen);
    return p;
}
