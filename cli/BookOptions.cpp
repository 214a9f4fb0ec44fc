// BookOptions.cpp -- the dictionary options shared by the commands, and the
// group they open. The engine reads the group file from the data folder, so
// a --group file is named relative to that folder wherever it lies; --dicts
// folders are scanned for books when the group is empty, and the dictionary
// files of the other formats below them are added to the group when it does
// not hold them yet; --dict files are added to the group after it is opened.
#include "BookOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "CliArgs.h"
#include "DefaultPlaces.h"
#include "DslProgress.h"
#include "DslFirstUse.h"
#include "FormatFiles.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDefaultGroup[] = "TAVOLET.grp";
// A folder that cannot exist (a path below a file that is not a folder).
constexpr char kNoFolder[] = "/dev/null";
constexpr size_t kMaxDictFolders = 2;

}  // namespace

// The repeatable options take one value each time they are given.
void AddBookOptions(CLI::App& cmd, BOOK_OPTIONS& books)
{
    cmd.add_option("--dicts", books.dicts, "folder scanned for books (at most two)")
        ->type_name("FOLDER")
        ->allow_extra_args(false)
        ->check(NotEmpty("--dicts needs a value"));
    cmd.add_option("--group", books.group, "group file")
        ->type_name("FILE")
        ->check(NotEmpty("--group needs a value"));
    cmd.add_option("--data", books.data, "data folder (group file, profiles)")
        ->type_name("FOLDER")
        ->check(NotEmpty("--data needs a value"));
    cmd.add_option("--dict", books.dictFiles, "catalog or dictionary file added to the group")
        ->type_name("FILE")
        ->allow_extra_args(false)
        ->check(NotEmpty("--dict needs a value"));
}

int CheckBookOptions(const BOOK_OPTIONS& books)
{
    if (books.dicts.size() > kMaxDictFolders)
        return UsageError("at most two --dicts folders");
    return kExitOk;
}

bool UsesDefaultPlaces(const BOOK_OPTIONS& books)
{
    return books.dicts.empty() && books.group.empty() && books.dictFiles.empty() && books.data.empty();
}

int OpenGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d)
{
    fs::path data = books.data.empty() ? scratch.Path() : AbsolutePath(books.data);
    if (data.empty()) {
        std::fprintf(stderr, "quillex: cannot create a temporary data folder\n");
        return -1;
    }
    std::string groupName = kDefaultGroup;
    if (!books.group.empty())
        groupName = AbsolutePath(books.group).lexically_relative(data).string();
    for (const std::string& folder : books.dicts) {
        std::error_code ec;
        if (!fs::is_directory(AbsolutePath(folder), ec))
            std::fprintf(stderr, "quillex: %s: no such folder\n", folder.c_str());
    }
    d.InitializeDictionary();
    d.SetDataPath(Utf8ToUtf16(data.string()));
    if (!books.dicts.empty())
        d.SetDictionaryPath(Utf8ToUtf16(AbsolutePath(books.dicts[0]).string()));
    if (books.dicts.size() > 1)
        d.SetDictionaryPath2(Utf8ToUtf16(AbsolutePath(books.dicts[1]).string()));
    int n = d.SelectGroup(Utf8ToUtf16(groupName), !books.dicts.empty());
    if (!books.dicts.empty()) {
        // The engine's scan finds books; the other formats are added here.
        std::vector<fs::path> folders;
        for (const std::string& folder : books.dicts)
            folders.push_back(AbsolutePath(folder));
        if (AddFormatFiles(d, folders) > 0)
            n = d.GetDictionaryCount();
    }
    for (const std::string& file : books.dictFiles) {
        std::error_code ec;
        const std::u16string path = Utf8ToUtf16(AbsolutePath(file).string());
        if (!fs::exists(AbsolutePath(file), ec)) {
            std::fprintf(stderr, "quillex: no such file: %s\n", file.c_str());
            continue;
        }
        if (IsDslSource(file)) {
            AddDslSource(d, AbsolutePath(file));
            continue;
        }
        // A DSL index whose source changed does not open: say why.
        if (d.IsDSLIndexCurrent(path) == 0)
            std::fprintf(stderr, "quillex: %s: its DSL source changed since it was indexed (or is gone); index it again "
                                 "(quillex dsl index)\n", file.c_str());
        if (d.AddCatalog(path) == 0)
            std::fprintf(stderr, "quillex: %s: not a catalog or dictionary file\n", file.c_str());
    }
    if (!books.dictFiles.empty())
        n = d.GetDictionaryCount();
    if (n == 0)
        std::fprintf(stderr, "quillex: no dictionaries found\n");
    return n;
}

