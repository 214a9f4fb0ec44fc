// DictionaryFullText.cpp -- the full-text index methods of the public class:
// each forwards to the one CEBFTS that pFTS owns. Without one (no
// fts_prepare or fts_open before) the methods give their failure values:
// fts_makeIndex -1, fts_search 0, fts_getPercent -1, the others nothing.
// fts_removeIndex ends with no full-text object, so that an index opened
// for searching is closed before its files go.
#include "quillex/Dictionary.h"

#include "fts/FtsLayout.h"
#include "fts/FtsPlace.h"
#include "ftsbuild/CEBFTS.h"
#include "interface/CDictionary.h"
#include "text/PathText.h"

namespace Quillex {

void Dictionary::fts_prepare()
{
    if (!pFTS)
        pFTS = std::make_unique<CEBFTS>();
}

int Dictionary::fts_makeIndex(const std::u16string& infname, const std::u16string& outfpath, int makeindex)
{
    if (!pFTS)
        return -1;
    pFTS->SetCacheFolder(pDictionary ? pDictionary->CacheFolder() : std::filesystem::path());
    return pFTS->makeIndex(infname, outfpath, makeindex);
}

std::u16string Dictionary::fts_indexFolder()
{
    return pFTS ? ToU16Path(pFTS->LastFolder()) : std::u16string();
}

int Dictionary::fts_lastFailure()
{
    return pFTS ? pFTS->LastFailure() : 0;
}

std::u16string Dictionary::fts_findIndex(const std::u16string& infname)
{
    if (!IsValidUtf16(infname))
        return {};
    const std::filesystem::path folder =
        FtsIndexFolderOf(ToFsPath(infname), pDictionary ? pDictionary->CacheFolder() : std::filesystem::path());
    return folder.empty() ? std::u16string() : ToU16Path(folder / FtsLayout::kDbName);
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
