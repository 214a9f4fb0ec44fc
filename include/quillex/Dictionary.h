// Dictionary.h -- Quillex::Dictionary, the one class a host programs against.
// It owns the engine object (created by InitializeDictionary, destroyed by
// FinalizeDictionary) and, for the fts_ methods, at most one full-text index
// object. Every method converts its arguments, calls the engine and converts
// the result back; strings cross as UTF-16. Failures are results: 0, -1, or
// an empty string (an engine null becomes the empty string). Output
// references are written after the engine call returns; where a method says
// it leaves its outputs unchanged on failure, they keep the caller's values.
// Calls run on the host's thread; Stop, getPercent, fts_abort and
// fts_getPercent may be called from another thread while a search or an index
// build runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDictionary;
class CEBFTS;

namespace Quillex {

class Dictionary
{
public:
    // 1. Lifecycle. Call InitializeDictionary before anything else; only the
    // compression and full-text methods work without it. Every other method
    // returns its failure value while there is no engine.
    Dictionary();
    // Finalizes the engine when FinalizeDictionary was not called.
    virtual ~Dictionary();
    void InitializeDictionary();
    // Writes the group file when it changed, then destroys the engine.
    void FinalizeDictionary();
    // For a process that ends right after: writes what FinalizeDictionary
    // writes (the group file when it changed, unless bKeepGroup is false,
    // which drops the group's changes as ClearGroup does; the user
    // dictionary closed) and leaves the engine's memory, mappings and open
    // files to the operating system, which takes them back at the exit
    // faster than the engine would free them one by one. The object then
    // has no engine, as after FinalizeDictionary. (Built with the address
    // sanitizer it finalizes fully, so that leak checks stay meaningful.)
    void FinalizeForExit(bool bKeepGroup);
    int GetMaxTextBufSize();
    // Release nothing: the engine lives until FinalizeDictionary, the
    // full-text object until fts_finish or fts_close.
    void Dispose();
    void Dispose(bool disposing);

    // 2. Paths and profiles. Each returns 0.
    int SetDictionaryPath(const std::u16string& path);
    int SetDictionaryPath2(const std::u16string& path);
    void ReloadProfile();
    int SetDataPath(const std::u16string& path);
    // Folder of the indexes and offset caches (DSL indexes, StarDict offsets,
    // full-text indexes) of dictionaries whose own folder takes no new files,
    // such as a CD-ROM; empty (the default): $XDG_CACHE_HOME/quillex, else
    // ~/.cache/quillex. Files go beside a dictionary whenever they can.
    int SetCacheFolder(const std::u16string& path);

    // 3. Group and dictionary list; dictno is the 0-based position in the group.
    // Loads the group file grpName of the data folder (scanning the dictionary
    // folders when it is empty and bFindGroup is set); the number of dictionaries.
    int SelectGroup(const std::u16string& grpName, bool bFindGroup);
    void ClearGroup();
    void PreOpen();
    void SaveGroup(const std::u16string& grpName);
    int ReloadGroup(const std::u16string& grpName);
    std::u16string GetCatalog(int dictno);
    int GetDocID(int dictno);
    int GetDictionaryCount();
    int SelectDictionary(int dictno);
    int GetCurrentDictionaryNumber();
    std::u16string GetDictionaryName(int dictno);
    std::u16string GetDirName(int dictno);
    std::u16string GetShortName(int dictno);
    void SetShortName(int dictno, const std::u16string& shortname);
    // Path of the file the dictionary's reader opened (opens a book if
    // needed; a dictionary of one file is not opened for it).
    std::u16string GetDictionaryPath(int dictno);
    // 1 when dictionary dictno is a DSL source (.dsl, .dsl.dz) not indexed
    // yet or changed since: its first open will index it (a host may call
    // CreateDSLIndex first, to show progress). Opens nothing.
    int NeedsDSLIndex(int dictno);
    // The dictionary files of the formats that are not books (those
    // IsDictionaryFile names) that the last SelectGroup's scan of the
    // dictionary folders passed without adding them: each folder's own
    // files in path order before its subfolders'. Their number, or -1 when
    // that SelectGroup did not scan (the group file held dictionaries).
    int GetScannedFiles(std::vector<std::u16string>& files);
    int AddCatalog(const std::u16string& catalogname);
    // 1 when the name of path ends as a dictionary file of a format that is
    // not a book (StarDict .ifo, MDict .mdx, PDIC .dic, user dictionaries
    // .ebd, dictd .index: every format the engine reads), case ignored; such
    // a file is added with AddCatalog. Needs no engine.
    static int IsDictionaryFile(const std::u16string& path);
    int AddDictionary(const std::u16string& catalogname, int docId);
    int DelDictionary(int dictno);
    void MoveDictionary(int fromDictno, int toDictno);
    int GetVertical(int dictno);
    int GetEBType();
    int GetEBType(int dictno);
    bool isEBG(int dictno);
    bool isEBXAC(int dictno);

