// CSearch.h -- turns a query into hits: splits it into query words, runs each
// word with its search method on the current dictionary or on every
// dictionary of the group, lets the readers combine the AND and NOT
// conditions, and gathers the surviving hits into the hit list in group
// order. Also runs the complex (multi-field) search of books.
// Owns the hit list; borrows the options (owned by the engine object, which
// outlives this object) and the group handed to each call.
// Threads: a search runs on the caller's thread; Stop may be called from any
// other thread while it runs (the running flag, the reader being searched and
// the readers' stop flags are atomic). Nothing else may be called meanwhile.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "reader/CAreaList.h"
#include "reader/CEBTextScan.h"
#include "common/CItemList.h"
#include "search/MatchOptions.h"

class CEBGroup;
class COtherFormats;
class CHeadwordCache;
class CHeadwordIndex;
class CBookPlaces;
class CHunspellStems;
class CHeadwordIndex;
class CMatchPattern;
class CEBXOpt;
class CEBReader;
class CSearchWordList;
struct DICT_ENTRY;
struct QUERY_WORD;

// One input field of a book's complex-search group.
struct COMPLEX_ITEM
{
    AREA_INFO candidate;    // candidate list (id 1)
    AREA_INFO search;       // the index searched for the field's keyword
    AREA_INFO third;        // ids 4-11 and 13
    char title[31] = {};    // Shift_JIS
};

class CSearch
{
public:
    static constexpr int kMaxQuery = 256;           // characters of the stored query
    static constexpr int kMaxComplexItems = 10;
    static constexpr int kRomajiCap = 64;           // bytes of kana for a romaji retry
    static constexpr int kAreaSearchHits = 10000;   // least hit limit of a complex search

    explicit CSearch(CEBXOpt* pOpt);
    virtual ~CSearch();
    CSearch(const CSearch&) = delete;
    CSearch& operator=(const CSearch&) = delete;

    // The progress callback of full-text searches and text scans (null: none).
    void SetProgressCallback(EB_PROGRESS pfn, void* pContext);

    // Searches dictionary dictno, or every dictionary when bAll is set; the
    // hits stay in the hit list. Returns at once, keeping the last list, while
    // another search runs; an empty group or a dictionary that cannot be
    // opened gives an empty list.
    void Search(CEBGroup* pGroup, int dictno, const char16_t* query, int bAll);
    // Ends a running search early: the reader being searched sees its stop
    // flag, no further dictionary is searched, and the hits found so far are
    // gathered. Does nothing when no search runs.
    void Stop();
    int IsSearching() const;

    int GetCount() const { return pItemList->GetCount(); }
    HIT_ITEM* GetHits() { return pItemList->GetHits(); }
    CItemList* GetItemList() { return pItemList.get(); }
    // More hits existed than the limit let through in the last search.
    int IsTruncated() const { return bTruncated; }
    // Dictionaries the last search could not read to the end, one line
    // each ("damaged: FILE ..."); their hits are left out.
    const std::vector<std::string>& GetProblems() const { return m_problems; }
    // What the dictionaries of the last search lack or have damaged while
    // the rest was searched ("FILE: truncated: ..."), one line each; also
    // what reading the entries of its hits found damaged since.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }
    // Adds the warnings of formats that arose since (reading an entry of a
    // hit of the last search: a damaged chunk of its data), each once.
    void NoteReadWarning(const COtherFormats& formats) { NoteWarning(formats); }

