// CMediaTags.h -- the media of one HTML conversion: gaiji as mapped
// characters or glyph bitmaps, pictures, wave and named sounds, movies and
// sound areas. Writes the markup into the conversion's output and the files
// the markup points to under the data folder's "files" folder.
// Borrows the writer, the book description and its media for the length of
// one conversion; file names from book data are kept inside "files".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "html/GaijiHtml.h"

class CEBReader;
class CGaijiImages;
class CGaijiMap;
class CHtmlWriter;
struct GAIJI_MAP;
struct TAG_TOKEN;
struct WEBKIT_BOOK;

// The readers and maps of the book being converted; every pointer may be
// null when the book lacks that part.
struct WEBKIT_MEDIA
{
    static constexpr int kFontSlots = 8;
    CEBReader* pReader = nullptr;          // main text
    CEBReader* pGraphicReader = nullptr;   // DATA/HONMONG
    CEBReader* pSoundReader = nullptr;     // SOUND or DATA/HONMONS
    CEBReader* pFontReader[kFontSlots] = {};   // EPWING font files: narrow/wide 16, 24, 30, 48
    const CGaijiMap* pGaijiMap = nullptr;
    const GAIJI_MAP* pGaijiRec = nullptr;  // the book's record in the map
    int bUseUnicode = 0;                   // gaiji as mapped characters when the map has them
    int nFontSize = 16;                    // height of gaiji pictures
    BMP_COLOURS colours;                   // of gaiji bitmaps
    CGaijiImages* pGaijiImages = nullptr;  // borrowed from the page builder: gaiji drawn
                                           // as glyphs (null: none are shown)
    std::u16string szDataPath;             // data folder: files go below its "files"
};

class CMediaTags
{
public:
    static constexpr uint32_t kAreaSoundRate = 18900;

    CMediaTags(CHtmlWriter& writer, const WEBKIT_BOOK& book, const WEBKIT_MEDIA* pMedia);
    virtual ~CMediaTags() = default;

    // "&h"/"&z": the mapped characters when the options and the map give
    // some (1), else 0 and nothing written.
    int MappedGaiji(int bWide, unsigned code);
    // "&h"/"&z" as an image of the book's glyph, written to
    // files/NNN/h%04X.bmp (z for wide).
    void GaijiImage(int bWide, unsigned code);
    // "&c": mapped characters, else "&amp;c%04X;".
    void ThirdKind(unsigned code);
    // "</FIG[P:O](W*H:k)>" (bBlock) or "</INL[...]>", as the lexer read it.
    void Picture(const TAG_TOKEN& t, int bBlock, int bInMap);
    void WaveStart();
    // "</WAV[P1:O1][P2:O2](a:b:c:d:e)>", as the lexer read it.
    void WaveEnd(const TAG_TOKEN& t);
    void SoundStart();
    // "</SND[name]>" and "</MOV[name]>": the name as the tag gives it.
    void SoundEnd(std::string_view rawName);
    void MovieStart();
    void MovieEnd(std::string_view rawName);
    // "<IMG src=\"name\">": a picture file of an S-EBXA book, from the first
    // subfolder of the book's folder that holds it, else from its "images"
    // folder. The name is kept inside those folders.
    void ExternalPicture(std::string_view rawName);
    // The colour name of colour chart nNumber: the code of the main
    // reader's colour sample; an empty name when there is none.
    void ColourName(int nNumber, char* pName, size_t nCap);
    // A map area that plays frames nStart to nEnd of an EB book's sound.
    void AreaSound(uint32_t nStart, uint32_t nEnd, int x1, int y1, int x2, int y2);

private:
    // Appends ASCII markup around an escaped path: head, path, tail; the
    // placeholder position (units from the piece's start) of tail's
    // nMark-th byte is pushed as an anchor when nMark >= 0.
    void AppendWithPath(const char* szHead, const std::u16string& path, const char* szTail, int nMark);
    void AppendFilesUrl(const char* szHead, const char* szName, const char* szTail);
    void PatchName(const char* p, size_t n, size_t nField);
    std::u16string FilesFolder() const;

    CHtmlWriter& m_writer;
    const WEBKIT_BOOK& m_book;
    const WEBKIT_MEDIA* m_pMedia;   // may be null: no media
};
