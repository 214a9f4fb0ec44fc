// CViewerApiList.cpp -- the dictionary list and its edits, menus and the
// copyright page, and the engine's page history, for the web viewer's API.
// An edit is made on every engine of the pool (none lent meanwhile), then
// engine 0 writes the group file. The short names are those list and the
// DICT server give: unique, the user's own name first.
#include "CViewerApi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "CEnginePool.h"
#include "DictNames.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

using nlohmann::json;

namespace {

constexpr int kMethodCount = 7;           // forward .. combined
constexpr const char* kMethodNames[kMethodCount] = {"forward", "backward", "exact", "keyword",
                                                    "cross",   "fulltext", "combined"};
constexpr int kSearchFullText = 5;
constexpr int kQueryMenu = 8;
constexpr int kQueryGraphicMenu = 9;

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

json CViewerApi::Dicts()
{
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    json list = json::array();
    const int n = d.GetDictionaryCount();
    const std::vector<std::string> shortNames = DictionaryShortNames(d);
    for (int i = 0; i < n; ++i) {
        json methods = json::array();
        // The engine answers for the index searches; a full-text search (a
        // scan of the text where there is no index) every dictionary has.
        for (int m = 0; m < kMethodCount; ++m)
            if (m == kSearchFullText || d.HaveSearchMethod(i, m))
                methods.push_back(kMethodNames[m]);
        list.push_back({{"dict", i},
                        {"name", Utf16ToUtf8(d.GetDictionaryName(i))},
                        {"shortName", size_t(i) < shortNames.size() ? shortNames[size_t(i)] : std::string()},
                        {"type", d.GetEBType(i)},
                        {"path", Utf16ToUtf8(d.GetCatalog(i))},
                        {"methods", methods},
                        {"menu", d.HaveSearchMethod(i, kQueryMenu) != 0},
                        {"graphicMenu", d.HaveSearchMethod(i, kQueryGraphicMenu) != 0}});
    }
    json methodNames = json::array();
    for (const char* s : kMethodNames)
        methodNames.push_back(s);
    return json{{"dicts", list}, {"methodNames", methodNames}};
}

std::string CViewerApi::DictionaryName(int nDict)
{
    CEngineLease e(*m_pPool);
    return ValidDict(*e, nDict) ? Utf16ToUtf8(e->GetDictionaryName(nDict)) : std::string();
}

std::string CViewerApi::DictionaryFolder(int nDict)
{
    CEngineLease e(*m_pPool);
    if (!ValidDict(*e, nDict))
        return std::string();
    const std::u16string path = e->GetDictionaryPath(nDict);
    return path.empty() ? std::string() : ToFsPath(path).parent_path().string();
}

json CViewerApi::AddHistory(int nDict, unsigned nPage, int nOffs, int x, int y)
{
    CEngineLease e(*m_pPool, 0);
    Quillex::Dictionary& d = *e;
    // The engine writes a new record at its position, which after a step
    // back holds the page shown now: record that page again first (the
    // engine drops it when it is the record just before), so that it stays
    // between the older pages and the new one.
    if (m_shown.nPage)
        d.addHistory(m_shown.nDict, int(m_shown.nPage), short(m_shown.nOffs), m_shown.x, m_shown.y);
    m_shown = {nDict, nPage, nOffs, x, y};
    d.addHistory(nDict, int(nPage), short(nOffs), x, y);
    return json{{"position", d.getHistPos()}, {"count", d.getHistCount()},
                {"canGoBack", d.canGoBack()}, {"canGoForward", d.canGoForward()}};
}

json CViewerApi::History(int nDirection)
{
    CEngineLease e(*m_pPool, 0);
    Quillex::Dictionary& d = *e;
    // Every page shown is recorded, the one shown now too: a step that
    // lands on it goes one further.
    for (int nStep = 0; nStep < 2; ++nStep) {
        int nDict = 0, nPage = 0, x = 0, y = 0;
        short nOffs = 0;
        if (!d.getHistory(nDirection, nDict, nPage, nOffs, x, y))
            break;
        if (nDict == m_shown.nDict && unsigned(nPage) == m_shown.nPage && nOffs == m_shown.nOffs)
            continue;
        m_shown = {nDict, unsigned(nPage), nOffs, x, y};
        return json{{"found", true},         {"dict", nDict},
                    {"page", unsigned(nPage)}, {"offset", nOffs},
                    {"x", x},                {"y", y},
                    {"canGoBack", d.canGoBack()}, {"canGoForward", d.canGoForward()}};
    }
    return json{{"found", false}, {"canGoBack", d.canGoBack()}, {"canGoForward", d.canGoForward()}};
}

json CViewerApi::Page(const std::string& kind, int nDict, int* pnStatus)
{
    CEngineLease e(*m_pPool);
    Quillex::Dictionary& d = *e;
    if (!ValidDict(d, nDict))
        return Error("no such dictionary", 400, pnStatus);
    std::u16string html;
    if (kind == "menu")
        html = d.GetMenu(nDict);
    else if (kind == "graphicmenu")
        html = d.GetGraphicMenu(nDict);
    else if (kind == "copyright")
        html = d.GetCopyright(nDict);
    else
        return Error("unknown page", 400, pnStatus);
    if (html.empty())
        return Error("the dictionary has no " + kind, 404, pnStatus);
    SetShown(nDict, d.GetPage(), d.GetOffs());
    return json{{"dict", nDict}, {"html", LocalUrls(Utf16ToUtf8(html))}};
}

void CViewerApi::ChangeAll(const std::function<void(Quillex::Dictionary&, int)>& fn)
{
    m_pPool->Change([&](Quillex::Dictionary& d, int i) {
        fn(d, i);
        if (i == 0)
            d.SaveGroup(Utf8ToUtf16(m_szGroupName));
    });
    // Positions of the old list name other dictionaries now.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bLast = false;
    m_current = SHOWN_ENTRY();
}

json CViewerApi::AddDictionary(const std::string& path, int* pnStatus)
{
    if (path.empty())
        return Error("no path", 400, pnStatus);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, ec))
        files = DictionaryFiles(path);
    else
        files.push_back(path);
    int nAdded = 0;
    ChangeAll([&](Quillex::Dictionary& d, int i) {
        const int nBefore = d.GetDictionaryCount();
        for (const std::filesystem::path& f : files)
            d.AddCatalog(f.u16string());
        if (i == 0)
            nAdded = d.GetDictionaryCount() - nBefore;
    });
    if (nAdded == 0)
        return Error("no dictionary could be read from that path", 404, pnStatus);
    return json{{"added", nAdded}};
}