    // 4. Search and hits.
    int SearchWord(const std::u16string& query);
    void Stop();
    int GetCount();
    int SelectItem(int itemNumber);
    int getPercent();
    bool HaveSearchMethod(int dictno, int searchType);

    // 4b. Matching beyond each format's own rules. Everything here is off
    // until set, so a host that never calls these methods gets the answers
    // of SearchWord exactly as without them.
    enum FoldLevel { FoldCase = 1, FoldWidth = 2, FoldKana = 4, FoldAccents = 8 };
    enum MatchKind { MatchExact = 0, MatchFolded = 1, MatchDeinflected = 2, MatchPattern = 3, MatchSuggested = 4 };
    // FoldLevel bits for the searches that follow: full Unicode case
    // folding, width (full-width Latin, half-width katakana), kana
    // (hiragana and katakana alike), accents (marks dropped). Returns the
    // levels before.
    int SetFoldLevels(int levels);
    int GetFoldLevels();
    // text folded at the FoldLevel bits levels, as searches compare it: two
    // headwords a search at those levels takes as one fold to the same text
    // ("Übung" and "ÜBUNG" at FoldCase). text itself when levels is 0.
    // Needs no engine.
    static std::u16string FoldText(const std::u16string& text, int levels);
    // Deinflected forms (食べました -> 食べる, apples -> apple) found after the
    // exact hits. Returns the setting before.
    bool SetDeinflect(bool on);
    // After a search without hits, up to n suggestions (0: none, the default).
    int SetSuggestionCount(int n);
    // Headwords matching a glob (`*`, `?`, `[...]`), an RE2 regular
    // expression, or within a small edit distance of the query; the hit
    // count, -1 for an invalid pattern (GetMatchError says why). The hit
    // limit holds for each dictionary; IsTruncated says when it cut.
    int SearchGlob(const std::u16string& pattern);
    int SearchRegex(const std::u16string& pattern);
    int SearchFuzzy(const std::u16string& query);
    std::u16string GetMatchError();
    bool IsTruncated();
    // Dictionaries the last search could not read to the end (a damaged
    // file: "damaged: FILE (why)"), one line each; their hits are left out.
    std::vector<std::u16string> GetSearchProblems();
    // What the dictionaries of the last search lack or have damaged while
    // the rest was searched and is served (an index shorter than its
    // dictionary says: "FILE: truncated: N of M bytes; ..."), one line each;
    // after GetText of a hit also what reading it found damaged ("damaged:
    // FILE at byte N; showing what could be read").
    std::vector<std::u16string> GetSearchWarnings();
    // The suggestions of the last search that found nothing.
    std::vector<std::u16string> GetSuggestions();
    // Suggestions for query, nearest then most common across the group.
    std::vector<std::u16string> Suggest(const std::u16string& query, int maxCount);
    // How hit itemNumber matched (a MatchKind, -1 outside the list); rule,
    // when given, receives the deinflection rule.
    int GetHitMatch(int itemNumber, std::u16string* rule = nullptr);

    // 5. Entry text (HTML unless named raw).
    std::u16string GetTitle();
    std::u16string GetText();
    std::u16string GetNextText();
    std::u16string GetPrevText();
    std::u16string GetTextByAddr(int dictno, unsigned page, int offs);
    std::u16string GetRawTextByAddr(int dictno, int page, int offs);
    int GetDictionaryNumber();
    unsigned GetPage();
    int GetOffs();