    // Folding, deinflection, patterns and suggestions for the searches that
    // follow (all off: the readers' search alone, as before).
    void SetMatchOptions(const MATCH_OPTIONS& options) { m_match = options; }
    const MATCH_OPTIONS& GetMatchOptions() const { return m_match; }
    // How many Hunspell dictionaries this search has loaded (each costs tens
    // of milliseconds): for tests and benchmarks.
    int HunspellLoadCount() const;
    // How hit i of the last search matched (exact for a search without
    // match options); null for a hit number outside the list.
    const HIT_MATCH* GetHitMatch(int i) const;
    // The suggestions of the last search that found nothing (match options
    // with nSuggest), nearest first.
    const std::vector<std::u16string>& GetSuggestions() const { return m_suggestions; }
    // Why the last pattern search did not run (an invalid pattern); empty
    // when it ran.
    const std::string& GetMatchError() const { return m_sMatchError; }
    // Suggestions for query from the headwords of dictionary dictno, or of
    // every dictionary when bAll; at most nMax, nearest then most common.
    std::vector<std::u16string> Suggest(CEBGroup* pGroup, int dictno, const std::u16string& query, int bAll,
                                        size_t nMax);

    // Gathers the readers' pending hits into the hit list: those of dictno,
    // or of every dictionary when the options say so, each hit marked with
    // its dictionary number. Book hits must have met lastCond conditions.
    // Returns the number of hits.
    int Collect(CEBGroup* pGroup, int dictno, int lastCond);

    // Loads the fields of complex group nGroup of a book. Returns their count.
    int LoadComplex(DICT_ENTRY* pEntry, int nGroup);
    int GetComplexCount() const { return nComplex; }
    // Field n of the last loaded group, or null.
    const COMPLEX_ITEM* GetComplexItem(int n) const;
    // Complex search with up to five Shift_JIS keywords (null or empty: not
    // given), field i searched with keyword i. Returns the number of hits.
    int ComplexSearchRun(CEBGroup* pGroup, int dictno, int cplxGrpNo, const char* k1,
                         const char* k2, const char* k3, const char* k4, const char* k5);

private:
    // Runs every word on dictionary i; raises maxCond. The hit count of the
    // last search.
    int SearchDictionary(CEBGroup* pGroup, int i, const CSearchWordList& words, int& maxCond);
    // One word in a book with method nMethod; -1 when the book lacks the index
    // the method needs.
    // One word on a dictionary of another format, through the reader's
    // format seam: the hit count.
    int SearchOtherWord(CEBReader* pReader, const QUERY_WORD& word, int nMethod);
    int SearchBookWord(CEBReader* pReader, const QUERY_WORD& word, int nMethod, int& cond,
                       int mode);
    // Forward, exact or backward search with the romaji retry.
    int WordOrEndword(CEBReader* pReader, const char* szWord, int nMethod, int cond, int mode);
    int SearchIndex(CEBReader* pReader, const AREA_INFO& area, const char* szWord, int cond);
    // The search with match options: each dictionary's hits delivered as it
    // is searched, their match kinds beside them.
    void SearchMatched(CEBGroup* pGroup, int dictno, int bAll, int bSingle);
    void MatchBook(CEBGroup* pGroup, int i, int bSingle);
    // A book beyond its own search (search/CSearchBook.cpp): its headword
    // list (null when it has none or a stop ended the walk; bInSearch: a
    // search is running and may have been stopped), one headword searched
    // exactly with its new hits appended (at most nRoom when > 0), the
    // deinflected forms of the query, and patterns and fuzzy search.
    std::shared_ptr<const CHeadwordIndex> BookHeadwords(CEBReader* pReader, int nFold, int bInSearch);
    int DeliverBookWord(CEBReader* pReader, int i, const std::u16string& word, int nKind, const std::string& rule,
                        int nRoom);
    void DeliverBookWords(CEBReader* pReader, int i, const std::vector<std::u16string_view>& heads, int nKind,
                          const std::string& rule, int nFirst);
    void DeinflectBook(CEBReader* pReader, int i, const std::u16string& query, int nFirst);
    void MatchBookPattern(CEBGroup* pGroup, int i, const CMatchPattern* pPattern);
    // The entries under headword h from the book's places, appended as
    // DeliverBookWord would; -1 when the places do not know h.
    int DeliverBookPlaces(int i, std::u16string_view h, int nKind, const std::string& rule, int nRoom);
    // Marks the hits from nFrom on as delivered.
    void NoteBookHits(int nFrom);
    // The most hits one dictionary gives (0: no limit).
    int BookLimit() const;
    void MatchOther(CEBGroup* pGroup, int i, const CMatchPattern* pPattern);
    // Runs an exact search for one headword and appends its new hits; with
    // pPlaces (an exact search only), reads only the entries at those
    // places, which hold every entry whose headword may equal it.
    int DeliverHeadword(CEBReader* pReader, int i, const std::u16string& headword, int nMethod, int nKind,
                        const std::string& rule, int nLimit, const std::vector<uint64_t>* pPlaces = nullptr);
    // Of the n hits appended from nOld, keeps those not delivered before
    // (identity gives what tells them apart, remembered in m_seen), in their
    // order, at most nRoom when > 0 (one more sets bTruncated), as
    // dictionary i's with the match kind and rule: the count kept.
    int KeepNewHits(int nOld, int n, int i, int nRoom, int nKind, const std::string& rule,
                    const std::function<uint64_t(const HIT_ITEM&)>& identity);
    // The Hunspell stems of word in every installed language, for a search
    // over headwords that isHeadword tells (bFoldsCase: they fold case; an
    // empty function: any headwords); none, without loading a dictionary,
    // when the affix rules of no language the word may be of leave one.
    std::vector<std::u16string> HunspellStems(const std::u16string& word, int bFoldsCase,
                                              const std::function<int(const std::u16string&)>& isHeadword);
    // The same over the headwords of pIndex (null: any).
    std::vector<std::u16string> HunspellStems(const std::u16string& word, const CHeadwordIndex* pIndex);
    // The book's exact search of word with the search's settings, its hits
    // left in the book's index search: their count, -1 when none was run
    // (stopped, or no word search).
    int SearchBookWord(CEBReader* pReader, const std::u16string& word);

