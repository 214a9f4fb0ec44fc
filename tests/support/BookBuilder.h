// BookBuilder.h -- writes small EB-family and EPWING books for tests and
// benchmarks: the catalog, each subbook's text file with its index table
// and areas, gaiji font files, graphics and sound files, laid out as real
// books are, so that readers are tested on real file layouts.
//
// A book is described with three builders:
//   CTextBytes       a stream of text bytes (JIS X 0208 pairs, escape
//                    sequences, packed-decimal addresses, raw bytes);
//   CTextFileBuilder one text file (EB START, EPWING HONMON): the index
//                    table at its index page and the areas after it, each
//                    starting on a fresh page; raw bytes may be put anywhere;
//   CBookBuilder     the catalog and its subbooks, written below a root.
// Example:
//   CBookBuilder book(CBookBuilder::kEPWING);
//   CSubbookBuilder& sb = book.AddSubbook("TEST", "TEST");
//   uint32_t nText = sb.Text().AddArea(0x00, CTextBytes().Esc(0x02).Ascii("ABC").Esc(0x03).Data());
//   book.Write(dir);
// Nothing is checked: damaged books are built on purpose by overriding
// counts and putting bytes over what the builders wrote.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qxtest {

// Page size of every book file.
constexpr uint32_t kBookPageSize = 2048;

// A growing stream of book text bytes.
class CTextBytes
{
public:
    CTextBytes();
    virtual ~CTextBytes();

    CTextBytes& Byte(uint8_t b);
    CTextBytes& Bytes(std::initializer_list<uint8_t> bytes);
    CTextBytes& Bytes(const std::vector<uint8_t>& bytes);
    CTextBytes& Word(uint16_t w);     // big-endian
    CTextBytes& Long(uint32_t n);     // big-endian
    // One JIS X 0208 character (high byte first).
    CTextBytes& Jis(uint16_t code);
    // ASCII text as full-width JIS X 0208 characters: letters, digits, space
    // and common signs; any other character becomes 0x2126 (middle dot).
    CTextBytes& Ascii(std::string_view text);
    // An escape sequence: 0x1F, the code, then its argument bytes.
    CTextBytes& Esc(uint8_t code);
    CTextBytes& Esc(uint8_t code, std::initializer_list<uint8_t> args);
    // value as nBytes of packed decimal, high digit first.
    CTextBytes& Bcd(uint64_t value, int nBytes);
    // A text address: page as 4 bytes and offset as 2 bytes of packed decimal.
    CTextBytes& Address(uint32_t page, uint16_t offset);
    // Zero bytes up to the next multiple of 2048 (nothing when already there).
    CTextBytes& PadToPage();

    size_t Size() const { return m_data.size(); }
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};

// One entry of an index table as written.
struct BOOK_INDEX_ROW
{
    uint8_t id = 0;
    uint32_t firstPage = 0;
    uint32_t pageCount = 0;
    uint8_t validity = 0;
    std::array<uint8_t, 3> style = {0, 0, 0};
};

// Page and offset of a byte position of an area whose data starts at firstPage.
struct BOOK_ADDR
{
    uint32_t page = 0;
    uint16_t offset = 0;
};
BOOK_ADDR AddressOf(uint32_t firstPage, size_t nPos);

// A gaiji font as a font file or an EB font area: the header page
// (8 unused bytes, width, height, first code, count) and the glyph pages,
// two halves of 1024 bytes per page. Each glyph is width x height / 8 bytes
// (a width of 12 counting as 16); glyphs run on a grid of 94 codes per row
// from firstCode. Missing glyph bytes are zero.
std::vector<uint8_t> MakeFontData(uint8_t width, uint8_t height, uint16_t firstCode,
                                  uint16_t count, const std::vector<std::vector<uint8_t>>& glyphs);

// Font sizes of EPWING font files, in the slot order of the catalog:
// narrow 16, wide 16, narrow 24, wide 24, narrow 30, wide 30, narrow 48,
// wide 48 dots (width, height).
constexpr std::array<std::array<uint8_t, 2>, 8> kFontSizes = {{
    {8, 16}, {16, 16}, {12, 24}, {24, 24}, {16, 30}, {32, 30}, {24, 48}, {48, 48}}};
