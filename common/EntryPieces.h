// EntryPieces.h -- the neutral form of an entry's text: a sequence of pieces
// (a headword, plain text, an HTML fragment the dictionary itself stores, a
// link to another row, a line break, an indented block, a paragraph, a
// picture or sound, a group of words...) that a format
// hands to the page builder instead of writing markup itself. Only html/
// turns pieces into the host's HTML (html/CEntryHtml.h).
//
// A format writes its text as units through an ENTRY_SINK: a unit (an
// entry, one line of links) is written whole or not at all, and the sink's
// answer tells the format whether to go on. The pieces' texts are borrowed
// for the one call to Put; nothing here holds state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class PIECE : uint8_t
{
    kText,        // text, characters as they are ("&", "<", ">" escaped)
    kPlain,       // plain text of the dictionary: escaped, web addresses marked, line ends dropped
    kPlainLines,  // the same, each line end kept and shown as a line break
    kHead,        // the headword, in the headword markup: text escaped and marked as
                  // kPlain, or with nValue kHeadQuoted escaped with quotes, unmarked,
                  // or with kHeadText escaped as kText
    kPhonetic,    // a pronunciation, between slashes (text as kPlain)
    kHtml,        // an HTML fragment the dictionary stores, already without script:
                  // its markup kept, line ends dropped, addresses in its text marked
    kRowLink,     // a link to the entry of row nValue, its text as kPlain
    kRowId,       // the row number nValue of the entry (for the host's editor)
    kBreak,       // a line break
    kLineEnd,     // the end of a source line, no break shown
    kBlock,       // an indented block of level nValue begins
    kBlockEnd,    // the innermost block ends
    kLayoutBlock, // a block that keeps its text's own line layout (spaces, line
                  // ends), of the class text names; kBlockEnd ends it
    kLayoutText,  // text of such a block: escaped (quotes too), each line end a break
    kWordLink,    // a link that looks up the word target, its text as kLayoutText
    kHtmlRecord,  // a record of HTML the dictionary stores, in the frame of a record
                  // ("<p></p><div>" ... "</div>" and a line end): its markup as it
                  // stands, the format having removed its script and pointed its
                  // resources at their files; with nValue kRecordText a record of
                  // text whose lines and spaces show as they stand
    // The pieces of a DSL card (besides kText and kBlock, whose level is its class
    // number):
    kCardStyle,    // a span of the style nValue (CARD_STYLE) begins
    kCardStyleEnd, // a span of the style nValue ends (kStyleColour: a colour's)
    kCardColour,   // a span of the colour text begins (a colour name or "#" and hex
                   // digits; empty: no colour)
    kCardBreak,    // a line break of the card, ending its source line
    kCardLineEnd,  // the end of a source line of the card, no break shown
    kPicture,      // the picture of the file named text
    kSound,        // a link to the sound of the file named text
    kCardLink,     // a link, its text as kText: nValue 0 looks up the word target,
                   // 1 goes to the web address target
    // The pieces of a StarDict record's fields (kept together, from kHtmlTag
    // to kWordGroupsEnd: the page builder cuts them part by part):
    kHtmlTag,           // a tag of HTML the dictionary stores, the format having removed
                        // its script: as it stands
    kHtmlRun,           // text of that HTML between its tags: as it stands
    kFieldParagraph,    // a field's paragraph begins
    kFieldParagraphEnd, // it ends
    kFieldText,         // plain text of a field: escaped, each line end a line break
    kFieldPhonetic,     // a pronunciation begins (its text HTML pieces)
    kFieldPhoneticEnd,  // it ends
    kFieldPicture,      // the picture of the file named text
    kFieldSound,        // a link to the sound of the file named text
    kWordGroup,         // a group of words of one kind begins
    kWordGroupEnd,      // it ends
    kWord,              // a word of the group begins (nValue kWordFirst or kWordNext)
    kWordEnd,           // it ends
    kWordType,          // the kind of the group's words (part of speech) begins
    kWordTypeEnd,       // it ends
    kWordGloss,         // an explanation of the group begins
    kWordGlossEnd,      // it ends
    kWordGroupsEnd,     // the end of a field of word groups
};

