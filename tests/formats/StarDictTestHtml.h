// StarDictTestHtml.h -- a StarDict record as the viewer gets it: its pieces
// (CStarDict::GetTextAt) written by the page builder, in UTF-8, for tests
// that check what a record shows.
#pragma once
#include <cstdint>
#include <string>

#include "formats/CRecordPieces.h"
#include "formats/CStarDict.h"
#include "html/CEntryHtml.h"
#include "text/PathText.h"

namespace qxtest {

// The HTML of the record at a data offset and size into html; its length,
// 0 when the record cannot be read (or shows nothing).
inline size_t StarDictRecordHtml(CStarDict& dict, uint64_t nOffset, uint32_t nSize, std::string& html)
{
    html.clear();
    CRecordPieces pieces;
    if (!dict.GetTextAt(nOffset, nSize, pieces))
        return 0;
    std::u16string text;
    for (const ENTRY_PIECE& piece : pieces.Pieces())
        AppendPieceHtml(text, piece);
    html = Utf16ToUtf8(text);
    return html.size();
}

inline std::string StarDictRecordHtml(CStarDict& dict, const STARDICT_HIT& hit)
{
    std::string html;
    StarDictRecordHtml(dict, hit.nDataOffset, hit.nDataSize, html);
    return html;
}

}  // namespace qxtest
