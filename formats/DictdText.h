// DictdText.h -- the body of a dictd entry as spans for the page builder:
// plain text, which keeps its own line layout, and braced cross-references
// "{word}" (GCIDE, WordNet, FOLDOC and the Jargon File write them so),
// each with the word it looks up. The braces stay in the text around a
// reference so the text reads as the database wrote it. Pure functions.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One span of a body. text views the body given to DictdSpans.
struct DICTD_SPAN
{
    std::string_view text;   // UTF-8, as the body holds it
    std::string target;      // the word a reference looks up; empty for plain text
};

// body: UTF-8. A reference holds no brace and no line end and is at most
// kMaxDictdRef bytes; anything else in braces stays text. The spans cover
// the body in order (a reference's span without its braces).
std::vector<DICTD_SPAN> DictdSpans(std::string_view body);
inline constexpr size_t kMaxDictdRef = 200;
