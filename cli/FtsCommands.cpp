// FtsCommands.cpp -- the full-text index commands of the quillex tool:
//   fts build BOOK...         builds "fts.db" and "fts.dat" beside each
//                             book's text file
//   fts search BOOK QUERY...  the number of matches of QUERY in the index
//   fts remove BOOK...        deletes the index files
// A BOOK is a text file (.../DATA/HONMON, .../START), a subbook folder
// holding one, or a catalog (CATALOG, CATALOGS, or the folder holding it),
// which stands for the text file of every book subbook it lists.
// The build runs on a thread of its own; the tool's thread polls its
// progress (a bar on standard error when that is a terminal) and turns
// Ctrl-C into fts_abort, which leaves no index behind. An interrupted build
// ends the command with status 1 and the books after it are not built.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CCommandTable.h"
#include "CScratchFolder.h"
#include "CliArgs.h"
#include "Commands.h"
#include "FolderProbe.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDbName[] = "fts.db";
constexpr int kBarWidth = 40;
constexpr unsigned kMaxMask = 3;
constexpr unsigned kMaxHitOption = 1000000;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

struct FTS_OPTIONS
{
    std::vector<std::string> books;
    std::vector<std::string> words;   // fts search: BOOK QUERY...
    int nMask = 0;                    // fts build --mask
    int nMax = 1000000;               // fts search --max
    bool bQuiet = false;              // fts build --quiet: no progress bar
};

// Set by the SIGINT handler, read by the polling loop.
std::atomic<bool> g_bInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int)
{
    g_bInterrupted.store(true);
}

bool SameName(const fs::path& p, const char* szName)
{
    const std::string s = p.filename().string();
    const std::string n = szName;
    if (s.size() != n.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != n[i])
            return false;
    return true;
}

// The entry of folder whose name is szName without regard to case, or empty.
fs::path FindChild(const fs::path& folder, const char* szName)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (SameName(it->path(), szName))
            return it->path();
    return fs::path();
}

bool IsCatalog(const fs::path& p)
{
    return SameName(p, "CATALOG") || SameName(p, "CATALOGS");
}

// The text files of the book subbooks of a catalog, through a group in a
// scratch data folder.
std::vector<fs::path> CatalogTextFiles(const fs::path& catalog)
{
    std::vector<fs::path> files;
    CScratchFolder scratch;
    if (scratch.Path().empty())
        return files;
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath(Utf8ToUtf16(scratch.Path().string()));
    d.SelectGroup(u"TAVOLET.grp", false);
    if (d.AddCatalog(Utf8ToUtf16(catalog.string())) != 0) {
        for (int i = 0; i < d.GetDictionaryCount(); ++i) {
            const int nType = d.GetEBType(i);
            const std::u16string path = d.GetDictionaryPath(i);
            if ((nType == 0 || nType == 1) && !path.empty())
                files.push_back(fs::path(Utf16ToUtf8(path)));
        }
    }
    d.FinalizeDictionary();
    return files;
}

// The text files BOOK stands for; empty (with a message) when none.
std::vector<fs::path> TextFiles(const std::string& book)
{
    const fs::path p = AbsolutePath(book);
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(p, ec)) {
        fs::path catalog = FindChild(p, "CATALOGS");
        if (catalog.empty())
            catalog = FindChild(p, "CATALOG");
        if (!catalog.empty()) {
            files = CatalogTextFiles(catalog);
        } else {
            const fs::path data = FindChild(p, "DATA");
            fs::path text = data.empty() ? fs::path() : FindChild(data, "HONMON");
            if (text.empty())
                text = FindChild(p, "START");
            if (!text.empty())
                files.push_back(text);
        }
    } else if (fs::is_regular_file(p, ec)) {
        if (IsCatalog(p))
            files = CatalogTextFiles(p);
        else
            files.push_back(p);
    } else {
        std::fprintf(stderr, "quillex: %s: no such file or folder\n", book.c_str());
        return files;
    }
    if (files.empty())
        std::fprintf(stderr, "quillex: %s: no book text file found\n", book.c_str());
    return files;
}

