// CViewerApi.cpp -- the engine calls behind the web viewer's JSON API:
// searches, the page of a word and entries (the list's edits, menus and
// history: CViewerApiList.cpp). A search that is overtaken (a new
// keystroke in the search box) is stopped through its engine's Stop, and
// the overtaken request answers "stale" instead of hits nobody wants any
// more.
#include "CViewerApi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text/PathText.h"
#include "CEnginePool.h"
#include "CWordPage.h"
#include "EntryText.h"
#include "quillex/Dictionary.h"

using nlohmann::json;

namespace {

// Methods 0 to 6 pass CheckQuery; 7 and anything negative are refused.
constexpr int kMethodCount = 7;           // forward .. combined
constexpr int kSuggestions = 10;           // "did you mean" entries on no hits

// How a hit matched, by the engine's match kind.
const char* MatchName(int nKind)
{
    // The order follows the engine's numbering, as the kind is the index: 2 gives "deinflected". A
    // kind outside 0 to 4 is reported as "exact".
    static constexpr const char* kNames[] = {"exact", "folded", "deinflected", "pattern", "suggested"};
    return nKind >= 0 && nKind < int(std::size(kNames)) ? kNames[nKind] : "exact";
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    // Text of nothing but white space makes both searches fail together, so testing b alone keeps
    // npos out of the arithmetic. For " ab " b is 1 and e is 2, giving a length of 2.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

json CViewerApi::Error(const std::string& message, int nStatus, int* pnStatus)
{
    if (pnStatus)
        *pnStatus = nStatus;
    return json{{"error", message}};
}

// Null means the query may be searched with. Needs no engine, so callers run it before they borrow
// one. The length limit counts bytes, not characters.
json CViewerApi::CheckQuery(const std::string& query, int nMethod, int* pnStatus)
{
    if (nMethod < 0 || nMethod >= kMethodCount)
        return Error("unknown search method", 400, pnStatus);
    if (query.empty())
        return Error("empty query", 400, pnStatus);
    if (query.size() > CViewerApi::kMaxQuery)
        return Error("query too long", 400, pnStatus);
    // Malformed UTF-8 does not come back the same from a trip through UTF-16. A NUL would, being
    // valid UTF-8, so it has a test of its own.
    if (Utf16ToUtf8(Utf8ToUtf16(query)) != query || query.find('\0') != std::string::npos)
        return Error("query is not UTF-8 text", 400, pnStatus);
    return json();
}

CViewerApi::CViewerApi(CEnginePool* pPool, const std::string& szDataPath, const std::string& szGroupName)
    : m_pPool(pPool), m_szDataPath(szDataPath), m_szGroupName(szGroupName)
{
    // LocalUrls puts "/files/" right after this path, so a trailing slash would keep its prefix
    // from matching: "/data//" becomes "/data". A lone "/" stays.
    while (m_szDataPath.size() > 1 && m_szDataPath.back() == '/')
        m_szDataPath.pop_back();
    // One flag for each engine, found by the engine's index in the pool. They are held by pointer
    // because an atomic cannot be moved when the vector grows.
    for (size_t i = 0; i < m_pPool->Size(); ++i)
        m_incremental.push_back(std::make_unique<std::atomic<bool>>(false));
}

CViewerApi::CViewerApi(Quillex::Dictionary* pDict, const std::string& szDataPath, const std::string& szGroupName)
    : CViewerApi(new CEnginePool({pDict}), szDataPath, szGroupName)
{
    // The delegated constructor has stored the new pool in m_pPool; from here m_pOwnPool owns it
    // and m_pPool only points to it.
    m_pOwnPool.reset(m_pPool);
}

// Defined here, where CEnginePool is a complete type; the header only declares it, and deleting
// m_pOwnPool needs the whole class.
CViewerApi::~CViewerApi() = default;

std::string CViewerApi::SEARCH::Key() const
{
    // Method 2 over all dictionaries with accents folded, for "cat", gives "2*ap0/1000|cat"; in
    // dictionary 3 without accents, "2:3p0/1000|cat". The query comes last, so nothing in it can
    // be taken for another field.
    return std::to_string(nMethod) + (bAll ? "*" : ":" + std::to_string(nDict)) + (bAccents ? "a" : "") + "p" + std::to_string(nPattern) + "/" +
           std::to_string(nList) + "|" + query;
}

std::string CViewerApi::LocalUrls(const std::string& html) const
{
    const std::string from = "file://" + m_szDataPath + "/files/";
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    // Copies the text before each match, then the short form, and goes on behind the match.
    // Without a match the last append copies the whole text.
    for (size_t k; (k = html.find(from, i)) != std::string::npos; i = k + from.size())
        out.append(html, i, k - i).append("/files/");
    out.append(html, i, std::string::npos);
    return out;
}

bool CViewerApi::ValidDict(Quillex::Dictionary& d, int nDict)
{
    return nDict >= 0 && nDict < d.GetDictionaryCount();
}

void CViewerApi::SetShown(int nDict, unsigned nPage, int nOffs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current = SHOWN_ENTRY{true, nDict, nPage, nOffs};
}

// Sets method, folding and limits anew each time, because a pooled engine may still have those of
// the search before. The caller holds the lease until it has read the hits, which stay in the
// engine.
json CViewerApi::RunSearch(CEngineLease& e, const SEARCH& s, int* pnHits, int* pnStatus)
{
    Quillex::Dictionary& d = *e;
    if (!s.bAll && !ValidDict(d, s.nDict))
        return Error("no such dictionary", 400, pnStatus);
    if (!s.bAll)
        d.SelectDictionary(s.nDict);
    d.SetSearchAllDict(s.bAll ? 1 : 0);
    d.SelectSearchMethod(s.nMethod);
    using D = Quillex::Dictionary;
    d.SetFoldLevels(D::FoldCase | D::FoldWidth | D::FoldKana | (s.bAccents ? D::FoldAccents : 0));
    d.SetDeinflect(true);
    d.SetSuggestionCount(kSuggestions);
    // A list longer than usual asked for: each dictionary may give that
    // many (the engine stops one below its limit, and says when it did).
    d.SetMaxHit(std::max(s.nList, kMaxListed) + 1);
    const std::u16string q = Utf8ToUtf16(s.query);
    // A pattern number other than 1, 2 or 3 means a plain word search.
    const int nHits = s.nPattern == 1   ? d.SearchGlob(q)
                      : s.nPattern == 2 ? d.SearchRegex(q)
                      : s.nPattern == 3 ? d.SearchFuzzy(q)
                                        : d.SearchWord(q);
    if (nHits < 0) {
        // The engine's earlier hits can no longer be relied on, so the note that names them goes
        // too; otherwise EntryByHit could take them for that search's hits.
        e.Note().clear();
        return Error(Utf16ToUtf8(d.GetMatchError()), 400, pnStatus);
    }
    *pnHits = nHits;
    // Written only after success: EntryByHit compares it with the last search's key to see whether
    // it can skip searching again.
    e.Note() = s.Key();
    return json();
}

json CViewerApi::Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                        bool bIncremental, int* pnStatus, bool bAccents, int nPattern)
{
    if (json e = CheckQuery(query, nMethod, pnStatus); !e.is_null())
        return e;
    // The number is taken before older searches are stopped, so a stopped one finds m_nSearch
    // changed and answers stale. Other searches get 0 and are never stale.
    const uint64_t nMine = bIncremental ? ++m_nSearch : 0;
    // An incremental search running now is for an older keystroke: end it
    // early (an engine ignores Stop when nothing runs).
    if (bIncremental)
        m_pPool->ForEachNow([this](Quillex::Dictionary& d, int i) {
            // Only engines flagged as running an incremental search are stopped; ordinary
            // searches, and pages being built, go on.
            if (m_incremental[size_t(i)]->load())
                d.Stop();
        });
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    auto stale = [&] { return bIncremental && m_nSearch.load() != nMine; };
    // A newer keystroke may have come by the time an engine was borrowed; then the search need not
    // start.
    if (stale())
        return json{{"stale", true}};
    // Zero or less asks for the usual 1000; 5000 stays 5000, and 200000 is cut to 100000.
    const int nList = nMax > 0 ? std::min(nMax, kMaxAsked) : kMaxListed;
    const SEARCH search{query, nMethod, bAll, nDict, bAccents, nPattern, nList};
    int nHits = 0;
    m_incremental[size_t(e.Index())]->store(bIncremental);
    json err = RunSearch(e, search, &nHits, pnStatus);
    // Cleared before any return, so a failed search leaves no flag behind that would let a later
    // keystroke stop another request's work on this engine.
    m_incremental[size_t(e.Index())]->store(false);
    if (!err.is_null())
        return err;
    if (stale()) {
        e.Note().clear();   // a stopped search holds only part of its hits
        return json{{"stale", true}};
    }
    {
        // Reached only by a search that succeeded and was not overtaken, so hit numbers given to
        // EntryByHit keep referring to hits that were really listed.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_last = search;
        m_bLast = true;
    }
    json hits = json::array();
    // The engine can hold more hits than are listed: with 1001 hits and a list of 1000, "count"
    // says 1001 and "listed" at most 1000.
    const int nRead = std::min(nHits, nList);
    int nListed = 0;
    CWordPage words;
    words.Clear(d.GetFoldLevels());   // the headwords compared as the search folded them
    // Names are fetched once per dictionary, at its first hit; an empty string means not fetched
    // yet.
    std::vector<std::string> names(size_t(std::max(d.GetDictionaryCount(), 0)));
    for (int i = 0; i < nRead; ++i, ++nListed) {
        // The getters below read the selected item, so selecting comes first. A failure ends the
        // list, and nListed counts only the hits read.
        if (d.SelectItem(i) < 0)
            break;
        const int n = d.GetDictionaryNumber();
        if (n >= 0 && size_t(n) < names.size() && names[size_t(n)].empty())
            names[size_t(n)] = Utf16ToUtf8(d.GetDictionaryName(n));
        const std::string heading = Trim(HtmlToText(Utf16ToUtf8(d.GetTitle()), false));
        const unsigned nPage = d.GetPage();
        const int nOffs = d.GetOffs();
        const int nMatch = d.GetHitMatch(i);
        words.Add(i, n, heading, nPage, nOffs, nMatch);
        hits.push_back({{"hit", i},
                        {"dict", n},
                        {"dictName", n >= 0 && size_t(n) < names.size() ? names[size_t(n)] : std::string()},
                        {"heading", heading},
                        {"page", nPage},
                        {"offset", nOffs},
                        {"match", MatchName(nMatch)}});
    }
    json headwords = json::array();
    for (const WORD_HEADWORD& w : words.Headwords())
        headwords.push_back({{"heading", w.heading},
                             {"hit", w.articles.front().hits.front().nHit},
                             {"dicts", w.nDicts},
                             {"hits", w.nHits}});
    json suggestions = json::array();
    for (const std::u16string& s : d.GetSuggestions())
        suggestions.push_back(Utf16ToUtf8(s));
    json out = {{"query", query}, {"count", nHits},           {"listed", nListed},
                {"hits", hits},   {"headwords", headwords}, {"suggestions", suggestions}};
    if (d.IsTruncated())
        out["truncated"] = true;
    return out;
}

// Runs its own search and leaves m_last alone, so EntryByHit still refers to the last search
// listed.
json CViewerApi::Word(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                      const std::string& word, int* pnStatus, bool bAccents, int nPattern)
{
    if (json e = CheckQuery(query, nMethod, pnStatus); !e.is_null())
        return e;
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    int nHits = 0;
    const int nList = nMax > 0 ? std::min(nMax, kMaxAsked) : kMaxListed;
    if (json err = RunSearch(e, SEARCH{query, nMethod, bAll, nDict, bAccents, nPattern, nList}, &nHits, pnStatus);
        !err.is_null())
        return err;
    CWordPage words;
    words.Collect(d, std::min(nHits, nList));
    const int k = words.Find(word);
    if (k < 0)
        return Error("no such headword among the hits", 404, pnStatus);
    const WORD_HEADWORD& w = words.Headwords()[size_t(k)];
    json groups = json::array();
    for (const WORD_ARTICLE& a : w.articles) {
        json entries = json::array();
        for (const WORD_HIT& h : a.hits) {
            std::string html;
            // A hit that cannot be selected keeps its place and address, with empty HTML.
            if (d.SelectItem(h.nHit) >= 0)
                html = LocalUrls(Utf16ToUtf8(d.GetText()));
            entries.push_back({{"hit", h.nHit}, {"page", h.nPage}, {"offset", h.nOffs}, {"html", html}});
        }
        groups.push_back({{"dict", a.nDict},
                          {"dictName", Utf16ToUtf8(d.GetDictionaryName(a.nDict))},
                          {"heading", a.heading},
                          {"entries", entries}});
    }
    // The first entry of the page is the one the next and previous entry
    // are counted from.
    const WORD_HIT& first = w.articles.front().hits.front();
    SetShown(w.articles.front().nDict, first.nPage, first.nOffs);
    return json{{"query", query}, {"heading", w.heading}, {"groups", groups}};
}

// The caller has just decoded html on d, so d's page and offset are that entry's address. Empty
// HTML returns before SetShown, leaving the current entry as it was.
json CViewerApi::Entry(Quillex::Dictionary& d, int nDict, const std::u16string& html, int* pnStatus)
{
    if (html.empty())
        return Error("no entry there", 404, pnStatus);
    const unsigned nPage = d.GetPage();
    const int nOffs = d.GetOffs();
    SetShown(nDict, nPage, nOffs);
    return json{{"dict", nDict}, {"page", nPage}, {"offset", nOffs}, {"html", LocalUrls(Utf16ToUtf8(html))}};
}

json CViewerApi::EntryByHit(int nHit, int* pnStatus)
{
    SEARCH last;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bLast)
            return Error("no such hit", 400, pnStatus);
        // Copied so that the mutex is free again before an engine is borrowed and perhaps
        // searched.
        last = m_last;
    }
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    // This engine may hold another search's hits: the last search again.
    int nHits = 0;
    if (e.Note() != last.Key() && !RunSearch(e, last, &nHits, pnStatus).is_null())
        return Error("no such hit", 400, pnStatus);
    if (nHit < 0 || nHit >= d.GetCount() || d.SelectItem(nHit) < 0)
        return Error("no such hit", 400, pnStatus);
    const int nDict = d.GetDictionaryNumber();
    return Entry(d, nDict, d.GetText(), pnStatus);
}

