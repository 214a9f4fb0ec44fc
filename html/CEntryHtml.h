// CEntryHtml.h -- the HTML of the entries that a format hands over as pieces
// (common/EntryPieces.h): the one place that writes their markup. A format
// puts units of pieces through Sink(); each unit is written whole while it
// fits the capacity given at construction, its terminating 0 included.
// Owns the page text it builds; keeps no state beyond it.
//
// Pieces:  text          the characters, & < > as references
//          plain         the same, line ends dropped
//          plain lines   the same, "<br/>" before each CR, CR and LF kept
//          headword      the headword markup (reader/TaggedText.h) around plain text,
//                        or around text with quotes escaped too (kHeadQuoted)
//          pronunciation "/<span class="pho">" plain "</span>/"
//          HTML          the fragment's markup, CR and LF dropped
//          row link      "<A href="$row(N)">" plain "</A>"
//          row id        "<span class="row" data-row="N"></span>"
//          break         CR "<BR>";   line end  CR
//          block N       "<div class="iN">";   block end  "</div>"
//          layout block  "<div class="NAME" style="white-space:pre-wrap">"
//          layout text   & < > " as references, CR dropped, LF "<br>"
//          word link     "<a href="#WORD">" layout text "</a>", the word's UTF-8
//                        percent-encoded but for unreserved ASCII
//          HTML record   "<p></p><div>" as it stands "</div>" LF; a record of text
//                        "<p></p><div><pre>" as it stands "</pre></div>" LF
//          record fields     see FieldHtml.h (also the cut of PutUtf8Cut)
#pragma once
#include <cstddef>
#include <span>
#include <string>

#include "common/EntryPieces.h"

class CEntryHtml
{
public:
    // nCapacity: the most units the page may take with its terminating 0.
    explicit CEntryHtml(size_t nCapacity);
    virtual ~CEntryHtml();

    // The sink a format writes into; valid while this object lives.
    ENTRY_SINK Sink();
    // Writes the pieces as one unit: 1, or 0 when the text so far and nNeed
    // more units, or the unit itself, would not fit.
    int Put(std::span<const ENTRY_PIECE> pieces, size_t nNeed);
    // Writes as much of the unit as fits (never half a surrogate pair): 1,
    // or 0 when there was no room or nothing to write.
    int PutCut(std::span<const ENTRY_PIECE> pieces);
    // Writes the unit cut to nBytes of UTF-8 (ENTRY_SINK::pfnPutUtf8Cut):
    // the first nWhole pieces whole, the rest part by part (FieldHtml.h),
    // a piece of another kind one part. 1, or 0 when the whole pieces take
    // more than nBytes or the unit does not fit the page.
    int PutUtf8Cut(std::span<const ENTRY_PIECE> pieces, size_t nWhole, size_t nBytes);
    // The page so far.
    const std::u16string& Text() const { return m_text; }
    // Copies the page into pOut of nCap units with a terminating 0; the
    // units written.
    int CopyTo(char16_t* pOut, int nCap) const;

private:
    static int PutThunk(void* pContext, std::span<const ENTRY_PIECE> pieces, size_t nNeed);

    size_t m_nCapacity;
    std::u16string m_text;
    std::u16string m_unit;   // the unit being written
};

// Appends one piece's HTML to out.
void AppendPieceHtml(std::u16string& out, const ENTRY_PIECE& piece);
