// SearchCommands.cpp -- the search and show commands of the quillex tool.
// The data folder is --data, else $XDG_DATA_HOME/quillex, else
// $HOME/.local/share/quillex (created when missing). A group scanned from
// --dicts without --group is kept in a temporary file, so that the group
// file in the data folder is not replaced by an ad-hoc scan; without either
// option the group file of the data folder is searched. --max N keeps at
// most N hits from each dictionary.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CliText.h"
#include "Commands.h"
#include "EntryText.h"
#include "quillex/Dictionary.h"

namespace fs = std::filesystem;

namespace {

constexpr char kGroupFile[] = "TAVOLET.grp";
constexpr unsigned kMaxHitOption = 1000000;

struct METHOD_NAME
{
    const char* szName;
    int nMethod;
};

constexpr METHOD_NAME kMethods[] = {
    {"forward", 0}, {"backward", 1}, {"exact", 2}, {"keyword", 3},
    {"cross", 4},   {"fulltext", 5}, {"combined", 6},
};

// A decimal number of at most nMax; false for anything else.
bool ToNumber(const std::string& s, unsigned nMax, unsigned& n)
{
    if (s.empty() || s.size() > 10)
        return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > nMax)
        return false;
    n = unsigned(v);
    return true;
}

// DICT:PAGE[:OFFSET] of --addr.
bool ParseAddress(const std::string& s, CLI_OPTIONS& opt)
{
    size_t c1 = s.find(':');
    if (c1 == std::string::npos)
        return false;
    size_t c2 = s.find(':', c1 + 1);
    unsigned nDict = 0, nPage = 0, nOffs = 0;
    if (!ToNumber(s.substr(0, c1), 1000000, nDict))
        return false;
    std::string page = s.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    if (!ToNumber(page, 0xFFFFFFFFu, nPage) || nPage == 0)
        return false;
    if (c2 != std::string::npos && !ToNumber(s.substr(c2 + 1), 2047, nOffs))
        return false;
    opt.nDict = int(nDict);
    opt.nPage = nPage;
    opt.nOffs = int(nOffs);
    return true;
}

fs::path DefaultDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return fs::path(xdg) / "quillex";
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return fs::path(home) / ".local" / "share" / "quillex";
    return fs::path();
}

// Opens the group for search and show: checks the folders, chooses the data
// folder and the group file. The number of dictionaries, 0 or less on failure
// (with a message).
int OpenSearchGroup(const CLI_OPTIONS& opt, const CScratchFolder& scratch, Quillex::Dictionary& d)
{
    std::error_code ec;
    for (const std::string& dir : opt.dicts) {
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "quillex: %s: no such folder\n", dir.c_str());
            return 0;
        }
    }
    if (!opt.group.empty() && opt.dicts.empty() && !fs::is_regular_file(opt.group, ec)) {
        std::fprintf(stderr, "quillex: %s: no such group file\n", opt.group.c_str());
        return 0;
    }
    CLI_OPTIONS o = opt;
    if (o.data.empty()) {
        fs::path data = DefaultDataFolder();
        if (data.empty()) {
            std::fprintf(stderr, "quillex: no data folder: give --data or set HOME\n");
            return 0;
        }
        o.data = data.string();
    }
    fs::create_directories(o.data, ec);
    if (ec) {
        std::fprintf(stderr, "quillex: %s: cannot create the data folder\n", o.data.c_str());
        return 0;
    }
    if (o.group.empty() && !o.dicts.empty()) {
        if (scratch.Path().empty()) {
            std::fprintf(stderr, "quillex: cannot create a temporary folder\n");
            return 0;
        }
        o.group = (scratch.Path() / kGroupFile).string();
    }
    int n = OpenGroup(o, scratch, d);
    for (int i = 0; i < n; ++i)
        if (d.GetDictionaryPath(i).empty())
            std::fprintf(stderr, "quillex: dictionary %d (%s): cannot be read\n", i,
                         U16ToUtf8(d.GetDictionaryName(i)).c_str());
    return n;
}

// Runs the query with the search options; the number of hits.
int RunQuery(const CLI_OPTIONS& opt, Quillex::Dictionary& d)
{
    d.SelectSearchMethod(opt.nMethod);
    d.SetSearchAllDict(opt.bAll ? 1 : 0);
    // The engine stops a dictionary's search one hit below its limit; --max
    // counts the hits the user gets.
    if (opt.nMax > 0)
        d.SetMaxHit(opt.nMax + 1);
    return d.SearchWord(Utf8ToU16(opt.query));
}

}  // namespace

