// UserEntryText.cpp -- script removal of user-dictionary meanings. Script
// is removed by the StarDict record sanitizer, which works on UTF-8: the
// meaning goes there, and its pieces (tags and text, as they stand) come
// back in UTF-16 one after another.
#include "reader/UserEntryText.h"

#include "formats/CRecordPieces.h"
#include "formats/StarDictHtml.h"
#include "text/PathText.h"

std::u16string SanitiseUserMarkup(std::u16string_view html)
{
    CRecordPieces pieces;
    PutSafeHtml(Utf16ToUtf8(html), pieces);
    return pieces.Text();
}