json CViewerApi::EntryByAddress(int nDict, unsigned nPage, int nOffs, int* pnStatus)
{
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    if (!ValidDict(d, nDict))
        return Error("no such dictionary", 400, pnStatus);
    // The page and offset limits apply to types 0 and 1 only; other types' addresses go to the
    // engine as given.
    const int nType = d.GetEBType(nDict);
    if ((nType == 0 || nType == 1) && (nPage == 0 || nOffs < 0 || nOffs > 2047))
        return Error("a book's address is a page from 1 and an offset 0-2047", 400, pnStatus);
    return Entry(d, nDict, d.GetTextByAddr(nDict, nPage, nOffs), pnStatus);
}

json CViewerApi::Neighbour(int nDirection, int* pnStatus)
{
    SHOWN_ENTRY from;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        from = m_current;
    }
    if (!from.bSet)
        return Error("no entry there", 404, pnStatus);
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    // The dictionary list may have been edited since the entry was shown, so its number is checked
    // again.
    if (!ValidDict(d, from.nDict))
        return Error("no entry there", 404, pnStatus);
    // The engine counts from the entry it decoded last: the one shown.
    d.GetTextByAddr(from.nDict, from.nPage, from.nOffs);
    // Entry makes the neighbour the current entry, so repeated calls walk on. A direction of 0
    // counts as previous.
    return Entry(d, from.nDict, nDirection > 0 ? d.GetNextText() : d.GetPrevText(), pnStatus);
}

void CViewerApi::Stop()
{
    // Reaches the engines without a lease, since the one to be stopped is lent to the call that is
    // searching.
    m_pPool->ForEachNow([](Quillex::Dictionary& d, int) { d.Stop(); });
}

int CViewerApi::Progress()
{
    // The furthest engine counts: 0, 40 and 15 percent give 40.
    int nMax = 0;
    m_pPool->ForEachNow([&nMax](Quillex::Dictionary& d, int) { nMax = std::max(nMax, d.getPercent()); });
    return nMax;
}