bool ParseSearchOption(const std::string& name, const std::string& value, CLI_OPTIONS& opt,
                       std::string& error)
{
    unsigned n = 0;
    if (name == "--method") {
        for (const METHOD_NAME& m : kMethods) {
            if (value == m.szName) {
                opt.nMethod = m.nMethod;
                return true;
            }
        }
        error = "--method must be forward, backward, exact, keyword, cross, fulltext or combined";
        return false;
    }
    if (name == "--max") {
        if (!ToNumber(value, kMaxHitOption, n) || n == 0) {
            error = "--max must be a number from 1 to 1000000";
            return false;
        }
        opt.nMax = int(n);
        return true;
    }
    if (name == "--hit") {
        if (!ToNumber(value, kMaxHitOption, n)) {
            error = "--hit must be a number up to 1000000";
            return false;
        }
        opt.nHit = int(n);
        return true;
    }
    if (name == "--addr") {
        if (!ParseAddress(value, opt)) {
            error = "--addr needs DICT:PAGE[:OFFSET]: numbers, page from 1, offset 0-2047";
            return false;
        }
        opt.bAddr = true;
        return true;
    }
    error = "unknown option '" + name + "'";
    return false;
}

bool CheckSearchOperands(const std::string& cmd, CLI_OPTIONS& opt, std::string& error)
{
    if (cmd == "show" && opt.bAddr) {
        if (!opt.files.empty()) {
            error = "show --addr takes no QUERY";
            return false;
        }
        return true;
    }
    for (const std::string& f : opt.files)
        opt.query += (opt.query.empty() ? "" : " ") + f;
    if (opt.query.empty()) {
        error = cmd + " needs a QUERY";
        return false;
    }
    return true;
}

int RunSearch(const CLI_OPTIONS& opt)
{
    CScratchFolder scratch;
    Quillex::Dictionary d;
    if (OpenSearchGroup(opt, scratch, d) <= 0) {
        d.FinalizeDictionary();
        return kExitFailed;
    }
    int nHits = RunQuery(opt, d);
    std::string json = "{\"query\": " + JsonQuote(opt.query) + ", \"hits\": [";
    for (int i = 0; i < nHits; ++i) {
        if (d.SelectItem(i) < 0)
            break;
        int nDict = d.GetDictionaryNumber();
        unsigned nPage = d.GetPage();
        int nOffs = d.GetOffs();
        std::string heading = HtmlToText(U16ToUtf8(d.GetTitle()), false);
        std::string name = U16ToUtf8(d.GetDictionaryName(nDict));
        std::string html, text;
        if (opt.bWithText) {
            html = U16ToUtf8(d.GetText());
            text = HtmlToText(html);
        }
        if (opt.bJson) {
            json += std::string(i ? ", " : "") + "{\"dict\": " + std::to_string(nDict) +
                    ", \"dictName\": " + JsonQuote(name) + ", \"heading\": " + JsonQuote(heading) +
                    ", \"page\": " + std::to_string(nPage) + ", \"offset\": " + std::to_string(nOffs);
            if (opt.bWithText)
                json += ", \"text\": " + JsonQuote(text) + ", \"html\": " + JsonQuote(html);
            json += "}";
        } else {
            std::printf("%d\t%u:%d\t%s\t%s\n", nDict, nPage, nOffs, heading.c_str(), name.c_str());
            if (opt.bWithText)
                std::printf("%s\n\n", text.c_str());
        }
    }
    if (opt.bJson)
        std::printf("%s]}\n", json.c_str());
    d.FinalizeDictionary();
    return nHits > 0 ? kExitOk : kExitFailed;
}

int RunShow(const CLI_OPTIONS& opt)
{
    CScratchFolder scratch;
    Quillex::Dictionary d;
    int nDicts = OpenSearchGroup(opt, scratch, d);
    if (nDicts <= 0) {
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::u16string page;
    if (opt.bAddr) {
        if (opt.nDict >= nDicts) {
            std::fprintf(stderr, "quillex: no dictionary %d (the group has %d)\n", opt.nDict, nDicts);
            d.FinalizeDictionary();
            return kExitFailed;
        }
        page = d.GetTextByAddr(opt.nDict, opt.nPage, opt.nOffs);
    } else {
        int nHits = RunQuery(opt, d);
        if (opt.nHit >= nHits || d.SelectItem(opt.nHit) < 0) {
            std::fprintf(stderr, "quillex: no hit %d (the search found %d)\n", opt.nHit, nHits);
            d.FinalizeDictionary();
            return kExitFailed;
        }
        page = d.GetText();
    }
    if (page.empty()) {
        std::fprintf(stderr, "quillex: no text at that address\n");
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::string html = U16ToUtf8(page);
    std::printf("%s\n", opt.bHtml ? html.c_str() : HtmlToText(html).c_str());
    d.FinalizeDictionary();
    return kExitOk;
}
