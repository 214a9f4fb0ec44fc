// StarDictHtml.h -- HTML of StarDict records (field type 'h') made safe to
// show in the viewer's web view: the markup is kept, but script elements,
// inline event attributes (on...=) and attributes whose value is a
// javascript: or vbscript: address are dropped. The HTML goes on as pieces
// (common/EntryPieces.h): each tag that is kept, and the text between.
#pragma once
#include <string_view>

#include "formats/CRecordPieces.h"

// Appends the HTML with those parts removed as kHtmlTag and kHtmlRun
// pieces. A tag left open at the end of the text is dropped.
void PutSafeHtml(std::string_view html, CRecordPieces& out);

// True when a browser would read the value as a javascript: or vbscript:
// address (character references decoded, blanks and controls ignored).
bool IsScriptAddress(std::string_view value);
