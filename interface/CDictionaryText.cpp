// CDictionaryText.cpp -- entry text of CDictionary: the text at the current
// address, the next and previous entries, the text at an address from a
// link, and the raw tagged text. Book text (types 0 and 1) is decoded into
// pRawText (tagged text, at most nMaxTextBuf bytes) and turned into HTML in
// pText by the page builder; an entry that is only a reference to another
// place is shown from that place. Read parameters: in continuous mode
// nContPages pages without stopping at the end of the entry, otherwise at
// most nPages pages up to the end of the entry.
#include "interface/CDictionary.h"

#include "html/CEntryHtml.h"
#include "html/CWebkit.h"
#include "html/FormatTextHtml.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"
#include "reader/FormatTable.h"
#include "search/CSearch.h"
#include "text/JCode.h"

namespace {

// Areas that hold search indexes, not text: no entry text is read there.
bool IsIndexArea(uint32_t id)
{
    switch (id) {
    case 0x90: case 0x91: case 0x92:
    case 0x70: case 0x71: case 0x72:
    case 0x80: case 0xFF:
        return true;
    default:
        return false;
    }
}


void Position(CEBReader& reader, ADDRPTR addr)
{
    reader.Cursor().SetPage(addr.page);
    reader.Cursor().SetOffset(addr.offs);
}

}  // namespace

char16_t* CDictionary::ClearText()
{
    nTextLen = 0;
    if (pText.empty())
        return nullptr;
    pText[0] = 0;
    return pText.data();
}

DICT_ENTRY* CDictionary::CurrentEntry()
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pOpt || !ValidDict(pOpt->nCurDict) || !pGroup->GetEntry(pOpt->nCurDict, pEntry) ||
        !pEntry || !pEntry->pReader)
        return nullptr;
    return pEntry;
}

DICT_ENTRY* CDictionary::EntryAtAddress(int dictno, uint32_t page, int offs)
{
    if (!pOpt || !pGroup)
        return nullptr;
    if (dictno != pOpt->nCurDict) {
        if (!ValidDict(dictno))
            return nullptr;
        pOpt->nCurDict = dictno;
    }
    DICT_ENTRY* pEntry = CurrentEntry();
    if (!pEntry)
        return nullptr;
    curAddr.page = page;
    curAddr.offs = int16_t(offs);
    return pEntry;
}

int CDictionary::ReadBookText(DICT_ENTRY* pEntry, ADDRPTR addr)
{
    const bool bContinuous = pOpt->bContinuous != 0;
    const uint32_t nCount = uint32_t(bContinuous ? nContPages : nPages);
    Position(*pEntry->pReader, addr);
    size_t nLen = pEntry->pReader->Decoder().ReadText(pRawText.data(), size_t(nMaxTextBuf), nullptr,
                                                      bContinuous ? 0 : 1, nCount);
    if (nLen > size_t(nMaxTextBuf))
        nLen = size_t(nMaxTextBuf);
    pRawText[nLen] = 0;
    return int(nLen);
}

int CDictionary::BookHtml(DICT_ENTRY* pEntry, int nDict, ADDRPTR addr, ADDRPTR* pLink)
{
    *pLink = ADDRPTR();
    nTextLen = ReadBookText(pEntry, addr);
    // No text at the address (beyond the file, a page that cannot be read):
    // no page either, rather than an empty frame.
    int nLen = 0;
    if (nTextLen > 0) {
        const AREA_INFO* pArea = pEntry->pReader->FindArea(addr.page, addr.offs);
        CGaijiMap* pMap = GaijiMap();   // read first: it fills the page builder's table
        nLen = Webkit().ConvertToHTML(pGroup.get(), nDict, pArea ? int(pArea->id) : 0,
                                      pRawText.data(), nTextLen, pText.data(), nMaxTextBuf, pLink,
                                      szQuery.c_str(), pColorTbl.get(), pMap);
    }
    if (nLen < 0)
        nLen = 0;
    pText[size_t(nLen)] = 0;
    nTextLen = nLen;
    return nLen;
}