    std::unique_ptr<CItemList> pItemList;
    CEBXOpt* pOpt;                          // borrowed: the engine's options
    std::u16string szQuery;
    COMPLEX_ITEM aComplex[kMaxComplexItems];
    int nComplex = 0;
    int bTruncated = 0;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_warnings;
    // Keeps why the last search of formats failed, once.
    void NoteProblem(const COtherFormats& formats);
    void NoteWarning(const COtherFormats& formats);
    EB_PROGRESS pfnProgress = nullptr;
    void* pProgressContext = nullptr;
    std::atomic<CEBReader*> pRunning{nullptr};  // the reader being searched
    MATCH_OPTIONS m_match;
    std::vector<HIT_MATCH> m_aMatch;             // beside the hits of a search with match options
    std::vector<std::u16string> m_suggestions;
    std::string m_sMatchError;
    std::unique_ptr<CHeadwordCache> m_pHeadwords;
    std::shared_ptr<const CBookPlaces> m_pBookPlaces;   // where the last book's headwords lead (may be null)
    std::vector<std::unique_ptr<CHunspellStems>> m_hunspell;   // loaded on first use
    int m_bHunspellLoaded = 0;                                 // m_hunspell made
    int m_bHunspellStemmed = 0;                                // m_hunspellWord asked
    std::u16string m_hunspellWord;                             // the last word asked
    std::vector<std::u16string> m_hunspellStems;               // and its stems
    // Identity of each hit delivered in the running matched search (per
    // dictionary), so a headword found twice gives its entries once.
    std::unordered_set<uint64_t> m_seen;
    // Headwords whose entries the running matched search has delivered, so
    // that a headword the reader's own search already found (its search
    // folds ASCII case) is not searched again.
    std::unordered_set<std::u16string> m_covered;
    std::vector<uint32_t> m_uncounted;   // hits (side records) whose titles m_covered lacks yet
    int m_bQuerySearched = 0;            // the reader's own search of the query ran
    // 1 when the entries of headword h were delivered already (the titles
    // are read only when first needed).
    int IsCovered(CEBReader* pReader, const std::u16string& h);
};
