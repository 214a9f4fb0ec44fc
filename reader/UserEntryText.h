// UserEntryText.h -- HTML or XML meanings of user-dictionary rows made safe
// for the host's web view: their markup is kept with script removed. The
// user dictionary's part calls it; the page builder writes the result as a
// piece. A pure function.
#pragma once
#include <string>
#include <string_view>

// An HTML or XML meaning with <script> elements, event attributes (on...=)
// and javascript: addresses removed, the rest of its markup kept.
std::u16string SanitiseUserMarkup(std::u16string_view html);