    // 6. Menus and complex search.
    std::u16string GetMenu(int dictno);
    std::u16string GetGraphicMenu(int dictno);
    std::u16string GetCopyright(int dictno);
    int ParseMenu(int dictno);
    int ComplexCount(int dictno);
    std::u16string ComplexTitle(int dictno, int cplxGrpNo);
    int ComplexItemCount(int dictno, int cplxGrpNo);
    std::u16string ComplexItemTitle(int dictno, int cplxGrpNo, int itemNo);
    std::u16string ComplexCandidate(int dictno, int cplxGrpNo, int itemNo);
    int ComplexSearch(int dictno, int cplxGrpNo, const std::u16string& keyword1,
                      const std::u16string& keyword2, const std::u16string& keyword3,
                      const std::u16string& keyword4, const std::u16string& keyword5);

    // 7. Options. Each setter returns its argument.
    int SetMaxHit(int maxHit);
    int SetContinuousMode(int mode);
    int SetPDicPhonetic(int mode);
    int SetSearchAllDict(int mode);
    int SelectSearchMethod(int searchType);
    int SetIncrementalSearch(int mode);
    void SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB);
    void ClearGaijiCache();
    int SetRomakana(int mode);
    int SetUseUnicode(int mode);
    int SetWordInflect(int mode);
    int SetUnaccentedString(int mode);
    int SetHighlight(int highlight);
    int SetWikipedia(int wikipedia);
    int SetFontSize(int fontsize);

    // 8. History of shown pages (16 records).
    void initHistory();
    void addHistory(int dicNo, int page, short offs, int x, int y);
    // direction < 0 back, > 0 forward. 1 when a record with a page was read.
    // With no record in that direction: 0, and page, offs, x, y become 0
    // while dicNo keeps its value.
    int getHistory(int direction, int& dicNo, int& page, short& offs, int& x, int& y);
    int getHistPos();
    int getHistCount();
    bool canGoBack();
    bool canGoForward();

    // 9. Diagnostics.
    std::u16string DumpInfo(int dictno);
    std::u16string HexDump(int dictno, int topblk);

    // 10. User dictionaries.
    int SearchByID(const std::u16string& idkey, int& row_id);
    std::u16string GetTextByRowId(int row_id);
    int GetRowId(int itemNumber);
    int CreateUserDictionary(const std::u16string& path, const std::u16string& booktitle,
                             const std::u16string& isbn, const std::u16string& ccode,
                             const std::u16string& booksubtitle, const std::u16string& edition,
                             const std::u16string& seriestitle, const std::u16string& bookauthor,
                             const std::u16string& pubdate, const std::u16string& publisher,
                             const std::u16string& bookcode, const std::u16string& filename,
                             int indexmask, int contenttype);
    // 0, -1, or -2 when another program keeps the file locked longer than
    // the store waits for it (a few seconds); SQLInsert gives -2 likewise.
    int SQLOpen(const std::u16string& path);
    void SQLClose();
    int SQLUpdateHeader(const std::u16string& booktitle, const std::u16string& isbn,
                        const std::u16string& ccode, const std::u16string& booksubtitle,
                        const std::u16string& edition, const std::u16string& seriestitle,
                        const std::u16string& bookauthor, const std::u16string& pubdate,
                        const std::u16string& publisher, const std::u16string& bookcode,
                        const std::u16string& filename, int indexmask, int contenttype);
    int SQLGetHeader(std::u16string& booktitle, std::u16string& isbn, std::u16string& ccode,
                     std::u16string& booksubtitle, std::u16string& edition,
                     std::u16string& seriestitle, std::u16string& bookauthor,
                     std::u16string& pubdate, std::u16string& publisher,
                     std::u16string& bookcode, std::u16string& filename, int& indexmask,
                     int& contenttype);
    int SQLBegin();
    int SQLCommit();
    int SQLInsert(const std::u16string& headword, const std::u16string& meaning,
                  const std::u16string& phonetic, const std::u16string& keyword,
                  const std::u16string& kanaword, const std::u16string& idkey,
                  const std::u16string& no, int level, int searchMask, int& row_id);
    int SQLDelete(int row_id);
    int SQLUpdate(int row_id, const std::u16string& headword, const std::u16string& meaning,
                  const std::u16string& phonetic, const std::u16string& keyword,
                  const std::u16string& kanaword, const std::u16string& idkey,
                  const std::u16string& no, int level, int searchMask);
    int SQLRead(int row_id, std::u16string& headword, std::u16string& meaning,
                std::u16string& phonetic, std::u16string& keyword, std::u16string& kanaword,
                std::u16string& idkey, std::u16string& no, int& level);
    int SQLInsertIndex(int row_id, int attribute, const std::u16string& tag,
                       const std::u16string& keyword);
    int SQLDeleteIndex(int row_id);
    int SQLFindFirst();
    int SQLReadNext(int& row_id, std::u16string& headword, std::u16string& meaning,
                    std::u16string& phonetic, std::u16string& keyword,
                    std::u16string& kanaword, std::u16string& idkey, std::u16string& no,
                    int& level);
    // Indexes a DSL source into "name.dsl.ebd" beside it: 0, -1, or -2 when
    // another run indexes the same source (it writes nothing). The index
    // opens only while its source is unchanged.
    int CreateDSLIndex(const std::u16string& pszFileName, int indexmask, int contenttype);
    // Cards and headword lines written by the last successful CreateDSLIndex;
    // -1 (counts 0) when it failed or wrote no card.
    int DSLIndexCounts(int& cards, int& headwords);
    // Whether the DSL index at indexPath ("name.dsl.ebd") was made from its
    // source as it is now: 1 yes, 0 the source changed (or is gone) since,
    // -1 not a DSL index with a stamp of its source.
    int IsDSLIndexCurrent(const std::u16string& indexPath);

