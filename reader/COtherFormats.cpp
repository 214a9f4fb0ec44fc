// COtherFormats.cpp -- dispatch through the format table. Every operation
// calls the operation of the open format's row on its part; with nothing
// open, an operation the format does not have, or a buffer that cannot hold
// the terminating 0, it answers the failure value without calling a part.
// Text operations leave a terminated (possibly empty) string in any buffer
// they are given.
#include "reader/COtherFormats.h"

#include <chrono>

namespace {

// Starts a text operation: 1 when the buffer can take text, after writing
// the terminating 0 that an empty answer leaves.
int BeginText(char16_t* pBuffer, int nCapacity)
{
    // The buffer is tested before anything is written, so a rejected one stays untouched. A
    // capacity of 1 passes: it has room for the terminating 0 alone, and the only answer that then
    // fits is an empty one.
    if (!pBuffer || nCapacity < 1)
        return 0;
    pBuffer[0] = 0;
    return 1;
}

// A part's text length bounded by the buffer, with the 0 written after it.
int EndText(char16_t* pBuffer, int nCapacity, int nLength)
{
    // A length equal to nCapacity is refused too, because its 0 would land one past the end: with
    // nCapacity 16 the longest text kept is 15 characters. A negative or overlong length empties
    // the buffer instead of cutting the text, so whatever a part wrote before failing is not shown
    // as an answer.
    if (nLength < 0 || nLength >= nCapacity)
        nLength = 0;
    pBuffer[nLength] = 0;
    return nLength;
}

}  // namespace

COtherFormats::COtherFormats() = default;

COtherFormats::~COtherFormats()
{
    // The part is held as a bare void pointer, so nothing would release it without this call.
    Close();
}

int COtherFormats::Serves(int nType)
{
    return FindFormat(nType) ? 1 : 0;
}

int COtherFormats::ReadCatalogRecord(int nType, const std::filesystem::path& path, SUBBOOK_INFO& info)
{
    // Works with nothing open: the row's function gets the path directly, and no part is created
    // for it.
    const FORMAT_ROW* pRow = FindFormat(nType);
    return pRow ? pRow->pfnReadCatalogRecord(path, info) : 0;
}

int COtherFormats::Open(int nType, const std::filesystem::path& path)
{
    // Closing comes before the type is looked up, so even an unknown type ends the earlier
    // dictionary. The failure returns below can therefore leave at once with nothing open.
    Close();
    const FORMAT_ROW* pRow = FindFormat(nType);
    if (!pRow)
        return 0;
    // Operations called without a null test, here pfnCreate, pfnOpen and pfnDestroy and later
    // pfnClose, pfnWordSearch or pfnGetTitle, have to be filled in by every row. Those tested
    // first are optional.
    const FORMAT_OPS& ops = pRow->ops;
    void* pPart = ops.pfnCreate();
    if (!pPart)
        return 0;
    // Options and folders go in before pfnOpen because parts take the cache folder at their open.
    // This is also how values set while nothing was open reach a new part.
    if (ops.pfnSetTextOptions)
        ops.pfnSetTextOptions(pPart, m_bPhonetic, m_nEntryLimit);
    if (ops.pfnSetResourceFolder)
        ops.pfnSetResourceFolder(pPart, m_resources);
    if (ops.pfnSetCacheFolder)
        ops.pfnSetCacheFolder(pPart, m_cache);
    // The members are still unset here, so Close() would not find this part and it has to be
    // destroyed on the spot. Zero counts as failure just as a negative result does.
    if (ops.pfnOpen(pPart, path) <= 0) {
        ops.pfnDestroy(pPart);
        return 0;
    }
    m_pRow = pRow;
    m_pPart = pPart;
    m_nType = nType;
    m_path = path;
    // Count and time change only after a successful open. Close() leaves both alone, so after a
    // failed Open they still name the earlier opening.
    ++m_nOpened;
    m_nOpenedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    return 1;
}

void COtherFormats::Close()
{
    // The row supplies the functions that release the part, so both pointers are cleared only
    // after these calls. Once they are null, a second Close(), such as the destructor's, releases
    // nothing twice.
    if (m_pRow && m_pPart) {
        m_pRow->ops.pfnClose(m_pPart);
        m_pRow->ops.pfnDestroy(m_pPart);
    }
    m_pRow = nullptr;
    m_pPart = nullptr;
    m_nType = kDictTypeData;
    m_path.clear();
}