// nValue of kCardStyle and kCardStyleEnd.
enum CARD_STYLE : int
{
    kStyleBold,
    kStyleItalic,
    kStyleUnderline,
    kStyleSub,
    kStyleSup,
    kStyleLabel,     // a grammatical label (part of speech)
    kStyleExample,
    kStyleComment,
    kStyleColour,    // kCardStyleEnd only: the end of a kCardColour span
};

// nValue of a kHtmlRecord piece: a record of the dictionary's text format,
// shown preformatted.
inline constexpr int kRecordText = 1;

// nValue of a kWord piece: the first word of its group, or one after another.
inline constexpr int kWordFirst = 0;
inline constexpr int kWordNext = 1;

// nValue of a kHead piece: the headword as an attribute-safe text (& < > "
// as references) without address marks.
inline constexpr int kHeadQuoted = 1;
// nValue of a kHead piece: the headword escaped as kText (& < > as
// references), unmarked.
inline constexpr int kHeadText = 2;

struct ENTRY_PIECE
{
    // Written as {kind, value, text} or {kind, value, text, target}.
    constexpr ENTRY_PIECE(PIECE k = PIECE::kText, int64_t n = 0, std::u16string_view t = {},
                          std::u16string_view w = {})
        : kind(k), nValue(n), text(t), target(w)
    {
    }

    PIECE kind = PIECE::kText;
    int64_t nValue = 0;           // row id or level, by kind
    std::u16string_view text;     // borrowed for the call
    std::u16string_view target;   // the word a kWordLink looks up, borrowed
};

// Where a format writes the units of its text. pfnPut writes the pieces as
// one unit when the text so far and nNeed more units (the format's own
// estimate, 0 for none) fit, and when the written unit fits; 1 when it was
// written, 0 when it was left out (the format stops or moves on).
// pfnWritten gives the units written so far, for a format that bounds what
// it reads by the room left; pfnMeasureUtf8 the bytes the pieces' HTML
// would take in UTF-8, for a format whose records are converted in UTF-8
// to the room their unit leaves. pfnPutCut writes a unit that must be shown
// even when it is too long (the one entry at an address): as much of it as
// fits, never half a character; 1 when anything was written.
// pfnPutUtf8Cut writes a unit whose HTML takes at most nBytes in UTF-8: its
// first nWhole pieces whole (0 when they alone take more), then the others
// up to the first part that does not fit, each tag, reference or other bit
// of markup whole and text cut between characters; 1 when it was written
// (as by pfnPut, only while the unit fits the page).
struct ENTRY_SINK
{
    void* pContext = nullptr;
    int (*pfnPut)(void* pContext, std::span<const ENTRY_PIECE> pieces, size_t nNeed) = nullptr;
    size_t (*pfnWritten)(const void* pContext) = nullptr;
    size_t (*pfnMeasureUtf8)(const void* pContext, std::span<const ENTRY_PIECE> pieces) = nullptr;
    int (*pfnPutCut)(void* pContext, std::span<const ENTRY_PIECE> pieces) = nullptr;
    int (*pfnPutUtf8Cut)(void* pContext, std::span<const ENTRY_PIECE> pieces, size_t nWhole,
                         size_t nBytes) = nullptr;

    int Put(std::span<const ENTRY_PIECE> pieces, size_t nNeed = 0) const
    {
        return pfnPut ? pfnPut(pContext, pieces, nNeed) : 0;
    }
    int PutCut(std::span<const ENTRY_PIECE> pieces) const { return pfnPutCut ? pfnPutCut(pContext, pieces) : 0; }
    int PutUtf8Cut(std::span<const ENTRY_PIECE> pieces, size_t nWhole, size_t nBytes) const
    {
        return pfnPutUtf8Cut ? pfnPutUtf8Cut(pContext, pieces, nWhole, nBytes) : 0;
    }
    size_t Written() const { return pfnWritten ? pfnWritten(pContext) : 0; }
    size_t MeasureUtf8(std::span<const ENTRY_PIECE> pieces) const
    {
        return pfnMeasureUtf8 ? pfnMeasureUtf8(pContext, pieces) : 0;
    }
};
