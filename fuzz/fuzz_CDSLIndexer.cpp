// fuzz_CDSLIndexer.cpp -- arbitrary bytes as a DSL source, read in both
// encodings: once as they are (8-bit, or UTF-16 when they say so) and once
// behind a UTF-16 byte order mark. Every card the walk gives is read back
// through CDSLSource and converted to tagged text; the walk's ranges must
// lie inside the source.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "formats/CDSLIndexer.h"
#include "formats/DslText.h"
#include "html/DslCardHtml.h"

namespace {

void Walk(const std::filesystem::path& path, size_t nSize)
{
    CDSLIndexer indexer;
    if (indexer.ReadHeader(path) != 0)
        return;
    CDSLSource source;
    if (!source.Open(path, indexer.Info().nEncoding))
        return;
    int nCards = 0;
    indexer.CreateIndex([&](const DSL_CARD& c) {
        if (c.pKeys->empty() || c.nLength == 0 || c.nOffset > nSize || nSize - c.nOffset < c.nLength)
            std::abort();
        std::u16string text;
        if (source.ReadCard(c.nOffset, c.nLength, text)) {
            char16_t out[512];
            DslToTaggedText(text, out, sizeof out / sizeof out[0]);
        }
        return ++nCards < 2000 ? 1 : 0;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& folder = qxfuzz::TempFolder("fuzz_CDSLIndexer");
    const auto path = folder / "source.dsl";
    if (qxfuzz::WriteFile(path, data, size))
        Walk(path, size);
    std::vector<uint8_t> wide = {0xFF, 0xFE};
    wide.insert(wide.end(), data, data + size);
    if (qxfuzz::WriteFile(path, wide.data(), wide.size()))
        Walk(path, wide.size());
    return 0;
}
