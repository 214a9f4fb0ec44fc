// StarDictHtml.h -- HTML of StarDict records (field type 'h') made safe to
// show in the viewer's web view: the markup is kept, but script elements,
// inline event attributes (on...=) and attributes whose value is a
// javascript: or vbscript: address are dropped.
#pragma once
#include <string_view>

#include "formats/CRecordSink.h"

// Appends the HTML with those parts removed. A tag left open at the end of
// the text is dropped.
void PutSafeHtml(std::string_view html, CRecordSink& sink);

// True when a browser would read the value as a javascript: or vbscript:
// address (character references decoded, blanks and controls ignored).
bool IsScriptAddress(std::string_view value);

// Appends text for use inside a double-quoted attribute value: & < > "
// written as character references.
void PutAttributeText(std::string_view text, CRecordSink& sink);
