// CParseTag.h -- cuts an 8-bit markup text into start tags, end tags,
// empty-element tags and text runs. No tree, no nesting checks, no entity
// decoding: it reports where each element, name and value lies in the text.
// Borrows the text (the caller keeps it alive while tokenizing); positions
// in TAG_INFO are byte offsets into it. Never reads past the given length.
#pragma once
#include <cstdint>

enum : int
{
    kTagMaxAttrs = 128,   // attributes recorded per tag; later ones are skipped
    kTagStart = 0,        // <name ...>
    kTagEnd = 1,          // </name>
    kTagEmpty = 2,        // <name .../>
    kTagText = 3,         // a run of text up to the next '<'
};

// One attribute: positions and lengths in the text. Quotes are not part of
// the value. An attribute with nNameLen 0 ends the list.
struct TAG_ATTR
{
    int32_t nName;
    int32_t nNameLen;
    int32_t nValue;
    int32_t nValueLen;
};

// One element. For tags nStart/nLength give the name; for text the run.
struct TAG_INFO
{
    int32_t nStart;
    int32_t nLength;
    TAG_ATTR attr[kTagMaxAttrs];
    int32_t nKind;
};

class CParseTag
{
public:
    CParseTag();
    virtual ~CParseTag();

    // Remembers the text (not copied) and starts at its first byte.
    void SetText(const char* pText, int32_t nLength);
    // 1 (the default): skip blank runs before each element, keeping one
    // space when the run ends in a space; 0: blanks are text.
    void SetSkipSpace(int bSkip);
    // Fills *pInfo with the next element; returns the bytes it takes, or -1
    // when the text is used up.
    int Next(TAG_INFO* pInfo);

private:
    const char* pText = nullptr;   // borrowed from the caller
    int32_t nLength = 0;
    int32_t nPos = 0;              // where the next element is looked for
    int bSkipBlank = 1;
};