// A dot of the test glyph number nGlyph: a pattern that differs from glyph
// to glyph and from row to row, so that a glyph read from the wrong place
// or with rows swapped does not compare equal.
bool TestGlyphDot(uint32_t nGlyph, int x, int y);
// The bytes of that glyph for a font of this size: height rows of
// (width rounded up to 8) / 8 bytes, most significant bit first.
std::vector<uint8_t> MakeTestGlyph(uint8_t width, uint8_t height, uint32_t nGlyph);
// count test glyphs 0..count-1 as a font (MakeFontData).
std::vector<uint8_t> MakeTestFont(uint8_t width, uint8_t height, uint16_t firstCode, uint16_t count);

// content as an EBZip file of level 0: every page one slice, compressed
// with zlib, or stored unchanged when that does not make it smaller.
std::vector<uint8_t> MakeEbz(const std::vector<uint8_t>& content);

// One text file of a subbook.
class CTextFileBuilder
{
public:
    explicit CTextFileBuilder(uint32_t nIndexPage = 1);
    virtual ~CTextFileBuilder();

    // Moves the index table (areas added later start after it).
    CTextFileBuilder& IndexPage(uint32_t nPage);
    // Header byte 2 (book type) and byte 4 (treatment of the index
    // creation information: 0 per entry, 1 meaningless, 2 all valid).
    CTextFileBuilder& BookType(uint8_t b);
    CTextFileBuilder& Treatment(uint8_t b);
    // Any byte of the 16-byte header (bytes 0-1 are the count unless
    // EntryCount overrides it).
    CTextFileBuilder& HeaderByte(int nOffset, uint8_t b);
    // The 16 bytes after the last entry.
    CTextFileBuilder& DisplayInfo(const std::array<uint8_t, 16>& info);
    // Writes this count word instead of the number of entries.
    CTextFileBuilder& EntryCount(uint16_t nCount);
    // Pages kept for the index table before the first area (1 by default,
    // room for 126 entries); areas added before a call keep their pages.
    CTextFileBuilder& ReserveTablePages(uint32_t nPages);

    // Appends an area: its data starts on the first free page, the entry
    // gets that page and the number of pages the data covers (at least 1).
    // Returns the first page.
    uint32_t AddArea(uint8_t id, const std::vector<uint8_t>& data, uint8_t validity = 0,
                     std::array<uint8_t, 3> style = {0, 0, 0});
    // An EB font area (id 0xF1 wide, 0xF2 narrow) holding MakeFontData.
    uint32_t AddFontArea(uint8_t id, uint8_t width, uint8_t height, uint16_t firstCode,
                         uint16_t count, const std::vector<std::vector<uint8_t>>& glyphs);
    // An index entry as given; no data is placed.
    CTextFileBuilder& AddEntry(const BOOK_INDEX_ROW& row);
    // Bytes at a page and offset, growing the file; later puts win.
    CTextFileBuilder& Put(uint32_t nPage, uint32_t nOffset, const std::vector<uint8_t>& bytes);
    // The page the next AddArea will use.
    uint32_t NextFreePage() const;

    uint32_t GetIndexPage() const { return m_nIndexPage; }
    const std::vector<BOOK_INDEX_ROW>& Entries() const { return m_entries; }
    // The whole file.
    std::vector<uint8_t> Build() const;

private:
    struct PUT
    {
        uint32_t page;
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };
    uint32_t TablePages() const;

    uint32_t m_nIndexPage;
    std::array<uint8_t, 16> m_header = {};
    std::array<uint8_t, 16> m_display = {};
    int m_nCountOverride = -1;
    std::vector<BOOK_INDEX_ROW> m_entries;
    std::vector<PUT> m_puts;
    uint32_t m_nTablePages = 1;
    uint32_t m_nNextPage = 0;   // 0: right after the index table
};

// One subbook: its catalog record, its text file and its other files.
class CSubbookBuilder
{
public:
    CSubbookBuilder(bool bEpwing, std::string dirName, std::string title);
    virtual ~CSubbookBuilder();