char16_t* CDictionary::ConvertBookText(DICT_ENTRY* pEntry, bool bMoveToLink)
{
    ADDRPTR link;
    int nLen = BookHtml(pEntry, pOpt->nCurDict, curAddr, &link);
    if (nLen == 0 && link.page >= 1) {
        if (bMoveToLink)
            curAddr = link;
        ADDRPTR ignored;
        nLen = BookHtml(pEntry, pOpt->nCurDict, link, &ignored);
    }
    if (nLen > 0 && pOpt->bHighlight && !szQuery.empty())
        nLen = Webkit().HighlightKeys(pText.data(), nLen, nMaxTextBuf, szQuery.c_str());
    nTextLen = nLen;
    return pText.data();
}

int CDictionary::TextAtCurrent(DICT_ENTRY* pEntry, bool bMoveToLink)
{
    Position(*pEntry->pReader, curAddr);
    nCurType = pEntry->nType;
    const FORMAT_ROW* pRow = FindFormat(nCurType);
    if (IsBookType(nCurType))
        ConvertBookText(pEntry, bMoveToLink);
    else if (pRow && pRow->nHitText == kHitTextEntry)
        nTextLen = curAddr.offs == 0 ? UserText(pEntry, curAddr.page) : 0;
    else
        nTextLen = OtherText(pEntry, curAddr.page);
    return nTextLen;
}

int CDictionary::OtherText(DICT_ENTRY* pEntry, uint32_t k)
{
    const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
    if (!pList)
        return 0;
    COtherFormats& formats = pEntry->pReader->Formats();
    formats.SetTextOptions(pOpt->bPDicPhonetic, std::min(nPages, nContPages) * kPageSize);
    const int bOneEntry = pOpt->bContinuous ? 0 : 1;
    PrepareResources(pEntry, pOpt->nCurDict);
    int nLen = 0;
    if (formats.TextIsTagged()) {
        char16_t* pTagged = WorkBuffer();
        const int nTagged = formats.GetHitText(*pList, k, pTagged, WorkCapacity(), bOneEntry, 1);
        nLen = int(FormatTextToHtml(pTagged, size_t(nTagged), pText.data(), size_t(nMaxTextBuf)));
    } else if (formats.TextIsPieces()) {
        CEntryHtml html{size_t(nMaxTextBuf)};
        formats.GetHitEntries(*pList, k, html.Sink(), nMaxTextBuf, bOneEntry, 1);
        nLen = html.CopyTo(pText.data(), nMaxTextBuf);
    } else {
        nLen = formats.GetHitText(*pList, k, pText.data(), nMaxTextBuf, bOneEntry, 1);
    }
    if (nLen > 0 && pOpt->bHighlight && !szQuery.empty())
        nLen = Webkit().HighlightKeys(pText.data(), nLen, nMaxTextBuf, szQuery.c_str());
    // A damaged part of the data the entry lies in: said with the search's
    // warnings.
    if (pSearch)
        pSearch->NoteReadWarning(formats);
    return nLen;
}

int CDictionary::OtherTextAt(DICT_ENTRY* pEntry, uint32_t page, int offs)
{
    COtherFormats& formats = pEntry->pReader->Formats();
    formats.SetTextOptions(pOpt->bPDicPhonetic, std::min(nPages, nContPages) * kPageSize);
    if (formats.TextIsPieces()) {
        CEntryHtml html{size_t(nMaxTextBuf)};
        formats.GetEntriesAt(page, offs, html.Sink(), nMaxTextBuf);
        return html.CopyTo(pText.data(), nMaxTextBuf);
    }
    if (!formats.TextIsTagged())
        return formats.GetTextAt(page, offs, pText.data(), nMaxTextBuf);
    char16_t* pTagged = WorkBuffer();
    const int nTagged = formats.GetTextAt(page, offs, pTagged, WorkCapacity());
    return int(FormatTextToHtml(pTagged, size_t(nTagged), pText.data(), size_t(nMaxTextBuf)));
}

