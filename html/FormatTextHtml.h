// FormatTextHtml.h -- the tagged entry text of the formats whose text is
// UTF-16 (PDIC) as HTML for the web view, with the markup the book page
// builder (CTagConverter) writes for the same tags. Keeps nothing between
// calls.
//
// Tags:  <INDENT=n>  "<div class="in">" (levels 1 and 2; a lower level closes)
//        <HEAD> </HEAD>    the headword markup of reader/TaggedText.h
//        <COL=BBGGRR> </COL>  "<span style="color:#RRGGBB;">" "</span>"
//        <B> <I> <U> <S> <SUB> <SUP> and their ends, <BR>: as HTML elements
//        <URL> </URL> <PHO> </PHO>: nothing (their text stays)
//        any other tag: nothing
// Text:  CR (with an LF after it) and a lone LF become "<BR>"; the entities
//        &amp; &lt; &gt; &quot; stay; any other "&" and a "<" that starts no
//        tag become "&amp;" and "&lt;", a ">" outside a tag "&gt;".
// Every element it opens is closed at the end; an end tag also closes the
// elements opened inside its element, one without its start is dropped; at
// most 16 elements are open at once (deeper ones are dropped); a piece that
// does not fit is left out whole together with everything after it.
#pragma once
#include <cstddef>

// Converts nIn units of pIn (stopping at a 0) into pOut of nCap units, a
// terminating 0 included; returns the units written (0 when nCap < 1).
size_t FormatTextToHtml(const char16_t* pIn, size_t nIn, char16_t* pOut, size_t nCap);
