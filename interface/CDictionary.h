// CDictionary.h -- the engine object behind Quillex::Dictionary.
// Owns, for its whole life (InitializeDictionary .. FinalizeDictionary), the
// group with its dictionaries, the options, the colour table, the search
// (with the hit list) and the page builder; from the first SetDataPath on,
// the profiles. Owns the text
// buffers into which entries are decoded and the current position (hit,
// address, type; the current dictionary number is nCurDict of the options).
// Strings returned as pointers point into this object's buffers or records
// and stay valid until the next call that writes them. Failures are results
// (1/0, -1, 0 counts, null or empty text); nothing is thrown or printed.
#pragma once
#include "common/NoInitAllocator.h"
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/SharedTypes.h"

class CEBGroup;
class CGaijiMap;
class CEBXOpt;
class CEBDictProf;
class CColorTbl;
class CWebkit;
class CSearch;
class CSQLIO;
struct DICT_ENTRY;
struct HIT_ITEM;

class CDictionary
{
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kDefaultPages = 128;      // pages of one entry when the options give 0
    static constexpr int kDefaultContPages = 4;    // pages in continuous mode when the options give 0
    static constexpr int kMinBufPages = 24;        // buffers are never sized for fewer pages
    static constexpr int kMaxQuery = 255;          // characters of the stored query
    static constexpr int kMaxAbbr = 30;            // characters of an abbreviation
    static constexpr int kNameCap = 260;           // characters of a name buffer (plus NUL)

    CDictionary();
    virtual ~CDictionary();
    CDictionary(const CDictionary&) = delete;
    CDictionary& operator=(const CDictionary&) = delete;

    // Lifecycle.
    void InitializeDictionary();
    void FinalizeDictionary();
    // What FinalizeDictionary writes, and nothing freed: the group file when
    // it changed (bKeepGroup; otherwise its changes are dropped, as after
    // ClearGroup), the user dictionary closed. For a process that ends next.
    void SaveForExit(bool bKeepGroup);
    int GetMaxTextBufSize();

    // Paths and profiles. Each setter returns 0.
    int SetDataPath(const char16_t* path);
    int SetDictionaryPath(const char16_t* path);
    int SetDictionaryPath2(const char16_t* path);
    // Folder of the indexes and offset caches of dictionaries whose folder
    // takes no files; empty: $XDG_CACHE_HOME/quillex (~/.cache/quillex).
    int SetCacheFolder(const char16_t* path);
    const std::filesystem::path& CacheFolder() const { return cacheFolder; }
    void ReloadProfile();

    // Group.
    int SelectGroup(const char16_t* grpName, bool bFindGroup);
    int ReloadGroup(const char16_t* grpName);
    void SaveGroup(const char16_t* grpName);
    void ClearGroup();
    void PreOpen();

    // Dictionary list; dictno is the 0-based position in the group.
    int GetDictionaryCount();
    int SelectDictionary(int dictno);
    int GetCurrentDictionaryNumber();
    // The catalog or dictionary file of dictno, valid until the next call.
    const char16_t* GetCatalog(int dictno);
    int GetDocID(int dictno);
    // buf holds kNameCap + 1 characters; null on failure.
    char16_t* GetDictionaryName(int dictno, char16_t* buf);
    char16_t* GetDirName(int dictno, char16_t* buf);
    char16_t* GetAbbrName(int dictno, char16_t* buf);
    void SetAbbrName(int dictno, const char16_t* name);
    // The path of the dictionary's open file, valid until the next call; a
    // dictionary of one file (the formats that are not books) is not
    // opened for it.
    const char16_t* GetDictPath(int dictno);
    // 1 when dictionary dictno is a DSL source whose index is still to be
    // made (or made again: the source changed), else 0. Opens nothing.
    int NeedsDSLIndex(int dictno);
    // The files of the other formats the last SelectGroup's folder scan
    // passed, in scan order; -1 when it did not scan.
    int GetScannedFiles(std::vector<std::u16string>& files) const;
    int AddCatalog(const char16_t* catalogname);
    int AddDictionary(const char16_t* catalogname, int docId);
    int DelDictionary(int dictno);
    void MoveDictionary(int fromDictno, int toDictno);
    int GetEBType();
    int GetEBType(int dictno);
    bool isEBG(int dictno);
    bool isEBXAC(int dictno);
    int GetVertical(int dictno);

