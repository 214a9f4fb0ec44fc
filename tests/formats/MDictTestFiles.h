// MDictTestFiles.h -- small helpers of the MDict tests: write a built
// dictionary into a temporary folder and open it, list a search's headwords.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "formats/CMDict.h"
#include "support/Fixtures.h"
#include "support/MDictBuilder.h"

namespace qxtest {

inline std::filesystem::path WriteMDict(const CTempDir& dir, const std::string& name,
                                        const std::vector<MDictBuildEntry>& entries, const MDictBuildOptions& opt)
{
    const std::filesystem::path path = dir.Path() / name;
    WriteFileBytes(path, BuildMDict(entries, opt));
    return path;
}

// Headwords of the hits of a search, in the order found.
inline std::vector<std::string> SearchKeys(CMDict& d, const std::string& q, bool bExact, int nMax = 0)
{
    std::vector<MDictHit> hits;
    d.Search(q, bExact, nMax, &hits, nullptr);
    std::vector<std::string> keys;
    for (const MDictHit& h : hits) {
        std::string k;
        d.GetKeyText(h.nKeyPos, &k);
        keys.push_back(k);
    }
    return keys;
}

}  // namespace qxtest
