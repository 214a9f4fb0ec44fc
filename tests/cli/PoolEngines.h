// PoolEngines.h -- the engines of a pool test: n engines, each with the
// same group of the dictionary files given, in one data folder.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace qxtest {

// Appends n engines to engines (and their addresses to pointers); false
// when a file could not be added to one of them.
inline bool MakePoolEngines(int n, const std::filesystem::path& data, const std::vector<std::filesystem::path>& files,
                            std::vector<std::unique_ptr<Quillex::Dictionary>>& engines,
                            std::vector<Quillex::Dictionary*>& pointers)
{
    bool bAll = true;
    for (int i = 0; i < n; ++i) {
        auto d = std::make_unique<Quillex::Dictionary>();
        d->InitializeDictionary();
        d->SetDataPath(ToU16Path(data));
        d->SelectGroup(u"TAVOLET.grp", false);
        for (const std::filesystem::path& f : files)
            bAll = d->AddCatalog(ToU16Path(f)) == 1 && bAll;
        pointers.push_back(d.get());
        engines.push_back(std::move(d));
    }
    return bAll;
}

}  // namespace qxtest
