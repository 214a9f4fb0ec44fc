// CViewerApi.cpp -- the engine calls behind the web viewer's JSON API.
// Searches are serialised like every other call, but a search that is
// overtaken (a new keystroke in the search box) is stopped through the
// engine's Stop, and the overtaken request answers "stale" instead of
// hits nobody wants any more.
#include "CViewerApi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text/PathText.h"
#include "CWordPage.h"
#include "EntryText.h"
#include "quillex/Dictionary.h"

using nlohmann::json;

namespace {

constexpr int kMethodCount = 7;           // forward .. combined
constexpr const char* kMethodNames[kMethodCount] = {"forward", "backward", "exact", "keyword",
                                                    "cross",   "fulltext", "combined"};
constexpr int kSearchFullText = 5;
constexpr int kQueryMenu = 8;
constexpr int kQueryGraphicMenu = 9;

json Error(const std::string& message, int nStatus, int* pnStatus)
{
    if (pnStatus)
        *pnStatus = nStatus;
    return json{{"error", message}};
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Catalog and dictionary files below a folder, at most three levels down:
// the files the engine's AddCatalog takes.
std::vector<std::filesystem::path> DictionaryFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() > 3) {
            it.pop();
            if (ec || it == end)
                break;
        }
        if (!it->is_regular_file(ec))
            continue;
        std::string name = it->path().filename().string();
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        const size_t nDot = name.rfind('.');
        const std::string ext = nDot == std::string::npos ? std::string() : name.substr(nDot);
        if (name == "CATALOG" || name == "CATALOGS" || name == "CATALOG.EBZ" || name == "CATALOGS.EBZ" ||
            ext == ".IDX" || ext == ".IFO" || ext == ".MDX" || ext == ".DIC" || ext == ".EBD")
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

json CViewerApi::CheckQuery(const std::string& query, int nMethod, int* pnStatus)
{
    if (nMethod < 0 || nMethod >= kMethodCount)
        return Error("unknown search method", 400, pnStatus);
    if (query.empty())
        return Error("empty query", 400, pnStatus);
    if (query.size() > CViewerApi::kMaxQuery)
        return Error("query too long", 400, pnStatus);
    if (Utf16ToUtf8(Utf8ToUtf16(query)) != query || query.find('\0') != std::string::npos)
        return Error("query is not UTF-8 text", 400, pnStatus);
    return json();
}

CViewerApi::CViewerApi(Quillex::Dictionary* pDict, const std::string& szDataPath, const std::string& szGroupName)
    : m_pDict(pDict), m_szDataPath(szDataPath), m_szGroupName(szGroupName)
{
    while (m_szDataPath.size() > 1 && m_szDataPath.back() == '/')
        m_szDataPath.pop_back();
}

CViewerApi::~CViewerApi() = default;

std::string CViewerApi::LocalUrls(const std::string& html) const
{
    const std::string from = "file://" + m_szDataPath + "/files/";
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    for (size_t k; (k = html.find(from, i)) != std::string::npos; i = k + from.size())
        out.append(html, i, k - i).append("/files/");
    out.append(html, i, std::string::npos);
    return out;
}

bool CViewerApi::ValidDict(int nDict)
{
    return nDict >= 0 && nDict < m_pDict->GetDictionaryCount();
}

void CViewerApi::Save()
{
    m_pDict->SaveGroup(Utf8ToUtf16(m_szGroupName));
}

json CViewerApi::Dicts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    json list = json::array();
    const int n = m_pDict->GetDictionaryCount();
    for (int i = 0; i < n; ++i) {
        json methods = json::array();
        // The engine answers for the index searches; a full-text search (a
        // scan of the text where there is no index) every dictionary has.
        for (int m = 0; m < kMethodCount; ++m)
            if (m == kSearchFullText || m_pDict->HaveSearchMethod(i, m))
                methods.push_back(kMethodNames[m]);
        list.push_back({{"dict", i},
                        {"name", Utf16ToUtf8(m_pDict->GetDictionaryName(i))},
                        {"shortName", Utf16ToUtf8(m_pDict->GetShortName(i))},
                        {"type", m_pDict->GetEBType(i)},
                        {"path", Utf16ToUtf8(m_pDict->GetCatalog(i))},
                        {"methods", methods},
                        {"menu", m_pDict->HaveSearchMethod(i, kQueryMenu) != 0},
                        {"graphicMenu", m_pDict->HaveSearchMethod(i, kQueryGraphicMenu) != 0}});
    }
    json methodNames = json::array();
    for (const char* s : kMethodNames)
        methodNames.push_back(s);
    return json{{"dicts", list}, {"methodNames", methodNames}};
}