int COtherFormats::ForEachHeadword(const std::function<int(std::u16string_view, uint64_t)>& fn)
{
    // Part() has to be tested first: it is null whenever m_pRow is, which makes the row access
    // after it valid. The other operations rely on the same order.
    if (!Part() || !m_pRow->ops.pfnForEachHeadword)
        return 0;
    return m_pRow->ops.pfnForEachHeadword(m_pPart, fn);
}

int COtherFormats::IsOpen() const
{
    return Part() ? 1 : 0;
}

int COtherFormats::WordSearch(const char16_t* szQuery, int nMethod, int nLimit)
{
    if (!szQuery || !Part())
        return 0;
    // Every limit below 1 becomes 0, so a part sees a single value for "no limit": -5 arrives as
    // 0.
    if (nLimit < 1)
        nLimit = 0;
    return m_pRow->ops.pfnWordSearch(m_pPart, szQuery, nMethod, nLimit);
}

int COtherFormats::WordSearchAt(const char16_t* szWord, const uint64_t* pPlaces, size_t nPlaces, int nLimit)
{
    if (!szWord || !Part())
        return 0;
    // A null pPlaces with a count of 0 is a valid empty list and still goes to the part. A null
    // pointer with a larger count falls back to the ordinary exact search, which adjusts nLimit
    // itself.
    if (!m_pRow->ops.pfnWordSearchAt || (!pPlaces && nPlaces > 0))
        return WordSearch(szWord, kSearchExact, nLimit);
    return m_pRow->ops.pfnWordSearchAt(m_pPart, szWord, pPlaces, nPlaces, nLimit < 1 ? 0 : nLimit);
}

void COtherFormats::PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const
{
    if (pPlaces && nPlaces > 0 && Part() && m_pRow->ops.pfnPrefetchPlaces)
        m_pRow->ops.pfnPrefetchPlaces(m_pPart, pPlaces, nPlaces);
}

int COtherFormats::SearchesAtPlaces() const
{
    return Part() && m_pRow->ops.pfnWordSearchAt ? 1 : 0;
}

int COtherFormats::FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext,
                                  int nLimit)
{
    if (!szQuery || !Part())
        return 0;
    if (nLimit < 1)
        nLimit = 0;
    // The stop flag is not reset before the search starts. A Stop() left from earlier is still set
    // here unless ClearStop() was called.
    return m_pRow->ops.pfnFullTextSearch(m_pPart, szQuery, pfnProgress, pContext, nLimit, m_nStop);
}

int COtherFormats::IsTruncated() const
{
    return Part() ? m_pRow->ops.pfnIsTruncated(m_pPart) : 0;
}

int COtherFormats::DeliverHits(CItemList* pList)
{
    if (!pList || !Part())
        return 0;
    return m_pRow->ops.pfnDeliverHits(m_pPart, pList);
}

int COtherFormats::GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity,
                              int bOneEntry, int bHead)
{
    // BeginText runs first so that the buffer is terminated even when nothing is open or the
    // format lacks the operation. Testing Part() before it would leave old text in the buffer.
    if (!BeginText(pBuffer, nCapacity) || !Part() || !m_pRow->ops.pfnGetHitText)
        return 0;
    const int n = m_pRow->ops.pfnGetHitText(m_pPart, list, k, pBuffer, nCapacity, bOneEntry, bHead);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                                 int bOneEntry, int bHead)
{
    // With a sink there is no buffer to terminate, so only the capacity is checked. The result
    // counts entries, not characters, and is passed on without EndText.
    if (nCapacity < 1 || !Part() || !m_pRow->ops.pfnGetHitEntries)
        return 0;
    return m_pRow->ops.pfnGetHitEntries(m_pPart, list, k, sink, nCapacity, bOneEntry, bHead);
}

int COtherFormats::GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity)
{
    if (nCapacity < 1 || !Part() || !m_pRow->ops.pfnGetEntriesAt)
        return 0;
    return m_pRow->ops.pfnGetEntriesAt(m_pPart, nPage, nOffset, sink, nCapacity);
}

int COtherFormats::TextIsPieces() const
{
    return Part() && m_pRow->ops.pfnGetHitEntries ? 1 : 0;
}