void ShowBar(const std::string& name, int nPercent)
{
    const int nFull = nPercent * kBarWidth / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", name.c_str(), std::string(size_t(nFull), '#').c_str(),
                 std::string(size_t(kBarWidth - nFull), ' ').c_str(), nPercent);
    std::fflush(stderr);
}

// What a build left: where it wrote (or meant to) and why it failed.
struct BUILD_END
{
    std::string folder;
    int nFailure = 0;
};

// The reason of a failed build, for its message: the engine's, with what
// can be seen of the folder it could not write.
std::string FailureText(const fs::path& text, const BUILD_END& end)
{
    const std::string failed = "cannot build the full-text index";
    const fs::path folder = end.folder.empty() ? text.parent_path() : fs::path(end.folder);
    const std::string why = WriteFailureReason(text, folder);
    switch (end.nFailure) {
    case 1: return failed + ": not a book text file, or no text in it";
    case 2: return failed + ": the text is too large for a full-text index";
    case 3:
        return failed + ": " + (why.empty() ? "its folder" : why) + ", and the cache folder cannot be written either";
    default: return why.empty() ? failed : failed + ": " + why;
    }
}

// Builds the index of one text file; 0, -1 on failure, -2 when another
// build of it runs, 1 when interrupted. *pEnd tells where and why.
int BuildOne(Quillex::Dictionary& d, const fs::path& text, int nMask, bool bBar, BUILD_END* pEnd)
{
    d.fts_prepare();
    std::atomic<bool> bDone{false};
    int nResult = -1;
    std::thread worker([&] {
        nResult = d.fts_makeIndex(Utf8ToUtf16(text.string()), u"", nMask);
        bDone.store(true);
    });
    bool bAborted = false;
    const std::string name = text.string();
    while (!bDone.load()) {
        if (g_bInterrupted.load() && !bAborted) {
            d.fts_abort();
            bAborted = true;
        }
        if (bBar)
            ShowBar(name, d.fts_getPercent());
        std::this_thread::sleep_for(kPollInterval);
    }
    worker.join();
    pEnd->folder = Utf16ToUtf8(d.fts_indexFolder());
    pEnd->nFailure = d.fts_lastFailure();
    d.fts_finish();
    if (bBar) {
        if (nResult == 0)
            ShowBar(name, 100);
        std::fputc('\n', stderr);
    }
    if (bAborted || g_bInterrupted.load())
        return nResult == 0 ? 0 : 1;
    return nResult;
}

int RunBuild(const FTS_OPTIONS& opt)
{
    if (opt.books.empty())
        return UsageError("fts build needs a BOOK");
    const bool bBar = !opt.bQuiet && isatty(STDERR_FILENO);
    struct sigaction action = {}, previous = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    g_bInterrupted.store(false);
    sigaction(SIGINT, &action, &previous);
    Quillex::Dictionary d;
    int nStatus = kExitOk;
    for (const std::string& book : opt.books) {
        std::vector<fs::path> files = TextFiles(book);
        if (files.empty())
            nStatus = kExitFailed;
        for (const fs::path& text : files) {
            BUILD_END end;
            const int n = BuildOne(d, text, opt.nMask, bBar, &end);
            if (n == 1) {
                std::fprintf(stderr, "quillex: %s: interrupted, no index left\n", text.string().c_str());
                sigaction(SIGINT, &previous, nullptr);
                return kExitFailed;
            }
            if (n == -2) {
                std::fprintf(stderr, "quillex: %s: another build is running\n", text.string().c_str());
                nStatus = kExitFailed;
            } else if (n != 0) {
                std::fprintf(stderr, "quillex: %s: %s\n", text.string().c_str(), FailureText(text, end).c_str());
                nStatus = kExitFailed;
            } else {
                if (fs::path(end.folder) != text.parent_path())
                    std::fprintf(stderr, "quillex: %s: its folder cannot be written; the index went to the cache folder\n",
                                 text.string().c_str());
                std::printf("%s\n", (fs::path(end.folder) / kDbName).string().c_str());
            }
        }
    }
    sigaction(SIGINT, &previous, nullptr);
    return nStatus;
}