    // Options; each setter returns its argument.
    int SetMaxHit(int n);
    int SetContinuousMode(int n);
    int SetPDicPhonetic(int n);
    int SetSearchAllDict(int n);
    int SelectSearchMethod(int n);
    int SetIncrementalSearch(int n);
    int SetRomakana(int n);
    int SetUseUnicode(int n);
    int SetWordInflect(int n);
    int SetUnaccentedString(int n);
    int SetHighlight(int n);
    int SetWikipedia(int n);
    int SetFontSize(int n);
    void SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB);
    void ClearGaijiCache();

    // Search and hits.
    int SearchWord(const char16_t* query);
    // Matching beyond the formats' own rules (interface/CDictionaryMatch.cpp).
    // SearchWord with the pattern method nPattern for this one search; -1
    // when the pattern is invalid (MatchError says why).
    int SearchPattern(const char16_t* query, int nPattern);
    // The search object, for the match options and their results.
    CSearch* GetSearch() { return pSearch.get(); }
    // Suggestions for query from the dictionaries a search would search.
    std::vector<std::u16string> Suggest(const std::u16string& query, int nMax);
    void Stop();
    int GetCount();
    int getPercent();
    // Called on the searching thread each time Progress keeps a new value
    // (after getPercent reflects it), with the engine's hits so far, total
    // and done; null stops the calls. A host that shows progress without
    // polling uses it.
    void SetProgressObserver(EB_PROGRESS pfn, void* pContext);
    int ComplexSearch(int dictno, int cplxGrpNo, const char* k1, const char* k2, const char* k3,
                      const char* k4, const char* k5);

    // Entry retrieval. Text results point into pText; len receives nTextLen.
    int SelectItem(int itemNumber);
    const char16_t* GetTitle();
    char16_t* GetText(int* len);
    char16_t* GetNextText(int* len);
    char16_t* GetPrevText(int* len);
    char16_t* GetTextByAddr(int dictno, unsigned page, int offs, int* len);
    char16_t* GetRawTextByAddr(int dictno, int page, int offs, int* len);
    int GetDictionaryNumber();
    unsigned GetPage();
    int GetOffs();
    int SearchByID(const char16_t* idkey, int* row_id);
    char16_t* GetTextByRowId(int row_id, int* len);
    int GetRowId(int itemNumber);

    // History of shown pages, kept in the group.
    void initHistory();
    void addHistory(int dicNo, ADDRPTR addr, CPoint pt);
    int getHistory(int direction, int* dicNo, ADDRPTR* addr, CPoint* pt);
    int getHistPos();
    int getHistCount();
    bool canGoBack();
    bool canGoForward();

    // Menus, complex-search data and diagnostics.
    const char16_t* GetMenu(int dictno);
    const char16_t* GetGraphicMenu(int dictno);
    const char16_t* GetCopyright(int dictno);
    int ParseMenu(int dictno);
    int HaveSearchMethod(int dictno, int searchType);
    int ComplexCount(int dictno);
    const char16_t* ComplexTitle(int dictno, int cplxGrpNo);
    int ComplexItemCount(int dictno, int cplxGrpNo);
    const char16_t* ComplexItemTitle(int dictno, int cplxGrpNo, int itemNo);
    const char16_t* ComplexCandidate(int dictno, int cplxGrpNo, int itemNo);
    void DumpInfo(int dictno, char16_t* buf, int cap);
    void HexDump(int dictno, int topblk, char16_t* buf, int cap);

    // User dictionaries and DSL indexes; -1 when no user dictionary is open.
    int SQLCreateDB(const char16_t* path, SQL_HEADER* header);
    int SQLOpen(const char16_t* path);
    void SQLClose();
    int SQLGetHeader(SQL_HEADER* header);
    int SQLUpdateHeader(SQL_HEADER* header);
    int SQLBegin();
    int SQLCommit();
    int SQLInsert(const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
                  const char16_t* keyword, const char16_t* kanaword, const char16_t* idkey,
                  const char16_t* no, int level, int searchMask, int* id);
    int SQLDelete(int row_id);
    int SQLUpdate(int row_id, const char16_t* headword, const char16_t* meaning,
                  const char16_t* phonetic, const char16_t* keyword, const char16_t* kanaword,
                  const char16_t* idkey, const char16_t* no, int level, int searchMask);
    int SQLRead(int row_id, char16_t* headword, int nHeadword, char16_t* meaning, int nMeaning,
                char16_t* phonetic, int nPhonetic, char16_t* keyword, int nKeyword,
                char16_t* kanaword, int nKanaword, char16_t* idkey, int nIdkey, char16_t* no,
                int nNo, int* level);
    int SQLInsertIndex(int row_id, int attribute, const char16_t* tag, const char16_t* keyword);
    int SQLDeleteIndex(int row_id);
    int SQLFindFirst();
    int SQLReadNext(int* row_id, char16_t* headword, int nHeadword, char16_t* meaning,
                    int nMeaning, char16_t* phonetic, int nPhonetic, char16_t* keyword,
                    int nKeyword, char16_t* kanaword, int nKanaword, char16_t* idkey, int nIdkey,
                    char16_t* no, int nNo, int* level);
    // Indexes a DSL source into "name.dsl.ebd" beside it; 0, -1, or -2 when
    // another run indexes the same source. While it runs getPercent gives
    // the share of the source read.
    int CreateDSLIndex(const char16_t* pszFileName, int indexmask, int contenttype);
    // Cards and headword lines written by the last successful CreateDSLIndex;
    // -1 (and zeros) when it failed or wrote no card.
    int DSLIndexCounts(int* pCards, int* pHeadwords) const;
    // 1 when the DSL index at path was made from its source as it is now,
    // 0 when the source changed or is gone, -1 without a stamp of it.
    static int IsDSLIndexCurrent(const char16_t* path);

