// UserDictCommands.cpp -- the user dictionary commands of the quillex tool:
//   quillex userdict create FILE --title T [--index-mask N] [--content plain|html|xml]
//   quillex userdict add FILE HEADWORD [--meaning M] [--phonetic P] [--keyword K]
//                        [--kana K] [--idkey I] [--no N] [--level L]
//   quillex userdict delete FILE ROW...
//   quillex userdict import FILE TSV        (entries appended in one transaction)
//   quillex userdict export FILE [TSV]      (standard output without TSV or with -)
//   quillex userdict list FILE              (row id and headword, keyword order)
// Everything goes through the public class's user dictionary methods. The
// TSV form is described in UserDictTsv.h; an import checks the whole file
// before it writes anything. A dictionary made here is searched like any
// other with --dict FILE.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "UserDictTsv.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

// Index rows written with every entry: word, end word and keywords.
constexpr int kSearchMask = 1 | 4 | 16;
// Index mask of a new dictionary: end-word and keyword searches.
constexpr unsigned kDefaultIndexMask = 4 | 16;
// Upper bounds for the option checks; a larger number is refused during parsing, before any
// command runs.
constexpr unsigned kMaxIndexMask = 255;
constexpr unsigned kMaxLevel = 1000000;

// Pairs a word accepted by --content with the number handed to CreateUserDictionary.
struct CONTENT_NAME
{
    const char* szName;
    int nType;
};

constexpr CONTENT_NAME kContents[] = {{"plain", 0}, {"html", 1}, {"xml", 2}};

// One struct serves all the userdict commands. Each command has its own instance and fills only
// the fields it has options for; the others keep their defaults.
struct USERDICT_OPTIONS
{
    std::string file;                  // FILE: the dictionary
    std::string title;                 // create --title
    unsigned nIndexMask = kDefaultIndexMask;
    int nContent = 0;                  // create --content
    std::string tsv;                   // import / export TSV
    std::vector<std::string> rows;     // delete ROW...
    TSV_ENTRY entry;                   // add
    // Held apart from entry.level, which is what gets stored; RunAdd copies it over.
    unsigned nLevel = 0;               // add --level
};

// The engine with the dictionary at file open for editing; false (with a
// message) when it does not open.
bool OpenStore(Quillex::Dictionary& d, const std::string& file)
{
    if (!FileIsThere(file))
        return false;
    d.InitializeDictionary();
    // 0 means open and -2 locked; any other result is reported as not a user dictionary or not
    // openable.
    const int nOpen = d.SQLOpen(Utf8ToUtf16(AbsolutePath(file).string()));
    if (nOpen == 0)
        return true;
    if (nOpen == -2)
        std::fprintf(stderr, "quillex: %s: locked by another program\n", file.c_str());
    else
        std::fprintf(stderr, "quillex: %s: not a user dictionary, or it cannot be opened\n", file.c_str());
    // On failure the engine is shut down here, so callers just return. After success, calling
    // FinalizeDictionary is up to the caller.
    d.FinalizeDictionary();
    return false;
}

// Shared by add and import, so both write the same index rows. Returns 0 on success, with the new
// entry's id in row.
int Insert(Quillex::Dictionary& d, const TSV_ENTRY& e, int& row)
{
    return d.SQLInsert(Utf8ToUtf16(e.headword), Utf8ToUtf16(e.meaning), Utf8ToUtf16(e.phonetic),
                       Utf8ToUtf16(e.keyword), Utf8ToUtf16(e.kana), Utf8ToUtf16(e.idkey),
                       Utf8ToUtf16(e.no), e.level, kSearchMask, row);
}

// An entry together with its row id, which export sorts by and list prints.
struct ROW_ENTRY
{
    int row = 0;
    TSV_ENTRY e;
};

// Every entry, in keyword order.
std::vector<ROW_ENTRY> ReadAll(Quillex::Dictionary& d)
{
    std::vector<ROW_ENTRY> out;
    // Any nonzero result, whatever its cause, gives an empty list.
    if (d.SQLFindFirst() != 0)
        return out;
    std::u16string f[7];
    int row = 0;
    int level = 0;
    // Stops at the first nonzero result. The fields are matched by position alone: f[0] to f[6]
    // must keep the order of TSV_ENTRY's members and of the arguments in Insert (headword,
    // meaning, phonetic, keyword, kana, idkey, no).
    while (d.SQLReadNext(row, f[0], f[1], f[2], f[3], f[4], f[5], f[6], level) == 0) {
        ROW_ENTRY r;
        r.row = row;
        r.e = {Utf16ToUtf8(f[0]), Utf16ToUtf8(f[1]), Utf16ToUtf8(f[2]), Utf16ToUtf8(f[3]),
               Utf16ToUtf8(f[4]), Utf16ToUtf8(f[5]), Utf16ToUtf8(f[6]), level};
        out.push_back(std::move(r));
    }
    return out;
}

