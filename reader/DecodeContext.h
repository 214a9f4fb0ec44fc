// DecodeContext.h -- the state the book text decoder hands to every emitter:
// the event being written (its argument and the details of media and area
// events), the open passages that change how characters are written, and the
// caller's output buffer. One context per decoder, cleared at every start.
// The output buffer is borrowed from the caller of the decoding.
#pragma once
#include <cstddef>
#include <cstdint>

#include "reader/TaggedText.h"

struct DECODE_CONTEXT
{
    uint32_t arg = 0;           // the event's argument: a character, level, number or code point
    int bNarrow = 0;            // a narrow passage (0x1F04 .. 0x1F05) is open
    int bHalfWidth = 0;         // the dictionary writes full-width signs half-width
    int bBold = 0;              // "<B>" is open, so it is not opened again
    int bStop = 0;              // decoding ends after this code

    // Target address of links, menus, pictures and areas; with page2/offs2
    // the two ends of a sound. For CD-DA sounds (bFrames) targetPage and
    // page2 carry the start and end frames.
    uint32_t targetPage = 0;
    int targetOffs = 0;
    uint32_t page2 = 0;
    int offs2 = 0;
    int bFrames = 0;
    int digits[5] = {};         // format digits of a sound stored in the book

    int x = 0, y = 0, w = 0, h = 0;   // area coordinates; w, h also a picture's size
    int nKind = 0;              // picture kind
    int bAnchor = 0;            // the picture had no anchor text: "→図" first

    char name[16] = {};         // file name of a movie, sound or picture
    size_t nName = 0;
    int red = 0, green = 0, blue = 0;   // S-EBXA colour swatch

    TAGGED_OUT out;
    size_t nTextBytes = 0;      // bytes of characters, entities and tab tags
};
