// StarDictBuilder.h -- writes a small StarDict dictionary (.ifo, .idx and a
// plain .dict) for tests and benchmarks, its words sorted the way StarDict
// sorts them (ASCII case folded, then bytewise).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qxtest {

struct STARDICT_BUILD_ENTRY
{
    std::string sWord;      // UTF-8
    std::string sText;      // UTF-8, written as type m (plain text)
};

// Writes folder/name.ifo, .idx and .dict; the .ifo path, empty on failure.
std::filesystem::path WriteStarDict(const std::filesystem::path& folder, const std::string& name,
                                    std::vector<STARDICT_BUILD_ENTRY> entries);

}  // namespace qxtest