    // Catalog record fields. The title is ASCII written as full-width JIS;
    // TitleJis gives the JIS bytes as they are.
    CSubbookBuilder& BookType(uint8_t b);
    CSubbookBuilder& CharCode(uint8_t b);
    CSubbookBuilder& TitleJis(const std::vector<uint8_t>& jis);
    // EPWING record byte 95, and the index page of the text file.
    CSubbookBuilder& IndexPage(uint8_t nPage);
    // EPWING: the record byte 95 alone (the text file keeps its index page).
    CSubbookBuilder& RecordIndexByte(uint8_t b);
    // EPWING font name of a slot (kFontNarrow16.. order: narrow 16, wide 16,
    // narrow 24, wide 24, narrow 30, wide 30, narrow 48, wide 48) and the file
    // written as GAIJI/<name>.
    CSubbookBuilder& Font(int nSlot, const std::string& name, const std::vector<uint8_t>& file);
    // EPWING extension record (written when the char code is above 1).
    CSubbookBuilder& Extension(const std::string& name1, const std::string& name2,
                               const std::string& name3, uint8_t extKind, uint8_t dataKind,
                               uint8_t textKind);
    // Name of the text file (EPWING "DATA/HONMON" by default, EB "START").
    CSubbookBuilder& TextFileName(const std::string& relative);
    // Any other file of the subbook folder ("DATA/HONMONG", "SOUND", ...).
    CSubbookBuilder& File(const std::string& relative, const std::vector<uint8_t>& bytes);
    // Leaves the text file out.
    CSubbookBuilder& NoTextFile();
    // Writes the text file only in EBZip form, with ".ebz" appended.
    CSubbookBuilder& TextAsEbz();

    CTextFileBuilder& Text() { return m_text; }
    const std::string& DirName() const { return m_dirName; }

private:
    friend class CBookBuilder;
    struct FILE_ENTRY
    {
        std::string relative;
        std::vector<uint8_t> bytes;
    };

    std::string m_dirName;
    std::vector<uint8_t> m_titleJis;
    uint8_t m_bookType = 0;
    uint8_t m_charCode = 0;
    uint8_t m_indexByte = 1;
    std::array<std::string, 8> m_fontNames;
    bool m_bExtension = false;
    std::string m_extName1, m_extName2, m_extName3;
    uint8_t m_extKind = 0, m_dataKind = 0, m_textKind = 0;
    std::string m_textFile;
    bool m_bTextFile = true;
    bool m_bTextEbz = false;
    std::vector<FILE_ENTRY> m_files;
    CTextFileBuilder m_text;
};

class CBookBuilder
{
public:
    enum Layout { kEB, kEPWING };
    // How file and folder names are written on disk: as given (upper case),
    // in lower case, or with the CD-ROM suffixes ";1" or "." on file names.
    enum NameStyle { kNamesAsGiven, kNamesLower, kNamesVersion, kNamesDot };

    explicit CBookBuilder(Layout layout);
    virtual ~CBookBuilder();
    CBookBuilder(CBookBuilder&&) = default;
    CBookBuilder& operator=(CBookBuilder&&) = default;

    // A subbook whose folder is dirName (at most 8 bytes) and whose title
    // is ASCII. The reference stays valid while the builder lives.
    CSubbookBuilder& AddSubbook(const std::string& dirName, const std::string& title);
    // Writes this count word instead of the number of subbooks.
    CBookBuilder& SubbookCount(uint16_t nCount);
    // Catalog header word at offset 2 (EPWING version; 1 by default for EPWING).
    CBookBuilder& CatalogVersion(uint16_t w);
    // EB: a LANGUAGE file whose first page holds these bytes.
    CBookBuilder& Language(const std::vector<uint8_t>& bytes);
    CBookBuilder& Names(NameStyle style);
    // Leaves the catalog out.
    CBookBuilder& NoCatalog();

    Layout GetLayout() const { return m_layout; }
    // Name of the catalog file ("CATALOG" or "CATALOGS").
    const char* CatalogName() const;
    std::vector<uint8_t> CatalogBytes() const;
    // Writes the catalog and every subbook below root; false on a write error.
    bool Write(const std::filesystem::path& root) const;
    // The path a relative name ("test/DATA/HONMON") is written to, after the
    // name style.
    std::filesystem::path OnDisk(const std::filesystem::path& root, const std::string& relative) const;

private:
    Layout m_layout;
    NameStyle m_names = kNamesAsGiven;
    int m_nCountOverride = -1;
    uint16_t m_nVersion;
    bool m_bCatalog = true;
    bool m_bLanguage = false;
    std::vector<uint8_t> m_language;
    std::vector<std::unique_ptr<CSubbookBuilder>> m_subbooks;
};

}  // namespace qxtest