private:
    // Scans szDictPath, then szDictPath2, for books (depth 3), each when
    // the folder exists.
    void ScanDictionaryFolders();
    // Hands the profiles to every dictionary of the group.
    void ApplyProfiles();
    // A group exists and 0 <= dictno < its count.
    bool ValidDict(int dictno) const;
    // Clears pText and nTextLen; returns pText.
    char16_t* ClearText();
    // The entry of the current dictionary, opened; null when there is none
    // or it cannot be opened.
    DICT_ENTRY* CurrentEntry();
    // Dictionary dictno made the current one and curAddr set to page and
    // offs; returns its entry as CurrentEntry does. Nothing changes when
    // dictno names no dictionary, and curAddr only when there is an entry.
    DICT_ENTRY* EntryAtAddress(int dictno, uint32_t page, int offs);
    // Reads the tagged text at addr of a book into pRawText with the read
    // parameters of the options; returns its length in bytes.
    int ReadBookText(DICT_ENTRY* pEntry, ADDRPTR addr);
    // Steps shared by every book text: the tagged text at addr converted
    // into pText as HTML of dictionary nDict; *pLink receives the target of
    // an entry that is only a reference. Sets nTextLen; returns it.
    int BookHtml(DICT_ENTRY* pEntry, int nDict, ADDRPTR addr, ADDRPTR* pLink);
    // Book text at curAddr as HTML in pText, following a link-only entry to
    // its target once (moving curAddr there when bMoveToLink), highlighted
    // when the options ask; sets nTextLen and returns pText.
    char16_t* ConvertBookText(DICT_ENTRY* pEntry, bool bMoveToLink);
    // Hit text of side record k of a dictionary of another format into
    // pText through the reader's format seam; returns its length.
    int OtherText(DICT_ENTRY* pEntry, uint32_t k);
    // Before a text of a format with resources (MDict): they go to the data
    // folder's "files/NNN", NNN = nDict (none without a data folder).
    void PrepareResources(DICT_ENTRY* pEntry, int nDict);
    // Text of user side record k into pText (capacity nBufPages pages, the
    // phonetic option), highlighted when the options ask; returns its length.
    int UserText(DICT_ENTRY* pEntry, uint32_t k);
    // The entry of the current dictionary when it is an open user
    // dictionary; null otherwise.
    DICT_ENTRY* CurrentUserEntry();
    // The text at an address of a dictionary of another format (page and
    // offs as GetPage and GetOffs report them) into pText; its length.
    int OtherTextAt(DICT_ENTRY* pEntry, uint32_t page, int offs);
    // pWork, allocated at its first use: the tagged text of the formats that
    // are turned into HTML, WorkCapacity() units.
    char16_t* WorkBuffer();
    int WorkCapacity() const;
    // The entry at curAddr of pEntry's dictionary into pText (book text
    // through ConvertBookText, other formats through OtherText); sets
    // nCurType and returns nTextLen.
    int TextAtCurrent(DICT_ENTRY* pEntry, bool bMoveToLink);
    // The entry after (bNext) or before the one last decoded.
    char16_t* NeighbourText(int* len, bool bNext);
    // Progress of a full-text scan: kept when total > 0 and done is a
    // multiple of 100 (pContext is the engine object).
    static void Progress(void* pContext, int nHits, int nTotal, int nDone);
    // Hit itemNumber of the hit list, or null.
    const HIT_ITEM* Hit(int itemNumber) const;
    // The entry of a book with a complex-search definition, opened; null otherwise.
    DICT_ENTRY* ComplexEntry(int dictno);
    // The entry of dictno, opened and with a reader; null otherwise.
    DICT_ENTRY* OpenedEntry(int dictno);
    // The page of the first area with one of the ids (in this order) of a
    // book dictionary shown as HTML; curAddr moves there. Null when the
    // dictionary has no such area.
    const char16_t* AreaPage(int dictno, DICT_ENTRY* pEntry, const uint8_t* pIds, int nIds);

    // The page builder, made at its first use; pOpt must exist.
    CWebkit& Webkit();
    // The gaiji map, read from gaijiFolder at its first use; null without
    // a data folder.
    CGaijiMap* GaijiMap();
    // GaijiMap() when the group holds a book, else the map if read already.
    CGaijiMap* GroupGaijiMap();

    std::unique_ptr<CGaijiMap> pGaijiMap;   // from the first SetDataPath; outlives the
                                            // group, whose entries point into it
    std::filesystem::path gaijiFolder;      // the first data folder, until the map is read
    std::unique_ptr<CEBGroup> pGroup;
    std::filesystem::path cacheFolder;     // SetCacheFolder; empty: the default
    bool bScanned = false;                 // the last SelectGroup scanned the folders
    std::unique_ptr<CEBXOpt> pOpt;
    std::unique_ptr<CEBDictProf> pProfile;
    std::unique_ptr<CColorTbl> pColorTbl;
    std::unique_ptr<CWebkit> pWebkit;       // borrows pOpt: destroyed before it
    std::unique_ptr<CSearch> pSearch;       // borrows pOpt: destroyed before it
    std::u16string m_szCatalog;             // the path GetCatalog gave last
    std::u16string m_szDictPath;            // the path GetDictPath gave last
    std::unique_ptr<CSQLIO> pUserDict;      // the user dictionary open for editing, or null
    std::u16string szQuery;                 // the last search query, at most kMaxQuery characters
    std::vector<char, CNoInitAllocator<char>> pRawText;      // nMaxTextBuf + 10 bytes
    std::vector<char16_t, CNoInitAllocator<char16_t>> pText; // nMaxTextBuf + 10 characters
    std::vector<char16_t, CNoInitAllocator<char16_t>> pWork; // nBufPages * 2048 characters once used
    int nTextLen = 0;
    int nPages = 0;
    int nContPages = 0;
    int nBufPages = 0;
    int nMaxTextBuf = 0;
    int nCurType = 0;
    int nCurItem = 0;
    ADDRPTR curAddr;
    // Set when GetTextByAddr put an address of a format other than books in
    // curAddr (its page and the caller's whole offset), which GetPage and
    // GetOffs then report as given; a hit's curAddr is a side-record number.
    bool bFormatAddr = false;
    int nFormatOffs = 0;
    std::atomic<int> nProgressTotal{0};     // total of the running full-text scan
    std::atomic<int> nProgressDone{0};      // progress of the running full-text scan
    EB_PROGRESS pfnProgressObserver = nullptr;  // told of each kept progress value
    void* pProgressObserverContext = nullptr;
    int nDslCards = 0;                      // cards of the last CreateDSLIndex
    int nDslHeadwords = 0;                  // headword lines of the last CreateDSLIndex
};
