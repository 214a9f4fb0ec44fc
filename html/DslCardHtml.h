// DslCardHtml.h -- the HTML of a DSL card: its pieces (formats/DslText.h)
// as the page builder writes them (html/CEntryHtml.h), with or without a
// capacity.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// DSL card body (UTF-16, as read from the source) -> the entry text's HTML.
// A "~" of the card stands for headword when one is given.
std::u16string DslToTaggedText(std::u16string_view card, std::u16string_view headword = {});
// The same into pOut: at most nCap units including the terminating 0 unit,
// stopping 16 units before the capacity; a piece that does not fit ends the
// text there, never written in part. Returns the units written, terminator
// excluded (0 when nCap is too small to hold anything).
size_t DslToTaggedText(std::u16string_view card, char16_t* pOut, size_t nCap,
                       std::u16string_view headword = {});
