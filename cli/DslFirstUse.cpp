// DslFirstUse.cpp -- indexing DSL sources on first use.
#include "DslFirstUse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

#include "DslProgress.h"
#include "FolderProbe.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDslIndexMask = 1;      // word and exact search through the index

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// $XDG_CACHE_HOME/quillex (else ~/.cache/quillex); empty without either.
fs::path CacheFolder()
{
    const char* szCache = std::getenv("XDG_CACHE_HOME");
    if (szCache && szCache[0] == '/')
        return fs::path(szCache) / "quillex";
    const char* szHome = std::getenv("HOME");
    return szHome && szHome[0] ? fs::path(szHome) / ".cache" / "quillex" : fs::path();
}

// FNV-1a of the source's path: the cache's folder for that source.
std::string PathKey(const fs::path& source)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : source.string()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char sz[17];
    std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(h));
    return sz;
}

// Indexes source with an engine of its own; 0 on success.
int Index(const fs::path& source)
{
    // The messages name the user's file, not the link to it in the cache.
    std::error_code ec;
    const fs::path shown = fs::is_symlink(source, ec) ? fs::read_symlink(source, ec) : source;
    std::fprintf(stderr, "quillex: %s: indexing (first use, or the source changed)\n", shown.c_str());
    Quillex::Dictionary indexer;
    indexer.InitializeDictionary();
    // A bar shows the indexing on a terminal.
    const int nResult = CreateDslIndexWithBar(indexer, source.string(), kDslIndexMask, isatty(STDERR_FILENO) != 0);
    indexer.FinalizeDictionary();
    if (nResult == -2)
        std::fprintf(stderr, "quillex: %s: another program is indexing it; try again when it is done\n",
                     shown.c_str());
    else if (nResult != 0 && !CanMakeFilesIn(source.parent_path()))
        std::fprintf(stderr,
                     "quillex: %s: cannot be indexed: neither its folder nor the cache folder can be written\n",
                     shown.c_str());
    else if (nResult != 0)
        std::fprintf(stderr, "quillex: %s: indexing failed\n", shown.c_str());
    return nResult;
}

}  // namespace

bool IsDslSource(const fs::path& path)
{
    const std::string name = Lower(path.filename().string());
    return EndsWith(name, ".dsl") || EndsWith(name, ".dsl.dz");
}

fs::path DslIndexPath(const fs::path& source)
{
    std::string name = source.filename().string();
    if (EndsWith(Lower(name), ".dz"))
        name.resize(name.size() - 3);
    return source.parent_path() / (name + ".ebd");
}

fs::path DslIndexSource(const fs::path& source)
{
    if (CanMakeFilesIn(source.parent_path()))
        return source;
    // A folder that takes no files (a CD-ROM, a shared folder): the index is
    // made in the cache folder, beside a link to the source there.
    const fs::path cache = CacheFolder();
    if (cache.empty())
        return source;
    const fs::path folder = cache / "dsl" / PathKey(fs::absolute(source));
    const fs::path link = folder / source.filename();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::read_symlink(link, ec) != fs::absolute(source)) {
        fs::remove(link, ec);
        fs::create_symlink(fs::absolute(source), link, ec);
        if (ec)
            return source;
    }
    return link;
}

int AddDslSource(Quillex::Dictionary& d, const fs::path& original)
{
    const fs::path source = DslIndexSource(original);
    const fs::path index = DslIndexPath(source);
    std::error_code ec;
    const bool bHave = fs::is_regular_file(index, ec);
    const bool bOlder = bHave && fs::last_write_time(index, ec) < fs::last_write_time(source, ec);
    if ((!bHave || bOlder) && Index(source) != 0)
        return 0;
    if (d.AddCatalog(ToU16Path(index)) == 1)
        return 1;
    // The engine refuses an index whose source changed in a way the times
    // do not show: index once more.
    if (Index(source) != 0)
        return 0;
    if (d.AddCatalog(ToU16Path(index)) == 1)
        return 1;
    std::fprintf(stderr, "quillex: %s: its index cannot be opened\n", index.c_str());
    return 0;
}
