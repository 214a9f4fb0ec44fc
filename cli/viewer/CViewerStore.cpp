// CViewerStore.cpp -- history and favourites of the web viewer in JSON files.
// An item is kept only when each field has its type (strings, a method
// 0-6, a dictionary number from 0); a file whose top is not
// {"items": [...]} is damaged, and so is one with an item of the wrong
// shape: guessing at half a file would lose the rest silently.
#include "CViewerStore.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Keeps two lists, searches made and favourite words, in memory as JSON arrays and mirrors each to
// its own file. Each public call that touches a list takes m_mutex and then runs Load, which reads
// the file only on the first use; changes are made in memory, newest first, and Save rewrites the
// whole file. Load, Save and Listing rely on the caller holding the mutex, which is not recursive,
// so the public methods must not call one another. A file that fails the checks is renamed aside,
// and if that fails the list refuses to save, so the file is not overwritten.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

json SearchJson(const VIEWER_SEARCH& s)
{
    return json{{"query", s.query}, {"method", s.nMethod}, {"all", s.bAll}, {"dict", s.nDict},
                {"dictName", s.dictName}};
}

// Each contains() must come before its [] because indexing a const json with an absent key is
// undefined. The casts to int64_t keep a huge number from wrapping into range before it is
// compared.
bool IsSearch(const json& j)
{
    return j.is_object() && j.contains("query") && j["query"].is_string() && j.contains("method") &&
           j["method"].is_number_integer() && j["method"].get<int64_t>() >= 0 && j["method"].get<int64_t>() <= 6 &&
           j.contains("all") && j["all"].is_boolean() && j.contains("dict") && j["dict"].is_number_integer() &&
           j["dict"].get<int64_t>() >= 0 && j.contains("dictName") && j["dictName"].is_string() &&
           j.contains("time") && j["time"].is_number_integer();
}

bool IsItem(const json& j, bool bFavourite)
{
    return IsSearch(j) && (!bFavourite || (j.contains("word") && j["word"].is_string()));
}

// The dictionary counts only when the search was limited to one: the same query and method over
// all dictionaries match with dict 2 and dict 5, but with all false they are two searches.
bool SameSearch(const json& a, const json& b)
{
    return a["query"] == b["query"] && a["method"] == b["method"] && a["all"] == b["all"] &&
           (a["all"].get<bool>() || a["dict"] == b["dict"]);
}

// A tab or line break inside a field would shift columns or split the row, so each becomes one
// space.
std::string TsvField(std::string s)
{
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

}  // namespace

CViewerStore::CViewerStore(const fs::path& dataFolder) : m_folder(dataFolder) {}

CViewerStore::~CViewerStore() = default;

void CViewerStore::Load(LIST& list)
{
    if (list.bLoaded)
        return;
    // Set before reading, so a failed load is not tried again and later calls work from memory.
    list.bLoaded = true;
    list.items = json::array();
    const fs::path path = m_folder / list.szFile;
    std::error_code ec;
    if (!fs::exists(path, ec))
        return;
    const auto nSize = fs::file_size(path, ec);
    json j;
    // An unreadable or oversized file leaves j null, and a parse error gives a discarded value
    // instead of throwing; both then fail the is_object test below.
    if (!ec && nSize <= kMaxFileBytes) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        j = json::parse(ss.str(), nullptr, false);
    }
    bool bGood = j.is_object() && j.contains("items") && j["items"].is_array() &&
                 j["items"].size() <= list.nMax;
    const bool bFavourite = &list == &m_favourites;
    if (bGood)
        for (const json& item : j["items"])
            bGood = bGood && IsItem(item, bFavourite);
    if (bGood) {
        list.items = j["items"];
        return;
    }
    // Set the file aside under a name that is free.
    for (int n = 1; n < 1000; ++n) {
        // Names run FILE.damaged, FILE.damaged.2 and so on up to .999. The first free one gets the
        // only rename attempt.
        const fs::path aside = m_folder / (std::string(list.szFile) + ".damaged" + (n > 1 ? "." + std::to_string(n) : ""));
        if (fs::exists(aside, ec))
            continue;
        fs::rename(path, aside, ec);
        if (!ec)
            list.setAside = aside.filename().string();
        break;
    }
    list.bBlocked = list.setAside.empty();
}

