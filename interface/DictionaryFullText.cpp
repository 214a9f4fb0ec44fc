// DictionaryFullText.cpp -- the full-text index methods of the public class:
// each forwards to the one CEBFTS that pFTS owns. Without one (no
// fts_prepare or fts_open before) the methods give their failure values:
// fts_makeIndex -1, fts_search 0, fts_getPercent -1, the others nothing.
// fts_removeIndex ends with no full-text object, so that an index opened
// for searching is closed before its files go.
#include "quillex/Dictionary.h"

#include "ftsbuild/CEBFTS.h"

namespace Quillex {

void Dictionary::fts_prepare()
{
    if (!pFTS)
        pFTS = std::make_unique<CEBFTS>();
}

int Dictionary::fts_makeIndex(const std::u16string& infname, const std::u16string& outfpath, int makeindex)
{
    return pFTS ? pFTS->makeIndex(infname, outfpath, makeindex) : -1;
}

void Dictionary::fts_finish()
{
    pFTS.reset();
}

void Dictionary::fts_removeIndex(const std::u16string& path)
{
    fts_prepare();
    pFTS->removeIndex(path);
    fts_finish();
}

int Dictionary::fts_getPercent()
{
    return pFTS ? pFTS->getPercent() : -1;
}

void Dictionary::fts_abort()
{
    if (pFTS)
        pFTS->abort();
}

int Dictionary::fts_open(const std::u16string& infname)
{
    pFTS = std::make_unique<CEBFTS>();
    pFTS->fts_open(infname);
    return 0;
}

void Dictionary::fts_close()
{
    if (pFTS)
        pFTS->fts_close();
    pFTS.reset();
}

int Dictionary::fts_search(const std::u16string& query, int maxHit)
{
    if (!pFTS)
        return 0;
    std::u16string q = query;
    return pFTS->fts_search(q, maxHit);
}

}  // namespace Quillex
