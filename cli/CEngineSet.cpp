// CEngineSet.cpp -- further engines opened on the first engine's group file.
#include "CEngineSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "quillex/Dictionary.h"
#include "text/PathText.h"

// Writes the first engine's group to its file once, then opens each further engine on that file.
// The further engines are owned by m_engines; m_pointers lists the borrowed first engine at index
// 0 and the owned ones after it.
CEngineSet::CEngineSet(Quillex::Dictionary& d, const BOOK_OPTIONS& books, const BOOK_FOLDERS& folders,
                       unsigned nWanted, bool bHighlight)
{
    m_pointers.push_back(&d);
    // hardware_concurrency may return 0 when the count is unknown, which max turns into 1. 32
    // cores give 16 engines, but an explicit nWanted is not capped.
    const unsigned n = nWanted ? nWanted : std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
    if (n <= 1)
        return;
    const std::u16string group =
        Utf8ToUtf16(std::filesystem::path(folders.group).lexically_relative(folders.data).string());
    d.SaveGroup(group);
    for (unsigned i = 1; i < n; ++i) {
        auto p = std::make_unique<Quillex::Dictionary>();
        p->InitializeDictionary();
        p->SetDataPath(Utf8ToUtf16(folders.data));
        if (!books.dicts.empty())
            p->SetDictionaryPath(Utf8ToUtf16(std::filesystem::absolute(books.dicts[0]).string()));
        if (books.dicts.size() > 1)
            p->SetDictionaryPath2(Utf8ToUtf16(std::filesystem::absolute(books.dicts[1]).string()));
        p->SelectGroup(group, false);
        p->SetHighlight(bHighlight ? 1 : 0);
        // Moving the unique_ptr afterwards leaves the engine at the same address, so this pointer
        // stays valid.
        m_pointers.push_back(p.get());
        m_engines.push_back(std::move(p));
    }
}

CEngineSet::~CEngineSet()
{
    for (auto& p : m_engines) {
        p->ClearGroup();
        p->FinalizeDictionary();
    }
}

void CEngineSet::PrepareProcess()
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}
