// FormatFiles.cpp -- finding and adding the dictionary files of the other
// formats below the --dicts folders. The walk stops three levels down, as
// the engine's catalog scan does, and does not follow folder links, so a
// link back up cannot make it run for ever.
#include "FormatFiles.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>

#include "DslFirstUse.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 3;

// The engine decides which files are dictionaries of its formats.
bool IsFormatFile(const fs::path& p)
{
    return Quillex::Dictionary::IsDictionaryFile(ToU16Path(p)) != 0;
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
    std::set<std::u16string> held;
    for (int i = 0; i < d.GetDictionaryCount(); ++i)
        held.insert(d.GetDictionaryPath(i));
    int nAdded = 0;
    for (const fs::path& folder : folders) {
        for (const fs::path& file : FindFormatFiles(folder)) {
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
    }
    return nAdded;
}