namespace {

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

// A folder the run can write: folder itself when it can be made and written.
bool Writable(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return !ec && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The data folder of a run whose default one cannot be written (no HOME, a
// read-only home): a temporary folder, removed at exit (by EndProcess, or
// with the static objects).
CScratchFolder* g_pFallback = nullptr;

fs::path FallbackDataFolder()
{
    static CScratchFolder fallback;
    g_pFallback = &fallback;
    return fallback.Path();
}

}  // namespace

int OpenSearchGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d,
                    BOOK_FOLDERS* pFolders)
{
    std::error_code ec;
    for (const std::string& dir : books.dicts) {
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "quillex: %s: no such folder\n", dir.c_str());
            return -1;
        }
    }
    if (!books.group.empty() && books.dicts.empty() && !fs::is_regular_file(books.group, ec)) {
        std::fprintf(stderr, "quillex: %s: no such group file\n", books.group.c_str());
        return -1;
    }
    BOOK_OPTIONS o = books;
    // Nothing names the dictionaries: the data folder's group file if there
    // is one, with the dictionaries of the configured (or default) folders.
    const bool bDefaults = UsesDefaultPlaces(books);
    if (o.data.empty()) {
        // A home that is missing or cannot be written does not stop a
        // lookup: the run keeps its state in a temporary folder.
        const fs::path data = DefaultDataFolder();
        if (!data.empty() && Writable(data)) {
            o.data = data.string();
        } else {
            const fs::path temp = FallbackDataFolder();
            if (temp.empty()) {
                std::fprintf(stderr, "quillex: no data folder: give --data or set HOME\n");
                return -1;
            }
            std::fprintf(stderr, "quillex: warning: %s; the state of this run goes to %s\n",
                         data.empty() ? "neither XDG_DATA_HOME nor HOME is set"
                                      : (data.string() + " cannot be written").c_str(),
                         temp.c_str());
            o.data = temp.string();
        }
    }
    fs::create_directories(o.data, ec);
    if (ec) {
        std::fprintf(stderr, "quillex: %s: cannot create the data folder\n", o.data.c_str());
        return -1;
    }
    if (bDefaults) {
        for (const fs::path& folder : DictionaryFolders())
            o.dicts.push_back(folder.string());
        if (!fs::is_regular_file(fs::path(o.data) / kDefaultGroup, ec))
            o.group = (fs::path(kNoFolder) / kDefaultGroup).string();
    } else if (o.group.empty() && (!o.dicts.empty() || !o.dictFiles.empty())) {
        if (!pFolders) {
            // A one-off search: the group of --dicts and --dict files only
            // lives for the run. Its file is named where no file can be, so
            // nothing is read from or written to disk for it (CloseGroup
            // drops it unsaved).
            o.group = (fs::path(kNoFolder) / kDefaultGroup).string();
        } else if (scratch.Path().empty()) {
            std::fprintf(stderr, "quillex: cannot create a temporary folder\n");
            return -1;
        } else {
            // A server keeps the group for its run, edits included.
            o.group = (scratch.Path() / kDefaultGroup).string();
        }
    }
    int n = OpenGroup(o, scratch, d);
    if (bDefaults && n > 0) {
        n = ApplyConfiguration(d, ToolConfig());
        if (n == 0)
            std::fprintf(stderr, "quillex: no dictionaries found (the configuration disables every one)\n");
    }
    if (n > 0)
        IndexDslSourcesFirst(d);
    if (pFolders) {
        pFolders->data = AbsolutePath(o.data).string();
        pFolders->group = o.group.empty() ? (AbsolutePath(o.data) / kDefaultGroup).string() : AbsolutePath(o.group).string();
    }
    for (int i = 0; i < n; ++i)
        if (d.GetDictionaryPath(i).empty())
            std::fprintf(stderr, "quillex: dictionary %d (%s): cannot be read\n", i,
                         Utf16ToUtf8(d.GetDictionaryName(i)).c_str());
    return n;
}

bool NamesDictionaries(const BOOK_OPTIONS& books)
{
    return !books.dicts.empty() || !books.group.empty() || !books.dictFiles.empty();
}

int OpenNumberedGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d)
{
    return NamesDictionaries(books) ? OpenGroup(books, scratch, d) : OpenSearchGroup(books, scratch, d);
}

void RemoveFallbackDataFolder()
{
    if (g_pFallback)
        g_pFallback->Remove();
}

void CloseGroup(Quillex::Dictionary& d, bool bScratchGroup)
{
    d.FinalizeForExit(!bScratchGroup);
}