json CViewerApi::RunSearch(const std::string& query, int nMethod, bool bAll, int nDict, int* pnHits,
                           int* pnStatus)
{
    if (!bAll && !ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    if (!bAll)
        m_pDict->SelectDictionary(nDict);
    m_pDict->SetSearchAllDict(bAll ? 1 : 0);
    m_pDict->SelectSearchMethod(nMethod);
    *pnHits = std::max(m_pDict->SearchWord(Utf8ToUtf16(query)), 0);
    return json();
}

json CViewerApi::Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                        bool bIncremental, int* pnStatus)
{
    if (json e = CheckQuery(query, nMethod, pnStatus); !e.is_null())
        return e;
    const uint64_t nMine = bIncremental ? ++m_nSearch : 0;
    // An incremental search running now is for an older keystroke: end it
    // early (the engine ignores Stop when nothing runs).
    if (bIncremental)
        m_pDict->Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto stale = [&] { return bIncremental && m_nSearch.load() != nMine; };
    if (stale())
        return json{{"stale", true}};
    int nHits = 0;
    if (json e = RunSearch(query, nMethod, bAll, nDict, &nHits, pnStatus); !e.is_null())
        return e;
    if (stale())
        return json{{"stale", true}};
    json hits = json::array();
    const int nList = std::min(nHits, nMax > 0 ? std::min(nMax, kMaxAsked) : kMaxListed);
    int nListed = 0;
    for (int i = 0; i < nList; ++i, ++nListed) {
        if (m_pDict->SelectItem(i) < 0)
            break;
        const int d = m_pDict->GetDictionaryNumber();
        hits.push_back({{"hit", i},
                        {"dict", d},
                        {"dictName", Utf16ToUtf8(m_pDict->GetDictionaryName(d))},
                        {"heading", Trim(HtmlToText(Utf16ToUtf8(m_pDict->GetTitle()), false))},
                        {"page", m_pDict->GetPage()},
                        {"offset", m_pDict->GetOffs()}});
    }
    CWordPage words;
    words.Collect(*m_pDict, nListed);
    json headwords = json::array();
    for (const WORD_HEADWORD& w : words.Headwords())
        headwords.push_back({{"heading", w.heading},
                             {"hit", w.articles.front().hits.front().nHit},
                             {"dicts", w.articles.size()},
                             {"hits", w.nHits}});
    return json{{"query", query}, {"count", nHits}, {"listed", nListed}, {"hits", hits}, {"headwords", headwords}};
}

json CViewerApi::Word(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                      const std::string& word, int* pnStatus)
{
    if (json e = CheckQuery(query, nMethod, pnStatus); !e.is_null())
        return e;
    std::lock_guard<std::mutex> lock(m_mutex);
    int nHits = 0;
    if (json e = RunSearch(query, nMethod, bAll, nDict, &nHits, pnStatus); !e.is_null())
        return e;
    CWordPage words;
    words.Collect(*m_pDict, std::min(nHits, nMax > 0 ? std::min(nMax, kMaxAsked) : kMaxListed));
    const int k = words.Find(word);
    if (k < 0)
        return Error("no such headword among the hits", 404, pnStatus);
    const WORD_HEADWORD& w = words.Headwords()[size_t(k)];
    json groups = json::array();
    for (const WORD_ARTICLE& a : w.articles) {
        json entries = json::array();
        for (const WORD_HIT& h : a.hits)
            entries.push_back({{"hit", h.nHit}, {"page", h.nPage}, {"offset", h.nOffs}, {"html", ""}});
        groups.push_back({{"dict", a.nDict},
                          {"dictName", Utf16ToUtf8(m_pDict->GetDictionaryName(a.nDict))},
                          {"entries", entries}});
    }
    // Texts last to first, so that the first entry is the engine's current
    // one when the page is shown.
    for (size_t g = groups.size(); g-- > 0;)
        for (size_t e = groups[g]["entries"].size(); e-- > 0;) {
            json& entry = groups[g]["entries"][e];
            if (m_pDict->SelectItem(entry["hit"].get<int>()) >= 0)
                entry["html"] = LocalUrls(Utf16ToUtf8(m_pDict->GetText()));
        }
    m_nShownDict = w.articles.front().nDict;
    return json{{"query", query}, {"heading", w.heading}, {"groups", groups}};
}

json CViewerApi::Entry(const std::u16string& html, int* pnStatus)
{
    if (html.empty())
        return Error("no entry there", 404, pnStatus);
    // The engine names the dictionary of the selected hit; the entry shown
    // may be of another one (a link, an address given), so the viewer keeps
    // the dictionary of what it shows itself.
    return json{{"dict", m_nShownDict},
                {"page", m_pDict->GetPage()},
                {"offset", m_pDict->GetOffs()},
                {"html", LocalUrls(Utf16ToUtf8(html))}};
}

json CViewerApi::EntryByHit(int nHit, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nHit < 0 || nHit >= m_pDict->GetCount() || m_pDict->SelectItem(nHit) < 0)
        return Error("no such hit", 400, pnStatus);
    m_nShownDict = m_pDict->GetDictionaryNumber();
    return Entry(m_pDict->GetText(), pnStatus);
}

