// DictionaryFullText.cpp -- the full-text index methods of the public class.
// pFTS stays null until the full-text index exists; the methods then give
// what they give without an index object.
#include "quillex/Dictionary.h"

namespace Quillex {

void Dictionary::fts_prepare() {}  // not yet implemented: full-text index

int Dictionary::fts_makeIndex(const std::u16string&, const std::u16string&, int)
{
    return -1;  // not yet implemented: full-text index
}

void Dictionary::fts_finish() {}

void Dictionary::fts_removeIndex(const std::u16string&) {}  // not yet implemented: full-text index

int Dictionary::fts_getPercent() { return -1; }

void Dictionary::fts_abort() {}

int Dictionary::fts_open(const std::u16string&)
{
    return 0;  // not yet implemented: full-text index
}

void Dictionary::fts_close() {}

int Dictionary::fts_search(const std::u16string&, int)
{
    return 0;  // not yet implemented: full-text index
}

}  // namespace Quillex
