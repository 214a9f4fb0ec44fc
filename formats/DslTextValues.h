// DslTextValues.h -- the values DSL tags carry, made safe for the page
// builder: colours, tag arguments, the plain text of a referenced word and
// link addresses. Free functions, no state.
#pragma once
#include <string>
#include <string_view>

// Longest name or word a tag takes, in units.
inline constexpr size_t kDslMaxName = 255;

// s with its ASCII letters in lower case.
std::u16string DslLower(std::u16string_view s);
// True when s ends with the lower-case suffix, ignoring ASCII case.
bool DslEndsNoCase(std::u16string_view s, std::u16string_view suffix);
// The colour of a [c ...] tag as it may stand in an attribute (a colour
// name of letters, or "#" and 3 or 6 hexadecimal digits; quotes dropped),
// or empty.
std::u16string DslColour(std::u16string_view v);
// The value of name="..." (or name=value) in a tag's arguments, or empty.
std::u16string DslAttrValue(std::u16string_view args, std::u16string_view name);
// Plain text of a word taken from between tags: markup, braces and
// comments dropped, escapes resolved, at most kDslMaxName units.
std::u16string DslPlainWord(std::u16string_view s);
// An address a link may carry: http, https, ftp and mailto addresses as
// they are, one without a scheme with "http://" in front; empty for any
// other scheme.
std::u16string DslUrlTarget(std::u16string_view s);
