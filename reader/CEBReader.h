// CEBReader.h -- one open file of a dictionary: a book's main text file, a
// gaiji font file or a plain data file (graphics, sound), with its areas,
// its gaiji font records and the block cursor through which the rest of the
// book reader reads book data.
// Owns its CBookFile and CZio; the cursor borrows whichever of them is in use.
// The reader is used by one thread at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "reader/CAreaList.h"
#include "reader/CBlockCursor.h"
#include "reader/CBookFile.h"
#include "reader/CCatalog.h"
#include "reader/CEBDecoder.h"
#include "reader/CEBGlyphs.h"
#include "reader/CEBIndexSearch.h"
#include "reader/CEBMedia.h"
#include "reader/CEBSound.h"
#include "common/SharedTypes.h"

class CZio;

// A gaiji font of an open book.
struct FONT_INFO
{
    uint8_t width = 0;
    uint8_t height = 0;
    uint16_t count = 0;       // number of characters
    uint32_t page = 0;        // page of the font data (1 for a font file)
    uint16_t firstCode = 0;
    uint16_t lastCode = 0;
};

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
    int OpenBook(const std::u16string& path, uint32_t nIndexPage, int nMode);
    // Opens a gaiji font file (type 2) and reads its narrow FONT_INFO. 1/0.
    int OpenFontFile(const std::u16string& path);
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

    // Block cursor.
    int SetPage(int64_t nPage) { return m_cursor.SetPage(nPage); }
    int SetOffset(int nOffset) { return m_cursor.SetOffset(nOffset); }
    uint32_t GetPage() const { return m_cursor.GetPage(); }
    int GetOffset() const { return m_cursor.GetOffset(); }
    uint8_t ReadByte() { return m_cursor.ReadByte(); }
    uint16_t ReadWord() { return m_cursor.ReadWord(); }
    uint32_t ReadLong() { return m_cursor.ReadLong(); }
    int64_t ReadBcd(int n) { return m_cursor.ReadBcd(n); }
    int ReadBytes(void* pBuffer, int n) { return m_cursor.ReadBytes(pBuffer, n); }
    CBlockCursor& Cursor() { return m_cursor; }

    int GetType() const { return m_nType; }
    int IsOpened() const { return m_bOpened; }
    const std::u16string& GetPath() const { return m_szPath; }
    uint32_t GetIndexPage() const { return m_nIndexPage; }
    int GetMode() const { return m_nMode; }
    int IsEBG() const { return m_bEBG; }
    void SetEBG(int bEBG) { m_bEBG = bEBG ? 1 : 0; }
    int IsSebxa() const { return m_bSebxa; }

    int GetAreaCount() const { return m_areas.GetCount(); }
    const AREA_INFO* GetArea(int n) const { return m_areas.GetArea(n); }
    // Largest last page over all areas.
    uint32_t GetLastPage() const { return m_areas.GetLastPage(); }
    CAreaList& Areas() { return m_areas; }
    const CAreaList& Areas() const { return m_areas; }
    // The text file and its index table (types 0 and 1).
    const CBookFile& GetBookFile() const { return *m_pBookFile; }

    // ---- Text decoding ----
    // (forwarding to the text decoder; kept together in this block)
    // Tagged text from the cursor position; see CEBDecoder::ReadText.
    size_t ReadText(char* pBuffer, size_t nCapacity, size_t* pnLength, int bStopAtEntryEnd,
                    uint32_t nPageLimit)
    {
        return m_decoder.ReadText(pBuffer, nCapacity, pnLength, bStopAtEntryEnd, nPageLimit);
    }
    // The heading at the cursor position; see CEBDecoder::ReadHeading.
    size_t ReadHeading(char* pBuffer, size_t nCapacity, size_t* pnLength)
    {
        return m_decoder.ReadHeading(pBuffer, nCapacity, pnLength);
    }
    ADDRPTR NextTextAddress() const { return m_decoder.NextTextAddress(); }
    ADDRPTR PrevTextAddress() { return m_decoder.PrevTextAddress(); }
    // Profile settings of the decoder: end-of-entry code and count, escape
    // code rules (walked up to the first code 0), half-width option.
    void SetStopCode(uint16_t w0, uint16_t w1) { m_decoder.SetStopCode(w0, w1); }
    void SetStopCount(int nCount) { m_decoder.SetStopCount(nCount); }
    void SetCodeRules(const CODE_RULE* pRules) { m_decoder.SetCodeRules(pRules); }
    void SetHalfWidth(int nHankaku) { m_decoder.SetHalfWidth(nHankaku); }
    // Where the last decoding started and where it stopped.
    ADDRPTR GetTextStart() const { return m_decoder.GetTextStart(); }
    ADDRPTR GetTextEnd() const { return m_decoder.GetTextEnd(); }
    CEBDecoder& Decoder() { return m_decoder; }

    // ---- Searches ----
    // (forwarding to the index search; kept together in this block)
    // Hit counts; cond is the condition number, mode 0 new hits, 1 AND, 2 NOT.
    int WordSearch(const char* szQuery, int bExact, int cond, int mode)
    {
        return m_index.WordSearch(szQuery, bExact, cond, mode);
    }
    int EndwordSearch(const char* szQuery, int cond, int mode) { return m_index.EndwordSearch(szQuery, cond, mode); }
    // Index entries the last word or end-word search matched.
    int GetLastMatched() const { return m_index.GetLastMatched(); }
    int KeywordSearch(const char* szQuery, int* pCond, int mode) { return m_index.KeywordSearch(szQuery, pCond, mode); }
    int CrossSearch(const char* szQuery, int* pCond, int mode) { return m_index.CrossSearch(szQuery, pCond, mode); }
    int ScanText(const char* szQuery, EB_PROGRESS pfnProgress, void* pContext, int cond, int mode)
    {
        return m_index.ScanText(szQuery, pfnProgress, pContext, cond, mode);
    }
    int SearchFullText(const char* szQuery, int cond) { return m_index.SearchFullText(szQuery, cond); }
    int SearchArea(const AREA_INFO& area, const char* szQuery, int cond) { return m_index.SearchArea(area, szQuery, cond); }
    int ParseMenu(uint32_t nPage, int nOffset) { return m_index.ParseMenu(nPage, nOffset); }
    int SelectComplexGroup(int nGroup) { return m_index.SelectComplexGroup(nGroup); }
    const char* GetSearchName(int n) const { return m_index.GetSearchName(n); }
    // Copies the hits of the last search whose mark is nLastCond into the list.
    int DeliverHits(CItemList* pList, int nStart, int nLastCond)
    {
        return m_index.Hits().DeliverHits(pList, nStart, nLastCond);
    }
    void ClearHits() { m_index.ClearHits(); }
    void Stop() { m_index.Stop(); }
    int IsTruncated() const { return m_index.IsTruncated(); }
    int HaveWordSearch() const { return m_index.HaveWordSearch(); }
    int HaveEndwordSearch() const { return m_index.HaveEndwordSearch(); }
    int HaveKeywordSearch() const { return m_index.HaveKeywordSearch(); }
    int HaveCrossSearch() const { return m_index.HaveCrossSearch(); }
    int HaveMenu() const { return m_index.HaveMenu(); }
    int HaveComplexSearch() const { return m_index.HaveComplexSearch(); }
    int HaveGraphicMenu() const { return m_index.HaveGraphicMenu(); }
    int HaveFullText() const { return m_index.HaveFullText(); }
    void SetMaxHits(int n) { m_index.SetMaxHits(n); }
    void SetIncremental(int b) { m_index.SetIncremental(b); }
    void SetInflect(int b) { m_index.SetInflect(b); }
    void SetWordMode(int b) { m_index.SetWordMode(b); }
    void SetLooseMatch(int n) { m_index.SetLooseMatch(n); }
    CEBIndexSearch& IndexSearch() { return m_index; }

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
    int OpenTextFile(const std::u16string& path, int bEpwing, uint32_t nIndexPage, int nBlockMode);
    int OpenDataFile(const std::u16string& path, int nMode);
    void LoadAreas();
    void ReadFontHeader(uint32_t nPage, FONT_INFO& font);
    void ReadEBFonts();

    std::u16string m_szPath;
    int m_nType = kDictTypeData;
    int m_bOpened = 0;
    uint32_t m_nIndexPage = 1;
    int m_nMode = 0;
    std::unique_ptr<CBookFile> m_pBookFile;
    std::unique_ptr<CZio> m_pZio;
    CAreaList m_areas;
    FONT_INFO m_narrowFont;
    FONT_INFO m_wideFont;
    int m_bEBG = 0;
    int m_bSebxa = 0;
    CBlockCursor m_cursor;
    CEBDecoder m_decoder{this};   // text decoding; borrows this reader
    CEBIndexSearch m_index{this}; // searches and their hits; borrows this reader
    CEBGlyphs m_glyphs;
    CEBMedia m_media{&m_cursor};
    CEBSound m_sound{&m_cursor};
};
