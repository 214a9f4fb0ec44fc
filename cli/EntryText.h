// EntryText.h -- entry pages of the engine (HTML) made readable in a
// terminal.
#pragma once
#include <string>

// HTML (UTF-8) reduced to plain text: tags dropped, entities decoded, line
// breaks, blocks and rules turned into line ends, headings (span class
// "head") put on a line of their own starting with "## " when bMarkHeadings
// is set (else joined to the text like any span), pictures shown by their
// alt text or, without one, as "[?]" for an external character the page
// shows as the book's glyph (one a gaiji map gives a character for is that
// character already), "[sound]" and "[movie]" for the icons of sounds and
// movies, and "[picture]" for any other picture.
// Runs of blank lines are kept to one; no trailing line end.
std::string HtmlToText(const std::string& html, bool bMarkHeadings = true);