int RunSearch(const FTS_OPTIONS& opt)
{
    if (opt.words.size() < 2)
        return UsageError("fts search needs BOOK QUERY");
    std::string query;
    for (size_t i = 1; i < opt.words.size(); ++i)
        query += (query.empty() ? "" : " ") + opt.words[i];
    std::vector<fs::path> files = TextFiles(opt.words[0]);
    if (files.empty())
        return kExitFailed;
    Quillex::Dictionary d;
    int nTotal = 0;
    int nStatus = kExitOk;
    for (const fs::path& text : files) {
        const fs::path db = Utf16ToUtf8(d.fts_findIndex(Utf8ToUtf16(text.string())));
        if (db.empty()) {
            std::fprintf(stderr, "quillex: %s: no full-text index\n", text.string().c_str());
            nStatus = kExitFailed;
            continue;
        }
        d.fts_open(Utf8ToUtf16(db.string()));
        const int n = d.fts_search(Utf8ToUtf16(query), opt.nMax);
        d.fts_close();
        std::printf("%d\t%s\n", n, text.string().c_str());
        nTotal += n;
    }
    return nStatus == kExitOk && nTotal > 0 ? kExitOk : kExitFailed;
}

int RunRemove(const FTS_OPTIONS& opt)
{
    if (opt.books.empty())
        return UsageError("fts remove needs a BOOK");
    Quillex::Dictionary d;
    int nStatus = kExitOk;
    for (const std::string& book : opt.books) {
        std::vector<fs::path> files = TextFiles(book);
        if (files.empty())
            nStatus = kExitFailed;
        for (const fs::path& text : files) {
            // Beside the text, and the one of the cache folder when that is
            // where the index is.
            const fs::path db = Utf16ToUtf8(d.fts_findIndex(Utf8ToUtf16(text.string())));
            d.fts_removeIndex(Utf8ToUtf16(text.parent_path().string()));
            if (!db.empty() && db.parent_path() != text.parent_path())
                d.fts_removeIndex(Utf8ToUtf16(db.parent_path().string()));
        }
    }
    return nStatus;
}

}  // namespace

void AddFtsCommands(CCommandTable& table)
{
    CLI::App& family = table.AddFamily("fts", "build, search and remove full-text indexes of books");

    auto build = std::make_shared<FTS_OPTIONS>();
    CLI::App& cBuild = table.Add(family, "build", "build the full-text index beside each book's text file",
                                 [build] { return RunBuild(*build); });
    cBuild.add_option("--mask", build->nMask, "index mask: 1 leaves out symbols, 2 indexes the full-width space")
        ->type_name("N")
        ->check(NumberUpTo(kMaxMask, "--mask must be a number from 0 to 3"));
    cBuild.add_flag("--quiet", build->bQuiet, "no progress bar")->disable_flag_override();
    cBuild.add_option("BOOK", build->books, "text file, subbook folder or catalog");

    auto search = std::make_shared<FTS_OPTIONS>();
    CLI::App& cSearch = table.Add(family, "search", "count the matches of QUERY in a book's full-text index",
                                  [search] { return RunSearch(*search); });
    cSearch.add_option("--max", search->nMax, "at most N matches (default 1000000)")
        ->type_name("N")
        ->check(NumberFromOne(kMaxHitOption, "--max must be a number from 1 to 1000000"));
    cSearch.add_option("BOOK QUERY", search->words, "book, then the words searched for");

    auto remove = std::make_shared<FTS_OPTIONS>();
    CLI::App& cRemove = table.Add(family, "remove", "delete the full-text index of each book",
                                  [remove] { return RunRemove(*remove); });
    cRemove.add_option("BOOK", remove->books, "text file, subbook folder or catalog");
}