json CViewerApi::EntryByAddress(int nDict, unsigned nPage, int nOffs, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    const int nType = m_pDict->GetEBType(nDict);
    if ((nType == 0 || nType == 1) && (nPage == 0 || nOffs < 0 || nOffs > 2047))
        return Error("a book's address is a page from 1 and an offset 0-2047", 400, pnStatus);
    m_nShownDict = nDict;
    return Entry(m_pDict->GetTextByAddr(nDict, nPage, nOffs), pnStatus);
}

json CViewerApi::Neighbour(int nDirection, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Entry(nDirection > 0 ? m_pDict->GetNextText() : m_pDict->GetPrevText(), pnStatus);
}

json CViewerApi::AddHistory(int nDict, unsigned nPage, int nOffs, int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The engine writes a new record at its position, which after a step
    // back holds the page shown now: record that page again first (the
    // engine drops it when it is the record just before), so that it stays
    // between the older pages and the new one.
    if (m_shown.nPage)
        m_pDict->addHistory(m_shown.nDict, int(m_shown.nPage), short(m_shown.nOffs), m_shown.x, m_shown.y);
    m_shown = {nDict, nPage, nOffs, x, y};
    m_pDict->addHistory(nDict, int(nPage), short(nOffs), x, y);
    return json{{"position", m_pDict->getHistPos()}, {"count", m_pDict->getHistCount()},
                {"canGoBack", m_pDict->canGoBack()}, {"canGoForward", m_pDict->canGoForward()}};
}

json CViewerApi::History(int nDirection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every page shown is recorded, the one shown now too: a step that
    // lands on it goes one further.
    for (int nStep = 0; nStep < 2; ++nStep) {
        int nDict = 0, nPage = 0, x = 0, y = 0;
        short nOffs = 0;
        if (!m_pDict->getHistory(nDirection, nDict, nPage, nOffs, x, y))
            break;
        if (nDict == m_shown.nDict && unsigned(nPage) == m_shown.nPage && nOffs == m_shown.nOffs)
            continue;
        m_shown = {nDict, unsigned(nPage), nOffs, x, y};
        return json{{"found", true},         {"dict", nDict},
                    {"page", unsigned(nPage)}, {"offset", nOffs},
                    {"x", x},                {"y", y},
                    {"canGoBack", m_pDict->canGoBack()}, {"canGoForward", m_pDict->canGoForward()}};
    }
    return json{{"found", false}, {"canGoBack", m_pDict->canGoBack()}, {"canGoForward", m_pDict->canGoForward()}};
}

json CViewerApi::Page(const std::string& kind, int nDict, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    std::u16string html;
    if (kind == "menu")
        html = m_pDict->GetMenu(nDict);
    else if (kind == "graphicmenu")
        html = m_pDict->GetGraphicMenu(nDict);
    else if (kind == "copyright")
        html = m_pDict->GetCopyright(nDict);
    else
        return Error("unknown page", 400, pnStatus);
    if (html.empty())
        return Error("the dictionary has no " + kind, 404, pnStatus);
    return json{{"dict", nDict}, {"html", LocalUrls(Utf16ToUtf8(html))}};
}

json CViewerApi::AddDictionary(const std::string& path, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path.empty())
        return Error("no path", 400, pnStatus);
    const int nBefore = m_pDict->GetDictionaryCount();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, ec))
        files = DictionaryFiles(path);
    else
        files.push_back(path);
    for (const std::filesystem::path& f : files)
        m_pDict->AddCatalog(f.u16string());
    if (m_pDict->GetDictionaryCount() == nBefore)
        return Error("no dictionary could be read from that path", 404, pnStatus);
    Save();
    return json{{"added", m_pDict->GetDictionaryCount() - nBefore}};
}

json CViewerApi::RemoveDictionary(int nDict, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    m_pDict->DelDictionary(nDict);
    Save();
    return json{{"count", m_pDict->GetDictionaryCount()}};
}

json CViewerApi::MoveDictionary(int nFrom, int nTo, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nFrom) || !ValidDict(nTo))
        return Error("no such dictionary", 400, pnStatus);
    m_pDict->MoveDictionary(nFrom, nTo);
    Save();
    return json{{"count", m_pDict->GetDictionaryCount()}};
}

json CViewerApi::RenameDictionary(int nDict, const std::string& shortName, int* pnStatus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    m_pDict->SetShortName(nDict, Utf8ToUtf16(shortName));
    Save();
    return json{{"shortName", Utf16ToUtf8(m_pDict->GetShortName(nDict))}};
}

std::string CViewerApi::DictionaryName(int nDict)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ValidDict(nDict) ? Utf16ToUtf8(m_pDict->GetDictionaryName(nDict)) : std::string();
}

std::string CViewerApi::DictionaryFolder(int nDict)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidDict(nDict))
        return std::string();
    const std::u16string path = m_pDict->GetDictionaryPath(nDict);
    return path.empty() ? std::string() : ToFsPath(path).parent_path().string();
}

void CViewerApi::Stop()
{
    m_pDict->Stop();
}

int CViewerApi::Progress()
{
    return m_pDict->getPercent();
}
