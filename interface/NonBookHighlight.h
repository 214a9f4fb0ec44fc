// NonBookHighlight.h -- marking the query in the entry text of dictionaries
// that are not books (PDIC, user dictionaries, StarDict, MDict): every place
// where the whole query matches (MatchKey: case, accents and ignorable
// characters folded) is wrapped in <span class="key"> ... </span>, outside
// tags, character references and web addresses. Pure function.
#pragma once

// Marks szQuery in pText (nLen units of a buffer of nCap units, the
// terminating 0 included); returns the new length, the text terminated
// there. Marking stops where a span would no longer fit; the text itself is
// kept whole. Nothing changes for an empty query or bad arguments.
int HighlightNonBookText(char16_t* pText, int nLen, int nCap, const char16_t* szQuery);
