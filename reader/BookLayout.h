// BookLayout.h -- offsets and sizes of the book structures that the reader
// parses and the test tree's book builder writes: CATALOG and CATALOGS
// records, the S-EBXA index header, a subbook's index table and the header
// of a gaiji font. All numbers in these structures are big-endian.
// The byte diagrams are at the top of CCatalog.cpp and CBookFile.cpp.
#pragma once
#include <cstdint>

namespace BookLayout {

constexpr int kPageSize = 2048;

// Catalog files: a 16-byte header (count word at 0), then the records.
constexpr int kCatalogHeaderSize = 16;
constexpr int kDirNameSize = 8;
constexpr int kFontNameSize = 8;

// CATALOG (EB family) record.
constexpr int kEBMaxSubbooks = 50;
constexpr int kEBRecordSize = 40;
constexpr int kEBBookType = 0;
constexpr int kEBTitle = 2;
constexpr int kEBTitleSize = 30;
constexpr int kEBDirName = 32;

// CATALOGS (EPWING) record and extension record.
constexpr int kEpwMaxSubbooks = 12;
constexpr int kEpwRecordSize = 164;
constexpr int kEpwBookType = 0;
constexpr int kEpwCharCode = 1;
constexpr int kEpwTitle = 2;
constexpr int kEpwTitleSize = 80;
constexpr int kEpwDirName = 82;
constexpr int kEpwIndexPage = 95;
constexpr int kEpwWideFonts = 100;     // 16, 24, 30, 48 dots, 8 bytes each
constexpr int kEpwNarrowFonts = 132;   // the same sizes
constexpr int kExtName3 = 4;
constexpr int kExtName1 = 44;
constexpr int kExtKind = 53;
constexpr int kExtDataKind = 54;
constexpr int kExtTextKind = 55;
constexpr int kExtName2 = 56;
constexpr int kExtNameSize = 8;

// LANGUAGE file: byte 1 of value 1 marks an EBG book.
constexpr int kLanguageEBG = 1;

// S-EBXA index file header and its 48-byte records.
constexpr char kSsedMagic[] = "SSEDINFO";
constexpr int kSsedMagicSize = 8;
constexpr int kSsedTitleLength = 12;
constexpr int kSsedTitle = 13;
constexpr int kSsedTitleMax = 80;
constexpr int kSsedRecordCount = 77;
constexpr int kSsedHeaderSize = 128;
constexpr int kSsedRecordSize = 48;
constexpr int kSsedRecordKind = 3;
constexpr int kSsedNameLength = 16;
constexpr int kSsedName = 17;
constexpr int kSsedNameMax = 8;

// Index table of a subbook.
constexpr int kIndexHeaderSize = 16;
constexpr int kIndexCount = 0;         // word
constexpr int kIndexBookType = 2;
constexpr int kIndexTreatment = 4;
constexpr int kIndexEntrySize = 16;
constexpr int kEntryId = 0;
constexpr int kEntryFirstPage = 2;     // long
constexpr int kEntryPageCount = 6;     // long
constexpr int kEntryValidity = 10;
constexpr int kEntryStyle = 11;        // three bytes
constexpr int kDisplayInfoSize = 16;
constexpr int kIndexMaxEntries = 255;

// Treatment of the index creation information (index header byte 4).
constexpr uint8_t kTreatPerEntry = 0;
constexpr uint8_t kTreatMeaningless = 1;
constexpr uint8_t kTreatAllValid = 2;

// Header of a gaiji font (first page of a font area or font file).
constexpr int kFontHeaderSkip = 8;
constexpr int kFontWidth = 8;
constexpr int kFontHeight = 9;
constexpr int kFontFirstCode = 10;     // word
constexpr int kFontCount = 12;         // word
constexpr int kFontHalfPage = 1024;
constexpr int kFontCodesPerRow = 94;

}  // namespace BookLayout
