// DslFirstUse.h -- DSL sources (.dsl, .dsl.dz) are dictionaries the moment
// they are named with --dict or lie below a dictionary folder: the first
// use indexes the source into "name.dsl.ebd" beside it (as `quillex dsl
// index` does), and a source changed since its index was made is indexed
// again. A source whose folder cannot be written cannot be indexed yet:
// that is said, and `quillex dsl index` on a writable copy is the way.
#pragma once
#include <filesystem>

namespace Quillex {
class Dictionary;
}

// A .dsl or .dsl.dz file (ASCII case ignored).
bool IsDslSource(const std::filesystem::path& path);

// The index of source ("name.dsl.ebd" beside it).
std::filesystem::path DslIndexPath(const std::filesystem::path& source);

// Adds source's index to the group of d, indexing it first when the index
// is missing, older than the source or refused by the engine; 1 when added,
// 0 after a message on standard error.
int AddDslSource(Quillex::Dictionary& d, const std::filesystem::path& source);
