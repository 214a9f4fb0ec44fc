// stardict_lookup.cpp -- one exact lookup in a StarDict dictionary as a
// whole process, through the StarDict reader alone: opens the .ifo (the
// offset file written or read as the reader does), looks the word up and
// prints each hit's headword and the texts of its record's pieces (the
// record converted, without the page builder's markup), as sdcv -n -e
// prints its answer. bench/stardict_vs_sdcv.sh times it against sdcv.
// Usage: stardict_lookup <file.ifo> <word>
#include <cstdio>
#include <string>

#include "formats/CStarDict.h"
#include "text/PathText.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: stardict_lookup <file.ifo> <word>\n");
        return 2;
    }
    CStarDict dict;
    if (!dict.Open(argv[1])) {
        std::fprintf(stderr, "stardict_lookup: %s: cannot be opened\n", argv[1]);
        return 1;
    }
    if (!dict.Warning().empty())
        std::fprintf(stderr, "stardict_lookup: %s\n", dict.Warning().c_str());
    const int n = dict.Search(argv[2], kSearchExact, 50, nullptr);
    CRecordPieces pieces;
    for (const STARDICT_HIT& hit : dict.GetHits()) {
        pieces.Clear();
        dict.GetTextAt(hit.nDataOffset, hit.nDataSize, pieces);
        const std::string_view word = dict.GetHeadword(hit);
        const std::string text = Utf16ToUtf8(pieces.Text());
        std::printf("%.*s\n%s\n", int(word.size()), word.data(), text.c_str());
    }
    return n > 0 ? 0 : 1;
}
