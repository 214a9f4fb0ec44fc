// DslIndexBuild.h -- a DSL source (.dsl, .dsl.dz) indexed into the user
// dictionary that opens and searches it: "name.dsl.ebd" beside the source,
// or in the cache folder when the source's folder takes no files
// (storage/DerivedFile.h). The engine's CreateDSLIndex and the first open of
// a DSL source through the format table both build it here.
// Nothing here holds state; a run holds the index's lock file while it builds.
#pragma once
#include <atomic>
#include <filesystem>

struct DSL_BUILD_RESULT
{
    int nCards = 0;       // cards written
    int nHeadwords = 0;   // headword lines of those cards
};

// "name.dsl.ebd" beside the source (a final ".dz" dropped first).
std::filesystem::path DslIndexBesidePath(const std::filesystem::path& source);
// Where the index of source is read and written: beside it, or the cache
// folder's file (cacheFolder empty: the default one); empty when neither.
std::filesystem::path DslIndexPathOf(const std::filesystem::path& source,
                                     const std::filesystem::path& cacheFolder);
// 1 when index is a user dictionary made from source as it is now (its
// stamp of the source matches; an index without a stamp: it is not older
// than the source), else 0. *pIndexMask (when given and the index opens)
// takes the index's mask.
int DslIndexIsCurrent(const std::filesystem::path& index, const std::filesystem::path& source,
                      int* pIndexMask = nullptr);

// Indexes source into target (the folders down to it made as needed) with
// the given index mask. 0 on success (*pResult filled); -1 when the source
// cannot be read or the index cannot be written; -2 when another run holds
// target's lock. *pPercent (when given) follows the share of the source
// read, 0-100, and may be read from another thread. With bWait a run that
// holds the lock is waited for, and when it left a current index that one
// is kept (0, nothing written).
int BuildDslIndex(const std::filesystem::path& source, const std::filesystem::path& target, int indexmask,
                  DSL_BUILD_RESULT* pResult = nullptr, std::atomic<int>* pPercent = nullptr, bool bWait = false);
