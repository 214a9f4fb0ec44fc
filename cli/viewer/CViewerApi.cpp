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
#include "EntryText.h"
#include "quillex/Dictionary.h"

using nlohmann::json;

namespace {

constexpr int kSuggestions = 10;           // "did you mean" entries on no hits

// How a hit matched, by the engine's match kind.
const char* MatchName(int nKind)
{
    static constexpr const char* kNames[] = {"exact", "folded", "deinflected", "pattern", "suggested"};
    return nKind >= 0 && nKind < int(std::size(kNames)) ? kNames[nKind] : "exact";
}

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
            ext == ".IDX" || ext == ".IFO" || ext == ".MDX" || ext == ".DIC" || ext == ".EBD" || ext == ".INDEX")
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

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

json CViewerApi::Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                        bool bIncremental, int* pnStatus, bool bAccents, int nPattern)
{
    if (nMethod < 0 || nMethod >= kMethodCount)
        return Error("unknown search method", 400, pnStatus);
    if (query.empty())
        return Error("empty query", 400, pnStatus);
    const uint64_t nMine = bIncremental ? ++m_nSearch : 0;
    // An incremental search running now is for an older keystroke: end it
    // early (the engine ignores Stop when nothing runs).
    if (bIncremental)
        m_pDict->Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto stale = [&] { return bIncremental && m_nSearch.load() != nMine; };
    if (stale())
        return json{{"stale", true}};
    if (!bAll && !ValidDict(nDict))
        return Error("no such dictionary", 400, pnStatus);
    if (!bAll)
        m_pDict->SelectDictionary(nDict);
    m_pDict->SetSearchAllDict(bAll ? 1 : 0);
    m_pDict->SelectSearchMethod(nMethod);
    using D = Quillex::Dictionary;
    m_pDict->SetFoldLevels(D::FoldCase | D::FoldWidth | D::FoldKana | (bAccents ? D::FoldAccents : 0));
    m_pDict->SetDeinflect(true);
    m_pDict->SetSuggestionCount(kSuggestions);
    const std::u16string q = Utf8ToUtf16(query);
    const int nHits = nPattern == 1   ? m_pDict->SearchGlob(q)
                      : nPattern == 2 ? m_pDict->SearchRegex(q)
                      : nPattern == 3 ? m_pDict->SearchFuzzy(q)
                                      : m_pDict->SearchWord(q);
    if (nHits < 0)
        return Error(Utf16ToUtf8(m_pDict->GetMatchError()), 400, pnStatus);
    if (stale())
        return json{{"stale", true}};
    json hits = json::array();
    const int nList = std::min(std::max(nHits, 0), nMax > 0 ? std::min(nMax, kMaxListed) : kMaxListed);
    for (int i = 0; i < nList; ++i) {
        if (m_pDict->SelectItem(i) < 0)
            break;
        const int d = m_pDict->GetDictionaryNumber();
        hits.push_back({{"hit", i},
                        {"dict", d},
                        {"dictName", Utf16ToUtf8(m_pDict->GetDictionaryName(d))},
                        {"heading", Trim(HtmlToText(Utf16ToUtf8(m_pDict->GetTitle()), false))},
                        {"page", m_pDict->GetPage()},
                        {"offset", m_pDict->GetOffs()},
                        {"match", MatchName(m_pDict->GetHitMatch(i))}});
    }
    json suggestions = json::array();
    for (const std::u16string& s : m_pDict->GetSuggestions())
        suggestions.push_back(Utf16ToUtf8(s));
    json out = {{"query", query}, {"count", std::max(nHits, 0)}, {"hits", hits}, {"suggestions", suggestions}};
    if (m_pDict->IsTruncated())
        out["truncated"] = true;
    return out;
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
    if (nOffs < 0 || ((nType == 0 || nType == 1) && nOffs > 2047))
        return Error("offset out of range", 400, pnStatus);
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

void CViewerApi::Stop()
{
    m_pDict->Stop();
}

int CViewerApi::Progress()
{
    return m_pDict->getPercent();
}
