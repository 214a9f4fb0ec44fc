// FtsLayout.h -- the two files of a book's full-text index, shared by the
// writer (CFtsWriter) and the reader (CFtsQuery).
//
// A text position is (page - first page of the text area) * 2048 + offset,
// 32 bits; text areas of kMaxTextPages pages or more cannot be indexed.
//
// "fts.db" (SQLite):
//   ngram_tbl (ngram TEXT, offs INTEGER)  one row per n-gram: the n-gram (one
//                                         or two characters) as UTF-16 text and
//                                         the byte offset of its position list
//                                         in "fts.dat"
//   title_tbl (offs INTEGER)              one row per entry start
//   dbinfo (ver INTEGER, indexmask INTEGER)  one row: version 1, the mask
//
// "fts.dat" (little-endian):
//   0   4   magic "FTS4"
//   4   u32 number of n-grams
//   8   one block per n-gram, in ascending byte order of its Shift_JIS key:
//       u32 count, then count u32 text positions in ascending order
#pragma once
#include <cstdint>

#include "common/SharedTypes.h"

namespace FtsLayout {

inline constexpr char kDbName[] = "fts.db";
inline constexpr char kDatName[] = "fts.dat";
// The files are built under these names, each with a tail of its build,
// and renamed when complete; one build of a folder holds the lock file.
inline constexpr char kDbBuildName[] = "fts.db.build";
inline constexpr char kDatBuildName[] = "fts.dat.build";
inline constexpr char kLockName[] = "fts.lock";

inline constexpr char kMagic[4] = {'F', 'T', 'S', '4'};
inline constexpr int kHeaderSize = 8;
inline constexpr int kVersion = 1;
inline constexpr uint32_t kPageSize = 2048;
inline constexpr uint32_t kMaxTextPages = 0x200000;
// A query keeps one position list per bigram, at most this many.
inline constexpr int kMaxBigrams = 256;

// indexmask bits.
inline constexpr uint32_t kMaskNoSymbols = 1;      // leave out symbols
inline constexpr uint32_t kMaskIdeoSpace = 2;      // index the full-width space

inline constexpr const char* kCreateStatements[] = {
    "create table ngram_tbl (\tngram\tTEXT,\toffs\tINTEGER);",
    "create index ngram_tbl_key on ngram_tbl(ngram);",
    "create table title_tbl (\toffs\tINTEGER);",
    "create index title_key on title_tbl(offs);",
    "create table dbinfo (\tver\tINTEGER,\tindexmask\tINTEGER);",
};
inline constexpr char kInsertInfo[] = "insert into dbinfo(ver,indexmask) values (?,?)";
inline constexpr char kInsertNgram[] = "insert into ngram_tbl(ngram,offs) values (?,?)";
inline constexpr char kInsertTitle[] = "insert into title_tbl(offs) values (?)";
inline constexpr char kSelectNgram[] = "select offs from ngram_tbl where ngram=?;";
// The one-character query: '\' quotes a '%' or '_' so that they match themselves.
inline constexpr char kSelectPrefix[] = "select offs from ngram_tbl where ngram like ? escape '\\';";
inline constexpr char kSelectTitle[] = "select offs from title_tbl where offs<? order by offs desc limit 1 ;";

// The address of a text position, relative to the text area.
inline ADDRPTR ToAddress(uint32_t nPos)
{
    ADDRPTR a;
    a.page = nPos / kPageSize;
    a.offs = int16_t(nPos % kPageSize);
    return a;
}

}  // namespace FtsLayout

// One result of a full-text search: the start of the entry holding the
// match and the match itself, both relative to the text area (the book
// reader adds the text area's first page before it uses them).
struct FTS_HIT
{
    ADDRPTR head;
    ADDRPTR text;
};
