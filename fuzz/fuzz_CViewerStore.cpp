// fuzz_CViewerStore.cpp -- arbitrary bytes as the viewer's history and
// favourites files: each is read back (kept or set aside), and a list
// read back takes a new item and writes and reads again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "FuzzTempFile.h"
#include "cli/viewer/CViewerStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& dir = qxfuzz::TempFolder("qx-fuzz-store-");
    std::error_code ec;
    for (const char* szName : {"history.json", "favourites.json", "history.json.damaged",
                               "favourites.json.damaged"})
        std::filesystem::remove(dir / szName, ec);
    if (!qxfuzz::WriteFile(dir / "history.json", data, size) ||
        !qxfuzz::WriteFile(dir / "favourites.json", data, size))
        return 0;
    CViewerStore store(dir);
    const nlohmann::json history = store.History();
    store.Favourites();
    const VIEWER_SEARCH search{"q", 0, true, 0, ""};
    if (!store.AddHistory(search) || !store.AddFavourite("w", search))
        std::abort();
    CViewerStore again(dir);
    const nlohmann::json back = again.History();
    if (back["items"].empty() || back["items"][0]["query"] != "q" ||
        back["items"].size() > history["items"].size() + 1)
        std::abort();
    if (!again.IsFavourite("w"))
        std::abort();
    again.FavouritesTsv();
    return 0;
}
