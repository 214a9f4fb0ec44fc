// CEBReader.h -- one open file of a dictionary: a book's main text file, a
// gaiji font file or a plain data file (graphics, sound), with its areas,
// its gaiji font records and the block cursor through which the rest of the
// book reader reads book data.
// Owns its CBookFile and CZio; the cursor borrows whichever of them is in use.
// A dictionary of another format is read by the format seam it owns.
// The reader is used by one thread at a time.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "reader/CAreaList.h"
#include "reader/CBlockCursor.h"
#include "reader/CBookFile.h"
#include "reader/CBookView.h"
#include "reader/CCatalog.h"
#include "reader/CEBDecoder.h"
#include "reader/CEBGlyphs.h"
#include "reader/CEBIndexSearch.h"
#include "reader/CEBMedia.h"
#include "reader/CEBSound.h"
#include "reader/COtherFormats.h"
#include "common/SharedTypes.h"

class CZio;

class CEBReader
{
public:
    CEBReader();
    virtual ~CEBReader();

    // Opens a book file. By its name (case ignored): an ".IDX" file or a
    // name beginning "HONMON" other than HONMONG/HONMONS is an EPWING or
    // S-EBXA text file (type 1), a name beginning "START" an EB-family text
    // file (type 0), anything else a plain data file (type 3) with one area.
    // nMode goes to the block reader unchanged. 1 on success, 0 on failure.
    int OpenBook(const std::filesystem::path& path, uint32_t nIndexPage, int nMode);
    // Opens a dictionary of another format (a type of the format table)
    // through the format seam; on success the reader has that type and no
    // areas. 1/0; on failure the reader is closed.
    int OpenFormat(int nType, const std::filesystem::path& path);
    // Opens a gaiji font file (type 2) and reads its narrow FONT_INFO. 1/0.
    int OpenFontFile(const std::filesystem::path& path);
    // Stores a font into the narrow record (height - width >= 3) or the wide
    // one, page 1. 1, or 0 when the reader is not of type 1.
    int AddFont(int nWidth, int nHeight, int nCount, int nFirstCode, int nLastCode);
    // Narrow (n = 0) or wide (n = 1) font record; an empty record otherwise.
    FONT_INFO GetFont(int n) const;
    // Closes and opens the same path again by the same rules. 1/0.
    int Reopen();
    // Releases the file objects of the reader's type. Returns 1.
    int Close();

    // The area that holds the address, or nullptr.
    const AREA_INFO* FindArea(uint32_t nPage, int nOffset) const;
    // The first area with this id, or nullptr.
    const AREA_INFO* FindAreaById(uint32_t id) const;
    // Stores the override triples (0xFF = none) and applies them when areas exist.
    void SetIndexStyle(const uint8_t first[3], const uint8_t second[3]);
    void ApplyIndexStyle();

    // Counts the openings of this reader, and when the last one was (a
    // steady-clock tick): what tells a cache that a book is the one it
    // saw, without looking at the file.
    uint64_t GetOpenCount() const { return m_nOpened; }
    int64_t GetOpenTime() const { return m_nOpenedAt; }
    int GetType() const { return m_state.nType; }
    int IsOpened() const { return m_state.bOpened; }
    const std::filesystem::path& GetPath() const { return m_szPath; }
    uint32_t GetIndexPage() const { return m_nIndexPage; }
    int GetMode() const { return m_nMode; }
    int IsEBG() const { return m_state.bEBG; }
    void SetEBG(int bEBG) { m_state.bEBG = bEBG ? 1 : 0; }
    int IsSebxa() const { return m_state.bSebxa; }

    // The text file and its index table (types 0 and 1).
    const CBookFile& GetBookFile() const { return *m_pBookFile; }
    CBookFile& GetBookFile() { return *m_pBookFile; }

    // The parts of the reader, handed out to the callers that use them: the
    // block cursor over the open file, its areas, the text decoder, the
    // index searches with their hits, and the formats that are not books.
    CBlockCursor& Cursor() { return m_cursor; }
    const CBlockCursor& Cursor() const { return m_cursor; }
    CAreaList& Areas() { return m_areas; }
    const CAreaList& Areas() const { return m_areas; }
    CEBDecoder& Decoder() { return m_decoder; }
    const CEBDecoder& Decoder() const { return m_decoder; }
    CEBIndexSearch& Index() { return m_index; }
    const CEBIndexSearch& Index() const { return m_index; }
    COtherFormats& Formats() { return m_formats; }
    const COtherFormats& Formats() const { return m_formats; }

    // ---- Media parts, handed out; each reads through this reader's cursor ----
    // Gaiji glyphs of the fonts above (GetGlyph takes GetFont(0), GetFont(1)
    // and whether this is a font file's reader); the cache is cleared when
    // a file is opened.
    CEBGlyphs& Glyphs() { return m_glyphs; }
    // Pictures and colour samples.
    CEBMedia& Media() { return m_media; }
    // Sounds and the sound map.
    CEBSound& Sound() { return m_sound; }

private:
    int OpenTextFile(const std::filesystem::path& path, int bEpwing, uint32_t nIndexPage, int nBlockMode);
    int OpenDataFile(const std::filesystem::path& path, int nMode);
    void LoadAreas();
    void ReadFontHeader(uint32_t nPage, FONT_INFO& font);
    void ReadEBFonts();

    std::filesystem::path m_szPath;
    BOOK_STATE m_state;   // type, opened, EBG, S-EBXA, fonts
    uint32_t m_nIndexPage = 1;
    uint64_t m_nOpened = 0;
    int64_t m_nOpenedAt = 0;
    int m_nMode = 0;
    std::unique_ptr<CBookFile> m_pBookFile;
    std::unique_ptr<CZio> m_pZio;
    CAreaList m_areas;
    CBlockCursor m_cursor;
    CBookView m_view{m_cursor, m_areas, *m_pBookFile, m_state};   // what the parts borrow
    CEBDecoder m_decoder{&m_view};             // text decoding
    CEBIndexSearch m_index{&m_view, &m_decoder}; // searches and their hits
    COtherFormats m_formats;      // the reader of a dictionary of another format
    CEBGlyphs m_glyphs;           // gaiji glyphs of the book's fonts
    CEBMedia m_media{&m_cursor};  // pictures and colour samples
    CEBSound m_sound{&m_cursor};  // sounds
};
