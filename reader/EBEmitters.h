// EBEmitters.h -- the emitter tables of the book text decoder. The decoder
// never writes tags itself: for each event it calls the emitter in the
// event's slot, and an empty slot writes nothing. The text table writes every
// tag; the heading table leaves out links, menus, entry boundaries, media,
// maps, areas and hyperlinks, and stops at a line break or a candidate end.
// The tables are constant and shared by all decoders.
#pragma once
#include "reader/DecodeContext.h"

// Writes one event from the context; returns what the tagged-text writer
// returned (tagged::kNoRoom when the piece did not fit).
using EMITTER = int (*)(DECODE_CONTEXT&);

// Event slots, in table order.
enum EmitSlot : int
{
    kEmitChar = 0,
    kEmitNarrowGaiji = 1,
    kEmitWideGaiji = 2,
    kEmitGb2312 = 3,
    kEmitBody = 4,
    kEmitBodyEnd = 5,
    kEmitHead = 6,
    kEmitHeadEnd = 7,
    kEmitLink = 8,
    kEmitLinkEnd = 9,
    kEmitMenu = 10,
    kEmitMenuEnd = 11,
    kEmitExtChar = 12,
    kEmitUnicode = 13,
    kEmitPage = 14,
    kEmitNarrow = 15,
    kEmitNarrowEnd = 16,
    kEmitSub = 17,
    kEmitSubEnd = 18,
    kEmitIndent = 19,
    kEmitLineBreak = 20,
    kEmitTable = 21,
    kEmitTableEnd = 22,
    kEmitSup = 23,
    kEmitSupEnd = 24,
    kEmitNoBreak = 25,
    kEmitNoBreakEnd = 26,
    kEmitBold = 27,
    kEmitBoldEnd = 28,
    kEmitTab = 29,
    kEmitItalic = 30,
    kEmitItalicEnd = 31,
    kEmitUnderline = 32,
    kEmitUnderlineEnd = 33,
    kEmitSound = 36,
    kEmitSoundEnd = 37,
    kEmitMovie = 38,
    kEmitMovieEnd = 39,
    kEmitPicture = 40,
    kEmitPictureEnd = 41,
    kEmitInline = 42,
    kEmitInlineEnd = 43,
    kEmitColChart = 44,
    kEmitMap = 45,
    kEmitMapEnd = 46,
    kEmitAreaBegin = 47,
    kEmitAreaHref = 48,
    kEmitAreaSound = 50,
    kEmitSebxaSound = 52,
    kEmitSebxaSoundEnd = 53,
    kEmitSebxaPicture = 54,
    kEmitSebxaPictureEnd = 55,
    kEmitSebxaColor = 56,
    kEmitSebxaColorEnd = 57,
    kEmitHrefBegin = 58,
    kEmitHrefMid = 59,
    kEmitHrefEnd = 60,
    kEmitUnknown = 61,
    kEmitSlotCount = 62,
};

struct EMITTER_TABLE
{
    EMITTER slots[kEmitSlotCount] = {};
};

// The table for entry text and the one for headings.
const EMITTER_TABLE& TextEmitters();
const EMITTER_TABLE& HeadingEmitters();