int RunCreate(const USERDICT_OPTIONS& opt)
{
    // The NotEmpty check on --title runs only when the option is given, so leaving it out
    // altogether is caught here.
    if (opt.title.empty())
        return UsageError("userdict create needs --title");
    const fs::path path = AbsolutePath(opt.file);
    std::error_code ec;
    // An existing file is refused rather than replaced. With ec the test does not throw; if the
    // path cannot be examined it counts as absent, and creation decides.
    if (fs::exists(path, ec)) {
        std::fprintf(stderr, "quillex: %s: already exists\n", opt.file.c_str());
        return kExitFailed;
    }
    Quillex::Dictionary d;
    d.InitializeDictionary();
    // Stands in for the text arguments between the title and the index mask, which have no options
    // here.
    const std::u16string e;
    const int result = d.CreateUserDictionary(Utf8ToUtf16(path.string()), Utf8ToUtf16(opt.title), e, e, e, e,
                                              e, e, e, e, e, e, int(opt.nIndexMask), opt.nContent);
    // Called before the result is looked at, so the engine is shut down on both paths.
    d.FinalizeDictionary();
    if (result != 0) {
        std::fprintf(stderr, "quillex: %s: cannot create the dictionary\n", opt.file.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int RunAdd(const USERDICT_OPTIONS& opt)
{
    // HEADWORD is not marked as required for CLI11, so a missing and an empty one both end up
    // here, before the dictionary is opened.
    if (opt.entry.headword.empty())
        return UsageError("userdict add needs a HEADWORD");
    Quillex::Dictionary d;
    if (!OpenStore(d, opt.file))
        return kExitFailed;
    // The options are const, so the level is set in a copy.
    TSV_ENTRY e = opt.entry;
    e.level = int(opt.nLevel);
    int row = -1;
    const int result = Insert(d, e, row);
    d.FinalizeDictionary();
    if (result == -2) {
        std::fprintf(stderr, "quillex: %s: locked by another program\n", opt.file.c_str());
        return kExitFailed;
    }
    if (result != 0) {
        std::fprintf(stderr, "quillex: %s: cannot add the entry\n", opt.file.c_str());
        return kExitFailed;
    }
    // The bare row id is the only thing on standard output; it is the number that delete takes as
    // ROW.
    std::printf("%d\n", row);
    return kExitOk;
}

int RunDelete(const USERDICT_OPTIONS& opt)
{
    // Each ROW is parsed before the dictionary is opened, so one bad argument means that nothing
    // is deleted.
    std::vector<int> rows;
    for (const std::string& s : opt.rows) {
        unsigned n = 0;
        // The limit is the largest 32-bit signed value, so the conversion to int below keeps the
        // number. Row ids start at 1, hence the test for 0.
        if (!ParseNumber(s, 0x7FFFFFFFu, n) || n == 0)
            return UsageError("ROW must be a row id from 1");
        rows.push_back(int(n));
    }
    if (rows.empty())
        return UsageError("userdict delete needs at least one ROW");
    Quillex::Dictionary d;
    if (!OpenStore(d, opt.file))
        return kExitFailed;
    int status = kExitOk;
    // A failed row does not stop the rest. With rows 3, 99 and 4 and no entry 99, rows 3 and 4 go,
    // 99 is reported and the command ends with kExitFailed.
    for (int row : rows) {
        if (d.SQLDelete(row) != 0) {
            std::fprintf(stderr, "quillex: %s: no entry %d\n", opt.file.c_str(), row);
            status = kExitFailed;
        }
    }
    d.FinalizeDictionary();
    return status;
}

// Works in two phases: the whole file is parsed into entries first, and only then is the
// dictionary opened and written. Any error in the first phase leaves the dictionary untouched.
int RunImport(const USERDICT_OPTIONS& opt)
{
    std::ifstream in(AbsolutePath(opt.tsv), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quillex: %s: cannot read\n", opt.tsv.c_str());
        return kExitFailed;
    }
    // Read whole because each line below is a view into this string, which therefore must stay
    // alive and unchanged during the loop.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<TSV_ENTRY> entries;
    size_t nLine = 0;
    // A last line without a newline still counts, since nEnd becomes the text size. A final
    // newline adds no empty line: in "ab\n" the line ends at 2, nPos becomes 3, the size, and the
    // loop stops.
    for (size_t nPos = 0; nPos < text.size();) {
        size_t nEnd = text.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string_view line(text.data() + nPos, nEnd - nPos);
        nPos = nEnd + 1;
        // CR LF line ends read as LF ones.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (++nLine == 1) {
            if (line != kTsvHeader && line != kTsvShortHeader) {
                std::fprintf(stderr, "quillex: %s:1: the first line must be the column names: %s (or %s)\n",
                             opt.tsv.c_str(), EscapeTsv(kTsvHeader).c_str(), EscapeTsv(kTsvShortHeader).c_str());
                return kExitFailed;
            }
            continue;
        }
        TSV_ENTRY e;
        // An empty string means the line was parsed; anything else is the reason for refusing it,
        // and ends the import.
        if (std::string why = ParseTsvLine(line, e); !why.empty()) {
            std::fprintf(stderr, "quillex: %s:%zu: %s\n", opt.tsv.c_str(), nLine, why.c_str());
            return kExitFailed;
        }
        entries.push_back(std::move(e));
    }
    // The loop never ran, so the header test inside it could not report the empty file.
    if (nLine == 0) {
        std::fprintf(stderr, "quillex: %s: empty, the column names are missing\n", opt.tsv.c_str());
        return kExitFailed;
    }
    Quillex::Dictionary d;
    if (!OpenStore(d, opt.file))
        return kExitFailed;
    int nFailed = 0;
    // When no transaction can be started the entries are still inserted, and the commit is
    // skipped.
    const bool bTransaction = d.SQLBegin() == 0;
    for (const TSV_ENTRY& e : entries) {
        int row = -1;
        // A failed entry is counted and the others go on; the commit then keeps those that were
        // written.
        if (Insert(d, e, row) != 0)
            ++nFailed;
    }
    if (bTransaction)
        d.SQLCommit();
    d.FinalizeDictionary();
    // Each entry fails at most once, so the subtraction cannot wrap. With 10 entries and 2
    // failures this prints 8, and the command still ends with kExitFailed.
    std::printf("%zu entries imported\n", entries.size() - size_t(nFailed));
    if (nFailed > 0) {
        std::fprintf(stderr, "quillex: %s: %d entries could not be written\n", opt.file.c_str(), nFailed);
        return kExitFailed;
    }
    return kExitOk;
}

int RunExport(const USERDICT_OPTIONS& opt)
{
    Quillex::Dictionary d;
    if (!OpenStore(d, opt.file))
        return kExitFailed;
    // Everything is copied into memory, so the dictionary can be closed before any output is
    // written.
    std::vector<ROW_ENTRY> all = ReadAll(d);
    d.FinalizeDictionary();
    // Entries in the order they were added, so that an import comes back.
    std::sort(all.begin(), all.end(), [](const ROW_ENTRY& a, const ROW_ENTRY& b) { return a.row < b.row; });
    // The full header, one of the two that RunImport accepts as a first line.
    std::string text = std::string(kTsvHeader) + '\n';
    for (const ROW_ENTRY& r : all)
        text += FormatTsvLine(r.e);
    // An omitted TSV leaves the string empty and means the same as "-".
    if (opt.tsv.empty() || opt.tsv == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kExitOk;
    }
    std::ofstream out(AbsolutePath(opt.tsv), std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Buffered data may reach the disk only at close, so the stream is tested afterwards. That one
    // test also covers a failed open, since writing to such a stream leaves it failed.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quillex: %s: cannot write\n", opt.tsv.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int RunList(const USERDICT_OPTIONS& opt)
{
    Quillex::Dictionary d;
    if (!OpenStore(d, opt.file))
        return kExitFailed;
    const std::vector<ROW_ENTRY> all = ReadAll(d);
    d.FinalizeDictionary();
    // Not sorted, unlike export, so the keyword order of ReadAll stays.
    for (const ROW_ENTRY& r : all)
        std::printf("%d\t%s\n", r.row, EscapeTsv(r.e.headword).c_str());
    // A list without entries counts as a failure, whereas export writes just the header and
    // succeeds.
    return all.empty() ? kExitFailed : kExitOk;
}

// Gives every userdict command the same FILE operand. Being required, it is checked by CLI11 and
// not again in the Run functions.
void AddFile(CLI::App& cmd, USERDICT_OPTIONS& opt)
{
    cmd.add_option("FILE", opt.file, "the user dictionary (.EBD)")->required()->check(NotEmpty("FILE must not be empty"));
}

}  // namespace

// Registers the family and its commands. CLI11 keeps references to the option fields and uses them
// at parse time, after this function has returned, so each struct lives in a shared_ptr that its
// command's callback captures by value.
void AddUserDictCommands(CCommandTable& table)
{
    CLI::App& family = table.AddFamily("userdict", "create, edit, import, export and list user dictionaries");

    auto create = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cCreate = table.Add(family, "create", "create a new user dictionary",
                                  [create] { return RunCreate(*create); });
    AddFile(cCreate, *create);
    cCreate.add_option("--title", create->title, "its title")->type_name("T")->check(NotEmpty("--title needs a value"));
    cCreate.add_option("--index-mask", create->nIndexMask,
                       "searches offered: 4 backward, 16 keyword, 32 cross (default 20)")
        ->type_name("N")
        ->check(NumberUpTo(kMaxIndexMask, "--index-mask must be a number up to 255"));
    // Rewrites the argument in place before CLI11 converts it to a number: "html" becomes "1",
    // which ends up in nContent. Only the names match, so a typed "1" is refused. An empty return
    // string means accepted; any other is the error message.
    CLI::Validator content(
        [](std::string& s) {
            for (const CONTENT_NAME& c : kContents) {
                if (s == c.szName) {
                    s = std::to_string(c.nType);
                    return std::string();
                }
            }
            return std::string("--content must be plain, html or xml");
        },
        "");
    cCreate.add_option("--content", create->nContent, "plain (default), html or xml")
        ->type_name("C")
        ->transform(content);

    auto add = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cAdd = table.Add(family, "add", "add an entry; prints its row id", [add] { return RunAdd(*add); });
    AddFile(cAdd, *add);
    cAdd.add_option("HEADWORD", add->entry.headword, "the headword");
    cAdd.add_option("--meaning", add->entry.meaning, "its text")->type_name("M");
    cAdd.add_option("--phonetic", add->entry.phonetic, "its pronunciation")->type_name("P");
    cAdd.add_option("--keyword", add->entry.keyword, "the word it is found by (default the headword)")->type_name("K");
    cAdd.add_option("--kana", add->entry.kana, "a reading it is also found by")->type_name("K");
    cAdd.add_option("--idkey", add->entry.idkey, "an id key (at most 32 characters)")->type_name("I");
    cAdd.add_option("--no", add->entry.no, "a number of the entry")->type_name("N");
    cAdd.add_option("--level", add->nLevel, "its level (empty: 0)")
        ->type_name("L")
        ->transform(CLI::Validator(
            [](std::string& v) {
                if (v.empty())
                    v = "0";
                return std::string();
            },
            ""))
        ->check(NumberUpTo(kMaxLevel, "--level must be a number up to 1000000"));

    auto del = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cDelete = table.Add(family, "delete", "delete entries by row id", [del] { return RunDelete(*del); });
    AddFile(cDelete, *del);
    // Taken as strings and not marked required; RunDelete parses them and reports a missing or bad
    // row itself.
    cDelete.add_option("ROW", del->rows, "row ids");

    auto import = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cImport = table.Add(family, "import", "append the entries of a TSV file",
                                  [import] { return RunImport(*import); });
    AddFile(cImport, *import);
    // Required and not empty, unlike the TSV of export: import has no standard input form.
    cImport.add_option("TSV", import->tsv, "the TSV file")->required()->check(NotEmpty("TSV must not be empty"));

    // export is a reserved word in C++, so this pointer cannot be named after its command as most
    // of the others are.
    auto exportOpt = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cExport = table.Add(family, "export", "write every entry as TSV (standard output without TSV)",
                                  [exportOpt] { return RunExport(*exportOpt); });
    AddFile(cExport, *exportOpt);
    cExport.add_option("TSV", exportOpt->tsv, "the TSV file, or -");

    auto list = std::make_shared<USERDICT_OPTIONS>();
    CLI::App& cList = table.Add(family, "list", "row id and headword of every entry", [list] { return RunList(*list); });
    AddFile(cList, *list);
}
