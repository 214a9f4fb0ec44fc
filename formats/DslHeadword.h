// DslHeadword.h -- the display form and the search keys of one DSL headword
// line.
// In a headword, "\" makes the next character plain text; "{{…}}" is a
// comment; "{…}" is an unsorted part: shown, but not part of the search key
// (it also holds the headword's markup, "{[i]}…{[/i]}"); "(…)" is an
// optional part: "colo(u)r" is found as both "colour" and "color"; "[…]"
// outside braces is markup too. Keys and the display form have their runs of
// white space made one blank and are trimmed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Most variants made from the optional parts of one headword.
inline constexpr size_t kDslMaxVariants = 32;

// display gets what a reader sees (markup and comments dropped, escapes
// resolved, unsorted parts and parentheses kept). keys gets, appended in
// this order and without repeats, the search keys: every variant of the
// sorted text (all optional parts kept first), then the display text with
// its unsorted parts when that differs. Keys that come out empty are left
// out, so a line of markup and comments alone adds no key.
void DslHeadwordForms(std::u16string_view line, std::u16string& display,
                      std::vector<std::u16string>& keys);
