// DslFirstUse.cpp -- indexing DSL sources on first use.
#include "DslFirstUse.h"

#include <cstdio>
#include <string>
#include <system_error>

#include <unistd.h>

#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDslIndexMask = 1;      // word and exact search through the index
constexpr int kDslIndexContent = 4;   // DSL cards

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

// Indexes source with an engine of its own; 0 on success.
int Index(const fs::path& source)
{
    std::fprintf(stderr, "quillex: %s: indexing (first use, or the source changed)\n", source.c_str());
    Quillex::Dictionary indexer;
    indexer.InitializeDictionary();
    const int nResult = indexer.CreateDSLIndex(ToU16Path(source), kDslIndexMask, kDslIndexContent);
    indexer.FinalizeDictionary();
    if (nResult == -2)
        std::fprintf(stderr, "quillex: %s: another program is indexing it; try again when it is done\n",
                     source.c_str());
    else if (nResult != 0 && ::access(source.parent_path().c_str(), W_OK) != 0)
        std::fprintf(stderr,
                     "quillex: %s: cannot be indexed: its folder cannot be written (index a writable copy "
                     "with quillex dsl index)\n",
                     source.c_str());
    else if (nResult != 0)
        std::fprintf(stderr, "quillex: %s: indexing failed\n", source.c_str());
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

int AddDslSource(Quillex::Dictionary& d, const fs::path& source)
{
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
