// TagLexer.h -- the one reader of the tags of tagged entry text for the page
// builders: it names the tag (its kind) and reads its fields once, so that
// the converters of book text (CTagConverter, CMediaTags) and of the UTF-16
// text of PDIC and user dictionaries (FormatTextHtml) act on kinds and
// values and never on spellings.
//
// A tag is handed whole, from its "<" to its ">" (or as far as the text let
// it run). Tags of book text are compared exactly as written
// (reader/TaggedText.h); those of UTF-16 text with the case of ASCII letters
// ignored. Closing tags with arguments, "<INDENT=", "<TAB=", "<COL=",
// "<COLCHART=", "<AREA", "<A ", "<IMG src=\"" and "</MAP" are recognised by
// their head; every other tag must match whole. A tag that matches nothing
// is kTagNone.
//
// Fields (bFields is true when all of the tag's fields were read):
//   </LINK[P:O]>, </MENU[P:O]>          page, offs
//   <INDENT=n>, <TAB=n>, <COLCHART=n>   number (decimal, at most 4 digits)
//   <COL=aabbcc>                        col[0..2] = aa, bb, cc
//   </FIG[P:O](W*H:k)>, </INL[...]>     page, offs, width, height, digits[0] = k
//   </WAV[P1:O1][P2:O2](a:b:c:d:e)>     page, offs, page2, offs2, digits[0..4]
//   <AREA COORDS=x,y,w,h HREF=[P:O]>    coords, bAreaHref, page, offs
//   <AREA COORDS=x,y,w,h SOUND=[S:E]>   coords, bAreaSound, page (S), page2 (E)
//   </SND[name]>, </MOV[name]>          nName, nNameLen: up to 8 units, to a
//                                       blank, "]" or ">"
//   <IMG src="name">                    nName, nNameLen: to a quote or ">"
// Values read before a field failed stay in the token, as far as they got.
#pragma once
#include <cstddef>
#include <cstdint>

enum TAG_KIND : uint8_t
{
    kTagNone,
    kTagBody, kTagBodyEnd, kTagHead, kTagHeadEnd, kTagLink, kTagLinkEnd, kTagMenu, kTagMenuEnd, kTagPage,
    kTagIndent, kTagTab, kTagSub, kTagSubEnd, kTagSup, kTagSupEnd, kTagBold, kTagBoldEnd, kTagItalic,
    kTagItalicEnd, kTagUnderline, kTagUnderlineEnd, kTagStrike, kTagStrikeEnd, kTagTable, kTagTableEnd,
    kTagWav, kTagWavEnd, kTagMov, kTagMovEnd, kTagFig, kTagFigEnd, kTagInl, kTagInlEnd, kTagArea, kTagMap,
    kTagMapEnd, kTagColChart, kTagSnd, kTagSndEnd, kTagImg, kTagImgEnd, kTagCol, kTagColEnd, kTagHref,
    kTagHrefEnd, kTagUrl, kTagUrlEnd, kTagPho, kTagPhoEnd, kTagBr,
};

struct TAG_TOKEN
{
    TAG_KIND kind = kTagNone;
    bool bFields = false;
    bool bAreaHref = false;
    bool bAreaSound = false;
    uint32_t page = 0;
    uint32_t offs = 0;
    uint32_t page2 = 0;
    uint32_t offs2 = 0;
    int number = 0;
    int width = 0;
    int height = 0;
    int digits[5] = {};
    int coords[4] = {};
    uint32_t col[3] = {};
    size_t nName = 0;       // where the name starts in the tag
    size_t nNameLen = 0;    // its length in units
};

// A tag of book text: n bytes at p, spellings compared exactly.
TAG_TOKEN LexTag(const char* p, size_t n);
// A tag of UTF-16 text: n units at p, the case of letters ignored.
TAG_TOKEN LexTag(const char16_t* p, size_t n);