bool CViewerStore::Save(LIST& list)
{
    if (list.bBlocked)
        return false;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    const fs::path path = m_folder / list.szFile;
    // In the same folder, so the rename stays on one file system and replaces the old file in one
    // step. The process number keeps two processes from writing the same temporary file.
    const fs::path temp = m_folder / (std::string(list.szFile) + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // With replace, invalid UTF-8 in a query or word is written as a replacement character;
        // the default handler would throw.
        out << json{{"version", 1}, {"items", list.items}}.dump(1, '\t', false, json::error_handler_t::replace)
            << "\n";
        // Brings buffered write errors into the stream's state before the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

json CViewerStore::Listing(LIST& list)
{
    Load(list);
    json out{{"items", list.items}};
    // The new name of a damaged file is reported in one listing only, then forgotten.
    if (!list.setAside.empty()) {
        out["setAside"] = list.setAside;
        list.setAside.clear();
    }
    return out;
}

json CViewerStore::History()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Listing(m_history);
}

bool CViewerStore::AddHistory(const VIEWER_SEARCH& s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Load(m_history);
    json item = SearchJson(s);
    item["time"] = Now();
    json& items = m_history.items;
    // A repeated search moves to the front with a new time instead of appearing twice.
    for (size_t i = 0; i < items.size(); ++i)
        if (SameSearch(items[i], item)) {
            items.erase(i);
            break;
        }
    items.insert(items.begin(), item);
    while (items.size() > m_history.nMax)
        items.erase(items.size() - 1);
    return Save(m_history);
}

bool CViewerStore::ClearHistory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Loading first lets a damaged file be set aside before the empty list is written.
    Load(m_history);
    m_history.items = json::array();
    return Save(m_history);
}

json CViewerStore::Favourites()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Listing(m_favourites);
}

bool CViewerStore::AddFavourite(const std::string& word, const VIEWER_SEARCH& s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Load(m_favourites);
    json& items = m_favourites.items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]["word"] == word) {
            items.erase(i);
            break;
        }
    // Tested after the old entry is removed, so a word already present can be added again to a
    // full list; a new word is refused rather than pushing out an old one.
    if (items.size() >= m_favourites.nMax)
        return false;
    json item = SearchJson(s);
    item["word"] = word;
    item["time"] = Now();
    items.insert(items.begin(), item);
    return Save(m_favourites);
}

bool CViewerStore::RemoveFavourite(const std::string& word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Load(m_favourites);
    json& items = m_favourites.items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]["word"] == word) {
            items.erase(i);
            return Save(m_favourites);
        }
    // An absent word counts as success and writes nothing.
    return true;
}

bool CViewerStore::IsFavourite(const std::string& word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Load(m_favourites);
    for (const json& item : m_favourites.items)
        if (item["word"] == word)
            return true;
    return false;
}

std::string CViewerStore::FavouritesTsv()
{
    static const char* const kMethods[] = {"forward", "backward", "exact", "keyword", "cross", "fulltext", "combined"};
    std::lock_guard<std::mutex> lock(m_mutex);
    Load(m_favourites);
    std::string out = "word\tquery\tmethod\tdictionary\ttime\n";
    for (const json& item : m_favourites.items) {
        // Indexes kMethods, so it must be 0 to 6; IsSearch ensures that for items read from the
        // file.
        const int nMethod = item["method"].get<int>();
        out += TsvField(item["word"]) + "\t" + TsvField(item["query"]) + "\t" + kMethods[nMethod] + "\t" +
               (item["all"].get<bool>() ? std::string("all") : TsvField(item["dictName"])) + "\t" +
               std::to_string(item["time"].get<int64_t>()) + "\n";
    }
    return out;
}
