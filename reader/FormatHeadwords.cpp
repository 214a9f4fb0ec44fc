// FormatHeadwords.cpp -- every headword of an open dictionary of the other
// formats, in the file's order, for the folded index that the search builds
// over them. StarDict gives the .idx words, MDict the keys of the .mdx,
// PDIC the search key of each record (the part before the tab in version 6
// and later), user dictionaries the headword of each row in keyword order.
#include <string>

#include "formats/CMDictBook.h"
#include "formats/CPDicReader.h"
#include "formats/CStarDict.h"
#include "reader/CFormatMDict.h"
#include "reader/CFormatPdic.h"
#include "reader/CFormatStarDict.h"
#include "reader/CFormatUserDict.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

int CFormatStarDict::ForEachHeadword(const std::function<int(std::u16string_view, uint64_t)>& fn)
{
    if (!m_pDict)
        return 0;
    int n = 0;
    STARDICT_ENTRY e;
    for (uint32_t i = 0; i < m_pDict->EntryCount(); ++i) {
        if (!m_pDict->GetEntry(i, &e))
            continue;
        ++n;
        if (!fn(Utf8ToUtf16(e.word), CStarDict::Place(i, e.nIdxOffset)))
            break;
    }
    return n;
}

int CFormatMDict::ForEachHeadword(const std::function<int(std::u16string_view)>& fn)
{
    if (!m_pBook)
        return 0;
    return m_pBook->ForEachKey([&](std::string_view key) { return fn(Utf8ToUtf16(key)); });
}

int CFormatPdic::ForEachHeadword(const std::function<int(std::u16string_view)>& fn)
{
    if (!m_pReader || m_pReader->SeekIndex(0) != 0)
        return 0;
    int n = 0;
    PDIC_ENTRY e;
    PDIC_LIMITS limits;
    limits.nTrans = 0;
    limits.nExample = 0;
    limits.nPron = 0;
    while (m_pReader->ReadNext(&e, nullptr, limits) == 0) {
        std::u16string_view head = e.head;
        if (m_pReader->MajorVersion() >= 6) {
            size_t tab = head.find(u'\t');
            if (tab != std::u16string_view::npos)
                head = head.substr(0, tab);
        }
        ++n;
        if (!fn(head))
            break;
    }
    return n;
}

int CFormatUserDict::ForEachHeadword(const std::function<int(std::u16string_view)>& fn)
{
    if (!m_pStore || m_pStore->FindFirst() != 0)
        return 0;
    int n = 0;
    int nId = 0;
    char16_t head[1024];
    int nRead = 0;
    while ((nRead = m_pStore->ReadNext(&nId, head, 1024, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                       0, nullptr, 0, nullptr)) == 0) {
        ++n;
        if (!fn(std::u16string_view(head)))
            break;
    }
    return nRead == -2 ? -1 : n;
}