int COtherFormats::GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part() || !m_pRow->ops.pfnGetTextAt)
        return 0;
    const int n = m_pRow->ops.pfnGetTextAt(m_pPart, nPage, nOffset, pBuffer, nCapacity);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part())
        return 0;
    const int n = m_pRow->ops.pfnGetTitle(m_pPart, list, k, pBuffer, nCapacity);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::GetInformation(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part())
        return 0;
    return EndText(pBuffer, nCapacity, m_pRow->ops.pfnGetInformation(m_pPart, pBuffer, nCapacity));
}

int COtherFormats::GetCopyright(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part() || !m_pRow->ops.pfnGetCopyright)
        return 0;
    return EndText(pBuffer, nCapacity, m_pRow->ops.pfnGetCopyright(m_pPart, pBuffer, nCapacity));
}

int COtherFormats::GetCopyrightEntries(const ENTRY_SINK& sink, int nCapacity)
{
    if (nCapacity < 1 || !Part() || !m_pRow->ops.pfnGetCopyrightEntries)
        return 0;
    return m_pRow->ops.pfnGetCopyrightEntries(m_pPart, sink, nCapacity);
}

int COtherFormats::GetMenu(char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part())
        return 0;
    return EndText(pBuffer, nCapacity, m_pRow->ops.pfnGetMenu(m_pPart, pBuffer, nCapacity));
}

int COtherFormats::HaveSearchMethod(int nMethod) const
{
    return Part() ? m_pRow->ops.pfnHaveSearchMethod(m_pPart, nMethod) : 0;
}

void COtherFormats::SetResourceFolder(const std::filesystem::path& folder)
{
    // Stored first so that the next Open hands it on as well; a part already open gets it at once.
    m_resources = folder;
    if (Part() && m_pRow->ops.pfnSetResourceFolder)
        m_pRow->ops.pfnSetResourceFolder(m_pPart, folder);
}

std::string COtherFormats::Warning() const
{
    // An empty string covers three cases: nothing open, no such operation, and nothing to report.
    return Part() && m_pRow->ops.pfnWarning ? m_pRow->ops.pfnWarning(m_pPart) : std::string();
}

std::string COtherFormats::Problem() const
{
    return Part() && m_pRow->ops.pfnProblem ? m_pRow->ops.pfnProblem(m_pPart) : std::string();
}

int COtherFormats::GetPlainTextAt(uint32_t nPage, char16_t* pBuffer, int nCapacity)
{
    if (!BeginText(pBuffer, nCapacity) || !Part() || !m_pRow->ops.pfnGetPlainTextAt)
        return 0;
    const int n = m_pRow->ops.pfnGetPlainTextAt(m_pPart, nPage, pBuffer, nCapacity);
    return EndText(pBuffer, nCapacity, n);
}

int COtherFormats::SearchById(const char16_t* szKey, int* pRowId)
{
    if (Part() && m_pRow->ops.pfnSearchById)
        return m_pRow->ops.pfnSearchById(m_pPart, szKey, pRowId);
    if (pRowId)
        *pRowId = -1;
    return -1;
}

int COtherFormats::GetRowEntries(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic)
{
    if (nCapacity < 1 || !Part() || !m_pRow->ops.pfnGetRowEntries)
        return 0;
    return m_pRow->ops.pfnGetRowEntries(m_pPart, nRowId, sink, nCapacity, bPhonetic);
}

int COtherFormats::TextIsTagged() const
{
    // Answered from a field of the row, without calling the part. While nothing is open the answer
    // is 0, the same as for a format whose text is not tagged.
    return Part() && m_pRow->nHitText == kHitTextTagged ? 1 : 0;
}

int COtherFormats::KeepsTextRange() const
{
    return Part() && m_pRow->bKeepsTextRange ? 1 : 0;
}

void COtherFormats::SetTextOptions(int bPhonetic, int nEntryLimit)
{
    // Both values outlive Close(), so they apply to each dictionary opened later until they are
    // set again.
    m_bPhonetic = bPhonetic;
    m_nEntryLimit = nEntryLimit;
    if (Part() && m_pRow->ops.pfnSetTextOptions)
        m_pRow->ops.pfnSetTextOptions(m_pPart, bPhonetic, nEntryLimit);
}
