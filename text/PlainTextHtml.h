// PlainTextHtml.h -- plain text of a dictionary (headwords, pronunciations,
// plain meanings) as entry text for the host's web view, escaped so that it
// can never become markup, and a fragment of markup whose script is already
// removed, with its line ends dropped. Only HTML comes out: a web address
// stays text, as the book page builder leaves the <URL> tags of tagged text.
// The page builder (html/CEntryHtml) writes its pieces with them; the user
// dictionary's part its titles. Pure functions.
#pragma once
#include <string>
#include <string_view>

// Appends text as plain text: "&", "<", ">" written as character
// references. With bLineBreaks each CR is preceded by
// "<br/>" (CR and LF are kept); without, CR and LF are dropped.
void AppendPlainTextHtml(std::u16string& out, std::u16string_view text, bool bLineBreaks);

// Appends markup that had its script removed: tags are copied whole, CR and
// LF are dropped.
void AppendSafeMarkupHtml(std::u16string& out, std::u16string_view safeHtml);
