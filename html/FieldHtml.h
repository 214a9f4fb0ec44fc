// FieldHtml.h -- the HTML of the pieces of record fields (a StarDict
// record's paragraphs, plain text, pronunciations, pictures and sound links,
// groups of words, and the dictionary's own tags and text between them),
// written against a room of UTF-8 bytes. A record is converted to the room
// its unit leaves on the page; its HTML is cut as that room runs out, in
// parts: each tag, character reference or other bit of markup whole, text
// between characters, and nothing after the first part that does not fit.
//
// Markup:  paragraph "<p>" ... "</p>"
//          field text  & < > as references, LF "<br/>"
//          pronunciation  "/" ... "/"
//          picture  "<img src="NAME"/>";  sound  "<a href="NAME"/>&#x266A;</a>"
//                   (& < > " of the name as references)
//          word group  "<div>" ... "</div>" LF;  its kind  "<i>" ... "</i>";
//          word  " <span style="color: #00b">" (", " before it after another
//                word) ... "</span>";  gloss  "<div>" ... "</div>" LF;
//          end of the groups  "<p/>"
//          the dictionary's tags and text  as they stand
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/EntryPieces.h"

// Where a unit's HTML goes, and the UTF-8 bytes it may still take there.
// Borrows the text it appends to. The bytes written are counted only when a
// part might not fit (each UTF-16 unit takes at most 3), so a unit well
// within its room is never measured.
class CUtf8Room
{
public:
    // nBytes: the most UTF-8 bytes of what is appended to out from now on
    // (SIZE_MAX: no bound).
    CUtf8Room(std::u16string& out, size_t nBytes = SIZE_MAX);
    virtual ~CUtf8Room();

    // True once a part did not fit: nothing more is written.
    bool Full() const { return m_bFull; }
    // ASCII markup as one part.
    void PutMarkup(std::string_view ascii);
    // HTML as one part.
    void PutWhole(std::u16string_view html);
    // Text as it stands, cut between characters (a surrogate pair is one).
    void PutText(std::u16string_view text);
    // The text to append HTML of at most nBytes bytes to at once, or null
    // when they might not all fit (or the room is full).
    std::u16string* Room(size_t nBytes) { return !m_bFull && Fits(nBytes) ? &m_out : nullptr; }

private:
    // True when a part of at most nBytes more bytes fits.
    bool Fits(size_t nBytes);

    std::u16string& m_out;
    size_t m_nLimit;
    size_t m_nMeasured;    // the units of m_out whose bytes m_nKnown counts
    size_t m_nKnown = 0;   // bytes written from the start to m_nMeasured
    bool m_bFull = false;
};

// True for the kinds of record fields' pieces (kHtmlTag ... kWordGroupsEnd).
bool IsFieldPiece(PIECE kind);
// Writes the HTML of such a piece part by part while it fits the room.
void PutFieldPiece(CUtf8Room& room, const ENTRY_PIECE& piece);
