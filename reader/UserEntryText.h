// UserEntryText.h -- the conversions of user-dictionary text into the entry
// text shown in the host's web view: plain text (headwords, pronunciations,
// plain meanings) escaped so that it can never become markup, and HTML or
// XML meanings kept as markup with script removed. The user dictionary's
// part calls them for its titles and its HTML meanings; the page builder
// (html/CEntryHtml) for the pieces of its entries. Both mark web addresses
// ("http:", "https:", "file:") with <URL> ... </URL>. Pure functions.
#pragma once
#include <string>
#include <string_view>

// Appends text as plain text: "&", "<", ">" written as character
// references, addresses marked. With bLineBreaks each CR is preceded by
// "<br/>" (CR and LF are kept); without, CR and LF are dropped.
void AppendUserPlain(std::u16string& out, std::u16string_view text, bool bLineBreaks);

// An HTML or XML meaning with <script> elements, event attributes (on...=)
// and javascript: addresses removed, the rest of its markup kept.
std::u16string SanitiseUserMarkup(std::u16string_view html);

// Appends a meaning that SanitiseUserMarkup gave: its markup is kept, CR and
// LF are dropped, addresses in the text between tags are marked.
void AppendUserMarkup(std::u16string& out, std::u16string_view safeHtml);
