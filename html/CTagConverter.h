// CTagConverter.h -- one conversion of tagged entry text into HTML: the loop
// over text runs, line breaks, tags and entities, with the per-conversion
// state (indentation, heading, map, page start, end of body).
// Borrows everything it is given for the length of one Run; the table mode
// belongs to the page builder and survives the conversion.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/SharedTypes.h"
#include "html/CMediaTags.h"

class CColorTbl;
class CGb2312Table;
class CHtmlWriter;
struct TAG_TOKEN;
struct WEBKIT_BOOK;

// The settings of one conversion, decided by the page builder.
struct TAG_CONVERT
{
    const WEBKIT_BOOK* pBook = nullptr;
    int nAreaKind = 0;
    ADDRPTR* pLink = nullptr;              // link target of a link-only entry, may be null
    const CColorTbl* pColorTbl = nullptr;  // may be null: charts are white then
    const CGb2312Table* pGb2312 = nullptr;
    int bContinuous = 0;                   // <PAGE> separates entries with a rule
    int bWikipedia = 0;                    // WIKIP mode: tables from bracket characters
    int bTemplates = 0;                    // gaiji from PNG files in szTemplates
    std::u16string szTemplates;            // folder of the template pictures
    int nFontSize = 16;                    // height of gaiji pictures
    const WEBKIT_MEDIA* pMedia = nullptr;  // the book's readers and gaiji map; null: no media
};

class CTagConverter
{
public:
    // Longest tag: the first '>' within this many bytes after '<' ends it.
    static constexpr size_t kMaxTagScan = 255;
    // A '<' without a '>' in reach takes this many bytes as its tag.
    static constexpr size_t kUnclosedTag = 257;
    // An entity ends after the first ';' within this many bytes after '&' ...
    static constexpr size_t kMaxEntityScan = 7;
    // ... or takes this many bytes when there is none.
    static constexpr size_t kUnclosedEntity = 9;
    // Deepest indentation written.
    static constexpr int kMaxIndent = 2;

    CTagConverter(CHtmlWriter& writer, const TAG_CONVERT& settings, uint8_t& bTableMode);
    virtual ~CTagConverter() = default;

    // Converts n bytes (stopping at a 0 byte) after the opening division has
    // been written. Returns the units written, or 0 when the target of a
    // link-only entry was stored in the link address.
    int Run(const char* pText, size_t n);

private:
    void Text(const char* p, size_t n);
    void WikiText(const char* p, size_t n);
    void Tag(const char* p, size_t n);
    void Entity(const char* p, size_t n);
    void Gaiji(unsigned code, int bWide);
    void LinkStart();
    void LinkEnd(const TAG_TOKEN& t);
    void Area(const TAG_TOKEN& t);
    void Indent(int level);
    void CloseHeading();
    void CloseTable();
    void ColourChart(int nNumber);
    void Finish();

    CHtmlWriter& m_writer;
    const TAG_CONVERT& m_set;
    CMediaTags m_media;        // pictures, sounds, movies, gaiji of the book
    uint8_t& m_bTableMode;     // borrowed: the page builder's table mode
    int m_nIndent = 1;
    bool m_bInHeading = false;
    bool m_bInMap = false;
    bool m_bPageStart = true;
    bool m_bEndOfBody = false;
    bool m_bStop = false;       // a link-only entry ended the conversion
    bool m_bLinkStored = false; // ... and stored its target
};
