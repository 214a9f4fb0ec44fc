// fuzz_CPDicReader.cpp -- arbitrary bytes as a PDIC dictionary file: header
// checks, index load and binary search, block and record decoding, both
// searches, sequential and hit reading and the tagged entry text.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "formats/CPDicReader.h"
#include "formats/PDicText.h"
#include "text/PathText.h"

// Writes the input to a temporary file and drives one reader over it: a sequential walk, then
// keyword searches, then a full-text search. Each search leaves its hits in the reader, and
// GetHits fetches them for decoding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path path = qxfuzz::TempFolder("fuzz_CPDicReader") / "FUZZ.DIC";
    if (!qxfuzz::WriteFile(path, data, size))
        return 0;
    CPDicReader r;
    if (r.Open(ToU16Path(path)) != 0)
        return 0;
    char info[1024];
    r.DumpInfo(info, sizeof(info));
    PDIC_ENTRY e;
    // Ends at the first failed read or after 2000 entries, so a file that keeps yielding entries
    // cannot stall the run.
    if (r.SeekIndex(0) == 0)
        for (int i = 0; i < 2000 && r.ReadNext(&e) == 0; ++i) {
        }
    PDIC_TEXT_OPTIONS o;
    o.bPhonetic = true;
    std::vector<char16_t> text(4096);
    static const char16_t* kQueries[] = {u"a", u"ab", u"b", u"テ", u"z"};
    for (const char16_t* q : kQueries) {
        for (bool bExact : {false, true}) {
            bool bLimit = false;
            const int n = r.Search(q, bExact, 20, &bLimit);
            int nCount = 0;
            const PDIC_HIT* pHits = r.GetHits(&nCount);
            size_t nPool = 0;
            const uint8_t* pPool = r.GetPool(&nPool);
            // Staying below nCount as well as n keeps k inside the array; a negative n gives no
            // pass.
            for (int k = 0; k < n && k < nCount && k < 3; ++k) {
                r.HitHeadword(pHits[k], pPool, nPool);
                PDicEntryText(r, pHits[k], text.data(), text.size(), o);
            }
        }
    }
    std::atomic<bool> bAbort{false};
    // Nothing sets bAbort, so it never asks the search to stop.
    r.FullTextSearch(u"a", 20, nullptr, &bAbort, nullptr, nullptr, 7);
    int nCount = 0;
    if (const PDIC_HIT* pHits = r.GetHits(&nCount)) {
        r.ReadHit(pHits[0], &e);
        // Passes only the hit's index and position, whereas PDicEntryText above takes the whole
        // hit.
        PDicTextAt(r, pHits[0].nIndex, pHits[0].nPos, text.data(), text.size(), o);
    }
    return 0;
}
