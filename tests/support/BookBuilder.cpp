// BookBuilder.cpp -- writes the books described by the builders of
// BookBuilder.h, using the record layouts of reader/BookLayout.h.
#include "support/BookBuilder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include <zlib.h>

#include "reader/BookLayout.h"
#include "storage/EbzipLayout.h"

namespace qxtest {

using namespace BookLayout;

// Turns descriptions of books into byte images and then into files. CTextBytes and the font and
// EBZip makers produce plain byte vectors, which CTextFileBuilder collects as index entries and
// queued puts. The builders only record what they are told; Build and CatalogBytes lay out the
// images, and Write calls both and stores the results below a root. An area gets its page when it
// is added, so the index page and the reserved table pages have to be set before the first area.
// Numbers in the images are big-endian, and pages of a text file count from 1.
static void PutWord(std::vector<uint8_t>& v, size_t nPos, uint16_t w)
{
    v[nPos] = uint8_t(w >> 8);
    v[nPos + 1] = uint8_t(w);
}

static void PutLong(std::vector<uint8_t>& v, size_t nPos, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        v[nPos + i] = uint8_t(n >> (24 - 8 * i));
}

// Copies text into [nPos, nPos + nSize), padded with cPad.
static void PutText(std::vector<uint8_t>& v, size_t nPos, size_t nSize, std::string_view text, uint8_t cPad)
{
    // Text longer than nSize is cut, and a field filled to the end has no terminator.
    for (size_t i = 0; i < nSize; ++i)
        v[nPos + i] = i < text.size() ? uint8_t(text[i]) : cPad;
}

// Digits and both cases of letters are contiguous runs in JIS X 0208, so an offset from the first
// one is enough: 'C' gives 0x2341 + 2 = 0x2343. The signs are scattered and need the table.
static uint16_t AsciiToJis(char c)
{
    if (c >= '0' && c <= '9')
        return uint16_t(0x2330 + (c - '0'));
    if (c >= 'A' && c <= 'Z')
        return uint16_t(0x2341 + (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return uint16_t(0x2361 + (c - 'a'));
    static const struct { char c; uint16_t jis; } kSigns[] = {
        {' ', 0x2121}, {',', 0x2124}, {'.', 0x2125}, {':', 0x2127}, {';', 0x2128},
        {'?', 0x2129}, {'!', 0x212A}, {'/', 0x213F}, {'-', 0x215D}, {'(', 0x214A},
        {')', 0x214B}, {'[', 0x214E}, {']', 0x214F}, {'+', 0x215C}, {'=', 0x2161},
        {'&', 0x2175}, {'*', 0x2176}, {'\'', 0x2147}, {'"', 0x2149}, {'#', 0x2174},
    };
    for (const auto& s : kSigns)
        if (s.c == c)
            return s.jis;
    return 0x2126;
}

static std::vector<uint8_t> AsciiToJisBytes(std::string_view text)
{
    std::vector<uint8_t> out;
    // Works byte by byte, so the result is twice as long as the text, and a UTF-8 character of
    // three bytes becomes three middle dots.
    for (char c : text) {
        uint16_t j = AsciiToJis(c);
        out.push_back(uint8_t(j >> 8));
        out.push_back(uint8_t(j));
    }
    return out;
}

// ---- CTextBytes ----

CTextBytes::CTextBytes() = default;
CTextBytes::~CTextBytes() = default;

CTextBytes& CTextBytes::Byte(uint8_t b)
{
    m_data.push_back(b);
    return *this;
}

CTextBytes& CTextBytes::Bytes(std::initializer_list<uint8_t> bytes)
{
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    return *this;
}

CTextBytes& CTextBytes::Bytes(const std::vector<uint8_t>& bytes)
{
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    return *this;
}

CTextBytes& CTextBytes::Word(uint16_t w)
{
    return Bytes({uint8_t(w >> 8), uint8_t(w)});
}

CTextBytes& CTextBytes::Long(uint32_t n)
{
    return Bytes({uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
}

CTextBytes& CTextBytes::Jis(uint16_t code)
{
    return Word(code);
}

CTextBytes& CTextBytes::Ascii(std::string_view text)
{
    return Bytes(AsciiToJisBytes(text));
}

CTextBytes& CTextBytes::Esc(uint8_t code)
{
    return Bytes({0x1F, code});
}

CTextBytes& CTextBytes::Esc(uint8_t code, std::initializer_list<uint8_t> args)
{
    Esc(code);
    return Bytes(args);
}

// Fills the bytes from the last to the first, taking two decimal digits per byte: 1234 in 4 bytes
// gives 00 00 12 34. Digits that do not fit are dropped from the high end, and a count of zero or
// less appends nothing.
CTextBytes& CTextBytes::Bcd(uint64_t value, int nBytes)
{
    std::vector<uint8_t> out(size_t(std::max(nBytes, 0)));
    for (int i = nBytes - 1; i >= 0; --i) {
        uint8_t low = uint8_t(value % 10);
        value /= 10;
        uint8_t high = uint8_t(value % 10);
        value /= 10;
        out[size_t(i)] = uint8_t(high << 4 | low);
    }
    return Bytes(out);
}

// Four bytes hold pages up to 99999999 and two bytes hold any offset within a page. Page 12,
// offset 345 becomes 00 00 00 12 03 45.
CTextBytes& CTextBytes::Address(uint32_t page, uint16_t offset)
{
    Bcd(page, 4);
    return Bcd(offset, 2);
}

CTextBytes& CTextBytes::PadToPage()
{
    while (m_data.size() % kBookPageSize != 0)
        m_data.push_back(0);
    return *this;
}

// Position 5000 of an area starting at page 3 is page 5, offset 904, as 5000 = 2 * 2048 + 904.
// Pass the page that AddArea returned to get an address for CTextBytes::Address.
BOOK_ADDR AddressOf(uint32_t firstPage, size_t nPos)
{
    BOOK_ADDR a;
    a.page = uint32_t(firstPage + nPos / kBookPageSize);
    a.offset = uint16_t(nPos % kBookPageSize);
    return a;
}

std::vector<uint8_t> MakeFontData(uint8_t width, uint8_t height, uint16_t firstCode,
                                  uint16_t count, const std::vector<std::vector<uint8_t>>& glyphs)
{
    std::vector<uint8_t> out(kBookPageSize, 0);
    out[kFontWidth] = width;
    out[kFontHeight] = height;
    PutWord(out, kFontFirstCode, firstCode);
    PutWord(out, kFontCount, count);
    // A 12-dot row takes two whole bytes, so a 12 x 24 glyph is 16 * 24 / 8 = 48 bytes.
    size_t nGlyphSize = size_t(width == 12 ? 16 : width) * height / 8;
    // A font without any glyph size has only its header page; going on would divide by zero below.
    if (nGlyphSize == 0)
        return out;
    // Glyphs do not cross a half page. With 48-byte glyphs 21 fit into 1024 bytes and the last 16
    // bytes of each half stay zero.
    size_t nPerHalf = kFontHalfPage / nGlyphSize;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        size_t nHalf = i / nPerHalf;
        // The 1 skips the header page. Glyph 50 of a 12 x 24 font is in half 50 / 21 = 2, the
        // first half of page 2 counted from 0, at place 50 % 21 = 8: 4096 + 8 * 48 = 4480.
        size_t nPos = kBookPageSize * (1 + nHalf / 2) + (nHalf % 2) * kFontHalfPage +
                      (i % nPerHalf) * nGlyphSize;
        // The file grows in whole pages and only as far as the glyphs given; count goes into the
        // header alone and reserves no room.
        if (out.size() < nPos + nGlyphSize)
            out.resize((nPos + nGlyphSize + kBookPageSize - 1) / kBookPageSize * kBookPageSize, 0);
        // A glyph that is too long is cut so that it cannot run into the next one; a short one
        // keeps zeros at its end.
        std::copy_n(glyphs[i].begin(), std::min(glyphs[i].size(), nGlyphSize), out.begin() + long(nPos));
    }
    return out;
}

// The first term sets every fifth column, shifted by row and glyph; the second adds one dot among
// the first seven columns. At (0, 0) glyph 0 has a dot and glyph 1 has none. The unsigned casts
// keep the remainders from going negative.
bool TestGlyphDot(uint32_t nGlyph, int x, int y)
{
    return ((uint32_t(x) * 7 + uint32_t(y) * 3 + nGlyph) % 5) == 0 || uint32_t(x) == (nGlyph + uint32_t(y)) % 7;
}

std::vector<uint8_t> MakeTestGlyph(uint8_t width, uint8_t height, uint32_t nGlyph)
{
    // For the widths in kFontSizes this agrees with the glyph size in MakeFontData, including
    // width 12, which takes 2 bytes a row. Change one only together with the other.
    const size_t nRow = (size_t(width) + 7) / 8;
    std::vector<uint8_t> g(nRow * height, 0);
    // The leftmost dot is the high bit: x = 10 sets 0x80 >> 2 = 0x20 in the second byte of the
    // row. Padding bits at the end of a row stay zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (TestGlyphDot(nGlyph, x, y))
                g[size_t(y) * nRow + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    return g;
}

std::vector<uint8_t> MakeTestFont(uint8_t width, uint8_t height, uint16_t firstCode, uint16_t count)
{
    std::vector<std::vector<uint8_t>> glyphs;
    for (uint32_t i = 0; i < count; ++i)
        glyphs.push_back(MakeTestGlyph(width, height, i));
    return MakeFontData(width, height, firstCode, count, glyphs);
}

std::vector<uint8_t> MakeEbz(const std::vector<uint8_t>& content)
{
    const uint64_t nSize = content.size();
    // Rounds up, so 5000 bytes make 3 slices. Empty content makes none and leaves a single index
    // entry.
    const size_t nSlices = size_t((nSize + kBookPageSize - 1) / kBookPageSize);
    const int nWidth = ebzip::IndexWidth(nSize);
    // The header and the full index are allocated first, so that out.size() is the file offset of
    // the next slice in the loop below. The extra entry is for the end of the last slice.
    std::vector<uint8_t> out(ebzip::kHeaderSize + (nSlices + 1) * size_t(nWidth), 0);
    std::copy_n(ebzip::kMagic, ebzip::kMagicSize, out.begin());
    out[ebzip::kModeLevelOffset] = ebzip::ModeLevelByte(nSize, 0);
    for (size_t i = 0; i < ebzip::kOrgSizeBytes; ++i)
        out[ebzip::kOrgSizeOffset + i] = uint8_t(nSize >> (8 * (ebzip::kOrgSizeBytes - 1 - i)));
    // The checksum covers the content as given, without the zeros that pad the last slice.
    // Adler-32 starts from 1.
    uLong nAdler = adler32(1, content.data(), uInt(content.size()));
    PutLong(out, ebzip::kCrcOffset, uint32_t(nAdler));
    auto putIndex = [&](size_t nEntry, uint64_t nOffset) {
        size_t p = ebzip::kHeaderSize + nEntry * size_t(nWidth);
        for (int k = 0; k < nWidth; ++k)
            out[p + size_t(k)] = uint8_t(nOffset >> (8 * (nWidth - 1 - k)));
    };
    for (size_t s = 0; s < nSlices; ++s) {
        // Each slice is a full page before compression. Of 5000 bytes the last slice holds 904,
        // followed by 1144 zeros.
        std::vector<uint8_t> slice(kBookPageSize, 0);
        size_t nFrom = s * kBookPageSize;
        std::copy(content.begin() + long(nFrom),
                  content.begin() + long(std::min<size_t>(nFrom + kBookPageSize, content.size())), slice.begin());
        // compress2 reads nPacked as the room in the buffer and replaces it with the packed size;
        // compressBound makes the room enough for any page.
        uLongf nPacked = compressBound(kBookPageSize);
        std::vector<uint8_t> packed(nPacked);
        putIndex(s, out.size());
        // Packed data has to be strictly smaller than a page. An index span of exactly 2048 bytes
        // therefore means a stored slice, and a shorter span a compressed one.
        if (compress2(packed.data(), &nPacked, slice.data(), kBookPageSize, 9) == Z_OK &&
            nPacked < kBookPageSize)
            out.insert(out.end(), packed.begin(), packed.begin() + long(nPacked));
        else
            out.insert(out.end(), slice.begin(), slice.end());
    }
    // Closes the index, so that the length of each slice, the last one too, is the difference of
    // two neighbouring entries.
    putIndex(nSlices, out.size());
    return out;
}

// ---- CTextFileBuilder ----

CTextFileBuilder::CTextFileBuilder(uint32_t nIndexPage) : m_nIndexPage(std::max<uint32_t>(nIndexPage, 1)) {}
CTextFileBuilder::~CTextFileBuilder() = default;

// Page 0 becomes 1, because Build subtracts 1 to get the file position. Areas already added keep
// their pages.
CTextFileBuilder& CTextFileBuilder::IndexPage(uint32_t nPage)
{
    m_nIndexPage = std::max<uint32_t>(nPage, 1);
    return *this;
}

CTextFileBuilder& CTextFileBuilder::BookType(uint8_t b)
{
    return HeaderByte(kIndexBookType, b);
}

CTextFileBuilder& CTextFileBuilder::Treatment(uint8_t b)
{
    return HeaderByte(kIndexTreatment, b);
}

CTextFileBuilder& CTextFileBuilder::HeaderByte(int nOffset, uint8_t b)
{
    // An offset outside the header is ignored and the call chain goes on.
    if (nOffset >= 0 && nOffset < int(m_header.size()))
        m_header[size_t(nOffset)] = b;
    return *this;
}

CTextFileBuilder& CTextFileBuilder::DisplayInfo(const std::array<uint8_t, 16>& info)
{
    m_display = info;
    return *this;
}

CTextFileBuilder& CTextFileBuilder::EntryCount(uint16_t nCount)
{
    m_nCountOverride = nCount;
    return *this;
}

// AddArea relies on this number and not on the entries really present, so it has to cover the
// final table. A 127th entry needs 16 + 16 * 128 = 2064 bytes, more than one page.
CTextFileBuilder& CTextFileBuilder::ReserveTablePages(uint32_t nPages)
{
    m_nTablePages = std::max<uint32_t>(nPages, 1);
    return *this;
}

uint32_t CTextFileBuilder::TablePages() const
{
    // The added 1 is the room for the display information, which takes as much space as an entry.
    size_t nBytes = kIndexHeaderSize + kIndexEntrySize * (m_entries.size() + 1);
    return uint32_t((nBytes + kBookPageSize - 1) / kBookPageSize);
}

// Before the first area m_nNextPage is 0 and the end of the table decides: index page 3 with one
// table page gives 4. Later the higher of the two wins, so a table moved behind the areas pushes
// new areas after it.
uint32_t CTextFileBuilder::NextFreePage() const
{
    return std::max(m_nNextPage, m_nIndexPage + m_nTablePages);
}

uint32_t CTextFileBuilder::AddArea(uint8_t id, const std::vector<uint8_t>& data, uint8_t validity,
                                   std::array<uint8_t, 3> style)
{
    uint32_t nFirst = NextFreePage();
    // 5000 bytes take 3 pages; put at page 2 they fill pages 2 to 4, and the next area starts at
    // 5. Empty data still uses up one page number.
    uint32_t nPages = std::max<uint32_t>(1, uint32_t((data.size() + kBookPageSize - 1) / kBookPageSize));
    BOOK_INDEX_ROW row;
    row.id = id;
    row.firstPage = nFirst;
    row.pageCount = nPages;
    row.validity = validity;
    row.style = style;
    m_entries.push_back(row);
    // Without data nothing is queued, so an empty area at the end has an entry but does not
    // lengthen the file.
    if (!data.empty())
        m_puts.push_back({nFirst, 0, data});
    m_nNextPage = nFirst + nPages;
    return nFirst;
}

uint32_t CTextFileBuilder::AddFontArea(uint8_t id, uint8_t width, uint8_t height, uint16_t firstCode,
                                       uint16_t count, const std::vector<std::vector<uint8_t>>& glyphs)
{
    return AddArea(id, MakeFontData(width, height, firstCode, count, glyphs));
}

// Does not move the next free page, so a later AddArea may be given pages that this entry names.
CTextFileBuilder& CTextFileBuilder::AddEntry(const BOOK_INDEX_ROW& row)
{
    m_entries.push_back(row);
    return *this;
}

// Shares one queue with the area data, and Build copies it in call order: a put hides an area
// added before it and is hidden by one added after it. It does not move the next free page.
CTextFileBuilder& CTextFileBuilder::Put(uint32_t nPage, uint32_t nOffset, const std::vector<uint8_t>& bytes)
{
    m_puts.push_back({nPage, nOffset, bytes});
    return *this;
}

std::vector<uint8_t> CTextFileBuilder::Build() const
{
    // The file reaches at least to the end of the table, then as far as the furthest put, and is
    // rounded up to whole pages. Puts with page 0 are skipped here and in the copy below, as they
    // have no position in the file.
    size_t nEnd = size_t(m_nIndexPage - 1 + TablePages()) * kBookPageSize;
    for (const PUT& p : m_puts)
        if (p.page >= 1)
            nEnd = std::max(nEnd, size_t(p.page - 1) * kBookPageSize + p.offset + p.bytes.size());
    nEnd = (nEnd + kBookPageSize - 1) / kBookPageSize * kBookPageSize;
    std::vector<uint8_t> out(nEnd, 0);

    size_t nTable = size_t(m_nIndexPage - 1) * kBookPageSize;
    std::copy(m_header.begin(), m_header.end(), out.begin() + long(nTable));
    // Written after the header bytes, so it replaces a count set through HeaderByte. The override
    // changes this word only; all entries are still written.
    PutWord(out, nTable + kIndexCount,
            m_nCountOverride >= 0 ? uint16_t(m_nCountOverride) : uint16_t(m_entries.size()));
    size_t nPos = nTable + kIndexHeaderSize;
    for (const BOOK_INDEX_ROW& row : m_entries) {
        out[nPos + kEntryId] = row.id;
        PutLong(out, nPos + kEntryFirstPage, row.firstPage);
        PutLong(out, nPos + kEntryPageCount, row.pageCount);
        out[nPos + kEntryValidity] = row.validity;
        std::copy(row.style.begin(), row.style.end(), out.begin() + long(nPos + kEntryStyle));
        nPos += kIndexEntrySize;
    }
    // Follows the last entry really written, whatever the count word says.
    std::copy(m_display.begin(), m_display.end(), out.begin() + long(nPos));

    // Copied last, so that a put can overwrite the index table as well as the areas.
    for (const PUT& p : m_puts)
        if (p.page >= 1)
            std::copy(p.bytes.begin(), p.bytes.end(),
                      out.begin() + long(size_t(p.page - 1) * kBookPageSize + p.offset));
    return out;
}

// ---- CSubbookBuilder ----

CSubbookBuilder::CSubbookBuilder(bool bEpwing, std::string dirName, std::string title)
    : m_dirName(std::move(dirName)), m_titleJis(AsciiToJisBytes(title)),
      m_charCode(bEpwing ? 1 : 0), m_textFile(bEpwing ? "DATA/HONMON" : "START")
{
}

CSubbookBuilder::~CSubbookBuilder() = default;

CSubbookBuilder& CSubbookBuilder::BookType(uint8_t b)
{
    m_bookType = b;
    return *this;
}

CSubbookBuilder& CSubbookBuilder::CharCode(uint8_t b)
{
    m_charCode = b;
    return *this;
}

CSubbookBuilder& CSubbookBuilder::TitleJis(const std::vector<uint8_t>& jis)
{
    m_titleJis = jis;
    return *this;
}

// With nPage 0 the two differ: the catalog record gets 0 while the text file keeps its table at
// page 1.
CSubbookBuilder& CSubbookBuilder::IndexPage(uint8_t nPage)
{
    m_indexByte = nPage;
    m_text.IndexPage(nPage);
    return *this;
}

CSubbookBuilder& CSubbookBuilder::RecordIndexByte(uint8_t b)
{
    m_indexByte = b;
    return *this;
}

CSubbookBuilder& CSubbookBuilder::Font(int nSlot, const std::string& name, const std::vector<uint8_t>& file)
{
    // A slot outside 0 to 7 adds neither the name nor the file. Setting a slot twice replaces its
    // name in the catalog, but both files are written.
    if (nSlot < 0 || nSlot >= int(m_fontNames.size()))
        return *this;
    m_fontNames[size_t(nSlot)] = name;
    m_files.push_back({"GAIJI/" + name, file});
    return *this;
}

CSubbookBuilder& CSubbookBuilder::Extension(const std::string& name1, const std::string& name2,
                                            const std::string& name3, uint8_t extKind,
                                            uint8_t dataKind, uint8_t textKind)
{
    m_bExtension = true;
    m_extName1 = name1;
    m_extName2 = name2;
    m_extName3 = name3;
    m_extKind = extKind;
    m_dataKind = dataKind;
    m_textKind = textKind;
    return *this;
}

CSubbookBuilder& CSubbookBuilder::TextFileName(const std::string& relative)
{
    m_textFile = relative;
    return *this;
}

CSubbookBuilder& CSubbookBuilder::File(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    m_files.push_back({relative, bytes});
    return *this;
}

CSubbookBuilder& CSubbookBuilder::NoTextFile()
{
    m_bTextFile = false;
    return *this;
}

// Has no effect together with NoTextFile, which Write tests first.
CSubbookBuilder& CSubbookBuilder::TextAsEbz()
{
    m_bTextEbz = true;
    return *this;
}

// ---- CBookBuilder ----

CBookBuilder::CBookBuilder(Layout layout) : m_layout(layout), m_nVersion(layout == kEPWING ? 1 : 0) {}
CBookBuilder::~CBookBuilder() = default;

CSubbookBuilder& CBookBuilder::AddSubbook(const std::string& dirName, const std::string& title)
{
    // The vector holds pointers, so its growth moves those and not the subbooks; references handed
    // out earlier rely on this.
    m_subbooks.push_back(std::make_unique<CSubbookBuilder>(m_layout == kEPWING, dirName, title));
    return *m_subbooks.back();
}

CBookBuilder& CBookBuilder::SubbookCount(uint16_t nCount)
{
    m_nCountOverride = nCount;
    return *this;
}

CBookBuilder& CBookBuilder::CatalogVersion(uint16_t w)
{
    m_nVersion = w;
    return *this;
}

CBookBuilder& CBookBuilder::Language(const std::vector<uint8_t>& bytes)
{
    m_bLanguage = true;
    m_language = bytes;
    return *this;
}

CBookBuilder& CBookBuilder::Names(NameStyle style)
{
    m_names = style;
    return *this;
}

CBookBuilder& CBookBuilder::NoCatalog()
{
    m_bCatalog = false;
    return *this;
}

const char* CBookBuilder::CatalogName() const
{
    return m_layout == kEPWING ? "CATALOGS" : "CATALOG";
}

std::vector<uint8_t> CBookBuilder::CatalogBytes() const
{
    const bool bEpwing = m_layout == kEPWING;
    const size_t nRecord = bEpwing ? kEpwRecordSize : kEBRecordSize;
    const size_t n = m_subbooks.size();
    // One subbook with a char code above 1 is enough to make room for an extension record for each
    // subbook, because the extension of subbook i is found at record n + i. With 3 subbooks and
    // only the second extended there are 6 records; its extension is record 4, and records 3 and 5
    // stay zero.
    size_t nExt = 0;
    for (const auto& sb : m_subbooks)
        if (bEpwing && sb->m_charCode > 1)
            ++nExt;
    size_t nSize = kCatalogHeaderSize + nRecord * (n + (nExt ? n : 0));
    nSize = std::max<size_t>(kBookPageSize, (nSize + kBookPageSize - 1) / kBookPageSize * kBookPageSize);
    std::vector<uint8_t> out(nSize, 0);
    PutWord(out, 0, m_nCountOverride >= 0 ? uint16_t(m_nCountOverride) : uint16_t(n));
    PutWord(out, 2, m_nVersion);
    for (size_t i = 0; i < n; ++i) {
        const CSubbookBuilder& sb = *m_subbooks[i];
        size_t p = kCatalogHeaderSize + nRecord * i;
        std::string_view title(reinterpret_cast<const char*>(sb.m_titleJis.data()), sb.m_titleJis.size());
        if (!bEpwing) {
            out[p + kEBBookType] = sb.m_bookType;
            PutText(out, p + kEBTitle, kEBTitleSize, title, 0);
            PutText(out, p + kEBDirName, kDirNameSize, sb.m_dirName, ' ');
            continue;
        }
        out[p + kEpwBookType] = sb.m_bookType;
        out[p + kEpwCharCode] = sb.m_charCode;
        PutText(out, p + kEpwTitle, kEpwTitleSize, title, 0);
        PutText(out, p + kEpwDirName, kDirNameSize, sb.m_dirName, ' ');
        out[p + kEpwIndexPage] = sb.m_indexByte;
        for (int s = 0; s < 8; ++s) {
            // Even slots go to the narrow list and odd ones to the wide list, each by half the
            // slot number: slot 5 is entry 2 of the wide fonts, the 30-dot one.
            size_t q = p + size_t(s % 2 ? kEpwWideFonts : kEpwNarrowFonts) + size_t(s / 2) * kFontNameSize;
            // An unused slot stays all zero instead of being filled with blanks; the extension
            // names below follow the same rule.
            if (!sb.m_fontNames[size_t(s)].empty())
                PutText(out, q, kFontNameSize, sb.m_fontNames[size_t(s)], ' ');
        }
        if (sb.m_charCode > 1) {
            size_t e = kCatalogHeaderSize + nRecord * (n + i);
            PutText(out, e + kExtName1, kExtNameSize, sb.m_extName1, sb.m_extName1.empty() ? 0 : ' ');
            PutText(out, e + kExtName2, kExtNameSize, sb.m_extName2, sb.m_extName2.empty() ? 0 : ' ');
            PutText(out, e + kExtName3, kExtNameSize, sb.m_extName3, sb.m_extName3.empty() ? 0 : ' ');
            out[e + kExtKind] = sb.m_extKind;
            out[e + kExtDataKind] = sb.m_dataKind;
            out[e + kExtTextKind] = sb.m_textKind;
        }
    }
    return out;
}

std::filesystem::path CBookBuilder::OnDisk(const std::filesystem::path& root, const std::string& relative) const
{
    std::filesystem::path out = root;
    std::filesystem::path rel(relative);
    auto it = rel.begin();
    while (it != rel.end()) {
        std::string part = it->string();
        // Stepping ahead first shows whether this part is the last one. Lower case applies to each
        // part below root, the suffixes to the file name alone: DATA/HONMON becomes DATA/HONMON;1.
        ++it;
        const bool bLast = it == rel.end();
        if (m_names == kNamesLower)
            std::transform(part.begin(), part.end(), part.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
        else if (bLast && m_names == kNamesVersion)
            part += ";1";
        else if (bLast && m_names == kNamesDot)
            part += ".";
        out /= part;
    }
    return out;
}

static bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    // The error code keeps create_directories from throwing. It is not looked at, since a missing
    // folder makes the open below fail.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

static std::string TrimBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool CBookBuilder::Write(const std::filesystem::path& root) const
{
    // The &= operator does not short-circuit, so a failed file does not stop the others, and the
    // result is false if one or more failed.
    bool bOk = true;
    if (m_bCatalog)
        bOk &= WriteBytes(OnDisk(root, CatalogName()), CatalogBytes());
    if (m_bLanguage) {
        std::vector<uint8_t> page = m_language;
        // Shorter data is filled with zeros to one page; longer data is kept whole.
        page.resize(std::max<size_t>(page.size(), kBookPageSize), 0);
        bOk &= WriteBytes(OnDisk(root, "LANGUAGE"), page);
    }
    for (const auto& sb : m_subbooks) {
        // Blanks at the end of a folder name are padding in the catalog field and do not belong to
        // the name on disk.
        std::string dir = TrimBlanks(sb->m_dirName);
        // The .ebz ending is added before the name style, so with version suffixes the file is
        // called HONMON.ebz;1.
        if (sb->m_bTextFile && sb->m_bTextEbz)
            bOk &= WriteBytes(OnDisk(root, dir + "/" + sb->m_textFile + ".ebz"), MakeEbz(sb->m_text.Build()));
        else if (sb->m_bTextFile)
            bOk &= WriteBytes(OnDisk(root, dir + "/" + sb->m_textFile), sb->m_text.Build());
        // Written after the text file, so a file added under the same name replaces it.
        for (const auto& f : sb->m_files)
            bOk &= WriteBytes(OnDisk(root, dir + "/" + f.relative), f.bytes);
    }
    return bOk;
}

}  // namespace qxtest
