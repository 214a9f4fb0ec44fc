// fuzz_CGaijiMap.cpp -- the gaiji map's two parsers over arbitrary bytes:
// the input read as a ".MAP" text file and as a "GaijiMap.db" cache file,
// then look-ups of every parsed code through CGaijiMap::GetUnicode's rules
// (the records are written to a cache in a private folder and loaded by a
// CGaijiMap, so the whole load path runs).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzTempFile.h"
#include "gaiji/CGaijiMap.h"
#include "gaiji/GaijiMapDB.h"
#include "gaiji/GaijiMapText.h"
#include "text/PathText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int nCells = 0;
    const GB2312_SINK sink = [&](int r, int c, uint32_t) {
        if (r < 0 || r >= 94 || c < 0 || c >= 94)
            __builtin_trap();
        ++nCells;
    };
    GAIJI_MAP text;
    ParseGaijiMapText(reinterpret_cast<const char*>(data), size, text, sink);

    std::vector<std::unique_ptr<GAIJI_MAP>> maps;
    ReadGaijiDB(data, size, maps, sink);

    const std::filesystem::path& folder = qxfuzz::TempFolder("fuzz_CGaijiMap");
    qxfuzz::WriteFile(folder / "GaijiMap.db", data, size);
    CGaijiMap map(ToU16Path(folder), sink);
    map.AllowCombining(size & 1);
    for (int i = 0; i < map.GetMapCount(); ++i) {
        const GAIJI_MAP* p = map.GetMap(i);
        for (int k = 0; k < 3; ++k)
            for (const GAIJI_ENTRY& e : p->lists[k]) {
                uint32_t cp[4];
                char alt[3];
                if (map.GetUnicode(p, k, e.code, cp, alt, sizeof alt) > 4)
                    __builtin_trap();
            }
    }
    return 0;
}