    // 11. Book compression (no group needed).
    int zCompress(const std::u16string& infname, const std::u16string& outfname, int level,
                  int ver, int keep, int copytree, int optimize, int& error,
                  std::u16string& outPath, int64_t& fileSize, int64_t& orgSize);
    int zUncompress(const std::u16string& infname, const std::u16string& outfname, int ver,
                    int keep, int tree, int& error, std::u16string& outPath,
                    int64_t& fileSize, int64_t& orgSize);
    int GetEPWINGVer(const std::u16string& infname);
    int zCheckCRC(const std::u16string& infname);
    // 0 and the outputs set when infname opens; otherwise the non-zero open
    // result and the outputs unchanged.
    int zGetInfo(const std::u16string& infname, int ver, int& type, int& zipLevel,
                 int64_t& fileSize, int64_t& orgSize);

    // 12. Full-text index. Building: fts_prepare, fts_makeIndex (the host
    // may poll fts_getPercent and call fts_abort from another thread),
    // fts_finish. Searching: fts_open, any number of fts_search, fts_close.
    // Makes the full-text object unless one exists.
    void fts_prepare();
    // Builds the index of the book text file infname into outfpath (empty:
    // the folder of infname); makeindex is the index mask (1 leaves out
    // symbols, 2 indexes the full-width space). 0, or -1 on failure or
    // abort (then no new index is left) and without fts_prepare, -2 when
    // another build of the same folder is running (nothing is written).
    // With outfpath empty and a book folder that takes no new files (a
    // CD-ROM), the index goes to the cache folder (SetCacheFolder).
    int fts_makeIndex(const std::u16string& infname, const std::u16string& outfpath,
                      int makeindex);
    // After fts_makeIndex: the folder it wrote to (or meant to), and why it
    // failed: 0 it did not; 1 no book or no text area; 2 too large; 3
    // neither the book's folder nor the cache folder takes files; 4 the
    // files could not be written; 5 stopped by fts_abort; 6 another build
    // of the folder runs. 0 and empty without a full-text object.
    std::u16string fts_indexFolder();
    int fts_lastFailure();
    // The database ("fts.db") of the index of the book text file infname,
    // beside it or in the cache folder; empty when it has none.
    std::u16string fts_findIndex(const std::u16string& infname);
    void fts_finish();
    // Deletes "fts.db" and "fts.dat" in the folder path.
    void fts_removeIndex(const std::u16string& path);
    // 0 to 100 while a build runs; -1 without a full-text object.
    int fts_getPercent();
    void fts_abort();
    // Replaces the full-text object by one that opens the index whose
    // database is infname ("fts.db"). Always 0; a missing index finds nothing.
    int fts_open(const std::u16string& infname);
    void fts_close();
    // The number of matches of query (at most maxHit); 0 without an open index.
    int fts_search(const std::u16string& query, int maxHit);

private:
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    CDictionary* pDictionary = nullptr;   // owned: InitializeDictionary .. FinalizeDictionary
    // owned: fts_prepare/fts_open .. fts_finish/fts_close. Only fts_abort and
    // fts_getPercent read it from another thread, while a build runs and
    // the host thread leaves it in place.
    std::unique_ptr<CEBFTS> pFTS;
};

}  // namespace Quillex
