// DslFirstUse.h -- DSL sources (.dsl, .dsl.dz) are dictionaries the moment
// they are named with --dict or lie below a dictionary folder: the first
// use indexes the source into "name.dsl.ebd" beside it (as `quillex dsl
// index` does), and a source changed since its index was made is indexed
// again. Where the source's folder takes no files (a CD-ROM, a shared
// folder), the index is made in $XDG_CACHE_HOME/quillex/dsl/KEY/ (KEY from
// the source's path) beside a link to the source.
#pragma once
#include <filesystem>

namespace Quillex {
class Dictionary;
}

// A .dsl or .dsl.dz file (ASCII case ignored).
bool IsDslSource(const std::filesystem::path& path);

// The index of source ("name.dsl.ebd" beside it).
std::filesystem::path DslIndexPath(const std::filesystem::path& source);

// The path the index is made for: source itself where its folder takes
// files, else the link to it in the cache folder.
std::filesystem::path DslIndexSource(const std::filesystem::path& source);

// Adds source's index to the group of d, indexing it first when the index
// is missing, older than the source or refused by the engine; 1 when added,
// 0 after a message on standard error.
int AddDslSource(Quillex::Dictionary& d, const std::filesystem::path& source);
