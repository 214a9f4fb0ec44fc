// CWebkit.h -- the HTML page builder: turns the tagged entry text of an
// EB-family, EPWING or S-EBXA book into an HTML fragment in UTF-16 for the
// host's web view, with links that call back into the host through
// window.external.notify, and marks the words of the current query.
//
// Borrows the options (the engine owns them and outlives the builder); owns
// the GB 2312 table. Conversions run one at a time on the caller's thread;
// only the Wikipedia table mode lives in the object between calls, and every
// conversion clears it first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "html/CGaijiImages.h"
#include "html/CGb2312Table.h"
#include "html/CHighlighter.h"
#include "html/CHtmlWriter.h"
#include "html/CMediaTags.h"
#include "html/MatchKey.h"
#include "common/SharedTypes.h"

class CColorTbl;
class CEBGroup;
class CEBXOpt;
class CGaijiMap;

// What a conversion needs to know of the dictionary whose text it converts;
// filled from the group's entry record.
struct WEBKIT_BOOK
{
    int nDictNo = 0;             // position in the group (three digits in links)
    int nType = 0;               // dictionary type code (0 EB family, 1 EPWING)
    int bSingleFile = 0;         // S-EBXA: all data in one file
    int bSingleByte = 0;         // one byte per character (EBG books)
    std::string szDir;           // subbook directory name, trailing blanks cut
    std::u16string szFolder;     // folder of the book's catalog or index file
    WEBKIT_MEDIA media;          // its readers and gaiji record, borrowed from the entry;
                                 // the conversion adds the map and the options
};

class CWebkit
{
public:
    // Identifiers of index areas (area kinds) that change the conversion.
    static constexpr int kAreaLinkOnly1 = 16;
    static constexpr int kAreaLinkOnly2 = 17;

    explicit CWebkit(CEBXOpt* pOptions);
    virtual ~CWebkit();

    // Colours of generated gaiji bitmaps; black on white until called.
    void SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB);

    // Converts nTextLen bytes of tagged text (stopping early at a 0 byte) of
    // dictionary nDictNo of the group into pOut (nOutCap units, 0 included).
    // nAreaKind is the identifier of the index area that holds the entry, 0
    // when none. Returns the units written (pOut is 0-terminated), or 0 when
    // the dictionary is not in the group, or when the entry is a link-only
    // entry (area kind 16 or 17) whose target was stored in *pLink. *pLink,
    // when given, is set to (0, 0) first. The query is not read:
    // HighlightKeys marks it in a separate pass. Gaiji come out as the
    // characters the map gives, else as bitmaps of the book's fonts.
    int ConvertToHTML(CEBGroup* pGroup, int nDictNo, int nAreaKind, const char* pText, int nTextLen,
                      char16_t* pOut, int nOutCap, ADDRPTR* pLink, const char16_t* szQuery,
                      CColorTbl* pColorTbl, CGaijiMap* pGaijiMap);
    // The same for a dictionary described directly.
    int ConvertBook(const WEBKIT_BOOK& book, int nAreaKind, const char* pText, int nTextLen,
                    char16_t* pOut, int nOutCap, ADDRPTR* pLink, CColorTbl* pColorTbl,
                    CGaijiMap* pGaijiMap);

    // Wraps the words of szQuery found in the text of the HTML (nLen units
    // of a buffer of nCap) in <span class="key"> elements, skipping tags and
    // web addresses. Returns the new length; the HTML is 0-terminated there.
    int HighlightKeys(char16_t* pHtml, int nLen, int nCap, const char16_t* szQuery);

    // The gaiji drawn as glyphs: their elements and bitmap files.
    CGaijiImages& GaijiImages() { return m_gaijiImages; }

    // The GB 2312 table, which the gaiji map loader may write into.
    CGb2312Table& Gb2312Table() { return m_gb2312; }

    int GetFgR() const { return m_fgR; }
    int GetFgG() const { return m_fgG; }
    int GetFgB() const { return m_fgB; }
    int GetBgR() const { return m_bgR; }
    int GetBgG() const { return m_bgG; }
    int GetBgB() const { return m_bgB; }

private:
    // Creates the folder of the dictionary's files under the data folder
    // when it is missing.
    void MakeDictFolder(const std::u16string& szDataPath, int nDictNo);

    CEBXOpt* m_pOptions;              // borrowed: owned by the engine
    uint8_t m_bTableMode = 0;         // inside a table of a Wikipedia book
    int m_fgR = 0, m_fgG = 0, m_fgB = 0;
    int m_bgR = 255, m_bgG = 255, m_bgB = 255;
    CGb2312Table m_gb2312;
    CGaijiImages m_gaijiImages;
    CHtmlWriter m_writer;             // the output of the conversion running
    CHighlighter m_highlighter;       // the words of the last highlighted query
    WEBKIT_MEDIA m_media;             // the media of the conversion running
    WEBKIT_BOOK m_book;               // the dictionary of the last conversion ...
    std::filesystem::path m_szBookPath;   // ... and the file its folder was taken from
    std::string m_szFolder;           // files folder of dictionary m_nFolderDict ...
    std::u16string m_szFolderData;    // ... under this data folder
    int m_nFolderDict = -1;
};