char16_t* CDictionary::WorkBuffer()
{
    if (pWork.size() < size_t(WorkCapacity()))
        pWork.resize(size_t(WorkCapacity()));
    return pWork.data();
}

int CDictionary::WorkCapacity() const
{
    return nBufPages * kPageSize;
}

char16_t* CDictionary::GetText(int* len)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    DICT_ENTRY* pEntry = p ? CurrentEntry() : nullptr;
    if (!pEntry)
        return p;
    const int nLen = TextAtCurrent(pEntry, true);
    if (len)
        *len = nLen;
    return p;
}

char16_t* CDictionary::NeighbourText(int* len, bool bNext)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    DICT_ENTRY* pEntry = p ? CurrentEntry() : nullptr;
    if (!pEntry)
        return p;
    // An address that does not move from the entry last decoded (the end of
    // the text going forwards, its first entry going back) means there is
    // no such entry: the position stays, so a host walking the book stops.
    CEBDecoder& decoder = pEntry->pReader->Decoder();
    const ADDRPTR start = decoder.GetTextStart();
    ADDRPTR addr = bNext ? decoder.NextTextAddress() : decoder.PrevTextAddress();
    if (addr.page == 0 || addr == start)
        return p;
    curAddr = addr;
    // The other formats have no neighbouring entries to show.
    if (!IsBookType(pEntry->nType)) {
        nCurType = pEntry->nType;
        return p;
    }
    const int nLen = TextAtCurrent(pEntry, true);
    if (len)
        *len = nLen;
    return p;
}

char16_t* CDictionary::GetNextText(int* len) { return NeighbourText(len, true); }

char16_t* CDictionary::GetPrevText(int* len) { return NeighbourText(len, false); }

char16_t* CDictionary::GetTextByAddr(int dictno, unsigned page, int offs, int* len)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    DICT_ENTRY* pEntry = p ? EntryAtAddress(dictno, page, offs) : nullptr;
    if (!pEntry)
        return p;
    int nLen = 0;
    if (IsBookType(pEntry->nType)) {
        const AREA_INFO* pArea = pEntry->pReader->FindArea(curAddr.page, curAddr.offs);
        if (pArea && IsIndexArea(pArea->id))
            return p;
        nLen = TextAtCurrent(pEntry, false);
    } else {
        nCurType = pEntry->nType;
        // The formats' offsets (a record position, a record size) may not
        // fit the 16 bits of an address: the caller's value is used whole.
        Position(*pEntry->pReader, curAddr);
        PrepareResources(pEntry, pOpt->nCurDict);
        nLen = nTextLen = OtherTextAt(pEntry, curAddr.page, offs);
        bFormatAddr = true;
        nFormatOffs = offs;
    }
    if (len)
        *len = nLen;
    return p;
}

char16_t* CDictionary::GetRawTextByAddr(int dictno, int page, int offs, int* len)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    DICT_ENTRY* pEntry = p ? EntryAtAddress(dictno, uint32_t(page), offs) : nullptr;
    if (!pEntry)
        return p;
    Position(*pEntry->pReader, curAddr);
    nCurType = pEntry->nType;
    if (!IsBookType(nCurType)) {
        // A format whose entries are plain text gives them as stored.
        nTextLen = pEntry->pReader->Formats().GetPlainTextAt(uint32_t(page), p, nMaxTextBuf);
        if (len)
            *len = nTextLen;
        return p;
    }
    nTextLen = ReadBookText(pEntry, curAddr);
    _mbstowcs(p, pRawText.data(), nTextLen);
    if (len)
        *len = nTextLen;
    return p;
}