json CViewerApi::RemoveDictionary(int nDict, int* pnStatus)
{
    bool bValid = false;
    int nCount = 0;
    ChangeAll([&](Quillex::Dictionary& d, int i) {
        if (i == 0)
            bValid = ValidDict(d, nDict);
        if (bValid)
            d.DelDictionary(nDict);
        nCount = d.GetDictionaryCount();
    });
    if (!bValid)
        return Error("no such dictionary", 400, pnStatus);
    return json{{"count", nCount}};
}

json CViewerApi::MoveDictionary(int nFrom, int nTo, int* pnStatus)
{
    bool bValid = false;
    int nCount = 0;
    ChangeAll([&](Quillex::Dictionary& d, int i) {
        if (i == 0)
            bValid = ValidDict(d, nFrom) && ValidDict(d, nTo);
        if (bValid)
            d.MoveDictionary(nFrom, nTo);
        nCount = d.GetDictionaryCount();
    });
    if (!bValid)
        return Error("no such dictionary", 400, pnStatus);
    return json{{"count", nCount}};
}

json CViewerApi::RenameDictionary(int nDict, const std::string& shortName, int* pnStatus)
{
    bool bValid = false;
    std::string name;
    ChangeAll([&](Quillex::Dictionary& d, int i) {
        if (i == 0)
            bValid = ValidDict(d, nDict);
        if (!bValid)
            return;
        d.SetShortName(nDict, Utf8ToUtf16(shortName));
        if (i == 0)
            name = DictionaryShortNames(d)[size_t(nDict)];
    });
    if (!bValid)
        return Error("no such dictionary", 400, pnStatus);
    return json{{"shortName", name}};
}
