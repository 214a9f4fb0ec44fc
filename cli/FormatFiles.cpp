// FormatFiles.cpp -- finding and adding the dictionary files of the other
// formats below the --dicts folders. The walk stops three levels down, as
// the engine's catalog scan does, and does not follow folder links, so a
// link back up cannot make it run for ever.
// A DSL dictionary is its source: "x.dsl" is taken, and "x.dsl.dz" only
// when there is no "x.dsl" beside it; "x.dsl.ebd" (its index) is passed over
// while its source is there, and "x_abrv.dsl" (a dictionary's table of
// abbreviations) is no dictionary of its own.
#include "FormatFiles.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>

#include "DslFirstUse.h"
#include "quillex/Dictionary.h"
#include "text/AsciiCase.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 3;

// The engine decides which files are dictionaries of its formats.
bool IsFormatFile(const fs::path& p)
{
    return Quillex::Dictionary::IsDictionaryFile(ToU16Path(p)) != 0;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = ToLowerAscii(c);
    return s;
}

bool EndsWith(const std::string& s, std::string_view end)
{
    return s.size() >= end.size() && std::string_view(s).substr(s.size() - end.size()) == end;
}

// Drops the files that stand for a DSL dictionary another file of the
// folder already is (names compared without case).
void DropDslDuplicates(std::vector<fs::path>& files)
{
    std::set<std::string> names;
    for (const fs::path& f : files)
        names.insert(Lower(f.string()));
    std::erase_if(files, [&](const fs::path& f) {
        const std::string name = Lower(f.string());
        if (EndsWith(name, "_abrv.dsl") || EndsWith(name, "_abrv.dsl.dz"))
            return true;
        if (EndsWith(name, ".dsl.dz"))
            return names.count(name.substr(0, name.size() - 3)) > 0;
        if (EndsWith(name, ".dsl.ebd")) {
            const std::string source = name.substr(0, name.size() - 4);
            return names.count(source) > 0 || names.count(source + ".dz") > 0;
        }
        return false;
    });
}

void Walk(const fs::path& folder, int depth, std::vector<fs::path>& out)
{
    std::error_code ec;
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_symlink(e2) && it->is_directory(e2))
            continue;
        if (it->is_directory(e2))
            folders.push_back(it->path());
        else if (it->is_regular_file(e2) && (IsFormatFile(it->path()) || IsDslSource(it->path())))
            files.push_back(it->path());
    }
    DropDslDuplicates(files);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    if (depth > 0)
        for (const fs::path& f : folders)
            Walk(f, depth - 1, out);
}

}  // namespace

std::vector<fs::path> FindFormatFiles(const fs::path& folder)
{
    std::vector<fs::path> out;
    Walk(folder, kMaxDepth, out);
    return out;
}

int AddFormatFiles(Quillex::Dictionary& d, const std::vector<fs::path>& folders)
{
    // The file of an entry (a book's catalog): nothing is opened for it.
    std::set<std::u16string> held;
    for (int i = 0; i < d.GetDictionaryCount(); ++i)
        held.insert(d.GetCatalog(i));
    // The engine's scan of the first two folders (its two dictionary
    // folders) passed their files already; a folder is walked here only
    // when it did not scan, or beyond those two.
    std::vector<fs::path> files;
    std::vector<std::u16string> scanned;
    size_t nWalkFrom = 0;
    if (d.GetScannedFiles(scanned) >= 0) {
        for (const std::u16string& s : scanned)
            files.push_back(ToFsPath(s));
        DropDslDuplicates(files);
        nWalkFrom = 2;
    }
    for (size_t i = nWalkFrom; i < folders.size(); ++i) {
        const std::vector<fs::path> found = FindFormatFiles(folders[i]);
        files.insert(files.end(), found.begin(), found.end());
    }
    int nAdded = 0;
    for (const fs::path& file : files) {
        // A DSL source stands for its index, made on first use.
        if (IsDslSource(file)) {
            const std::u16string index = ToU16Path(DslIndexPath(DslIndexSource(file)));
            if (held.count(index) == 0 && AddDslSource(d, file) == 1) {
                held.insert(index);
                ++nAdded;
            }
            continue;
        }
        const std::u16string path = ToU16Path(file);
        if (held.count(path) == 0 && d.AddCatalog(path) == 1) {
            held.insert(path);
            ++nAdded;
        }
    }
    return nAdded;
}
