// DictdHtml.h -- the body of a dictd entry as HTML for the page builder.
// The text keeps its own line layout (a block that keeps spaces, a <br>
// per line end); a braced cross-reference "{word}" (GCIDE, WordNet, FOLDOC
// and the Jargon File write them so) becomes a link that looks the word up,
// the braces kept around it so the text reads as the database wrote it.
#pragma once
#include <string>
#include <string_view>

// body: UTF-8. A reference holds no brace and no line end and is at most
// kMaxDictdRef bytes; anything else in braces stays text.
std::string DictdBodyToHtml(std::string_view body);
inline constexpr size_t kMaxDictdRef = 200;
