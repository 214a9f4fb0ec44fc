// GaijiMapText.h -- the parser of gaiji map files (".MAP" text written by
// users), one line per entry. Pure: takes the file's bytes, fills the lists
// of a map; nothing is read from disk here.
#pragma once
#include <cstddef>

#include "gaiji/GaijiRecords.h"

// Adds the entries of the text to the three lists of map (appended, then
// each list sorted by code and the counts set). "g" lines hand their first
// code point (0 when none) to the GB 2312 sink. Lines that do not fit the
// syntax are skipped. Returns the number of entries added.
int ParseGaijiMapText(const char* pText, size_t nSize, GAIJI_MAP& map, const GB2312_SINK& sink);
