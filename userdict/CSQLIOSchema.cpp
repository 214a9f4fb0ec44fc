// CSQLIOSchema.cpp -- creating a user dictionary, its header row and the
// header dump.
//
// Tables (SQLite, text stored as SQLite text, written from UTF-16):
//   book      id (row id), idkey, no, headword, meaning, phonetic,
//             keyword (NOCASE), kana (NOCASE), level: one row per entry.
//             The keyword column holds the keyword, else the headword, and
//             is left empty on insert when the header's indexmask has flag 1.
//   altindex  id -> book.id, attribute (1 word, 4 end word stored reversed,
//             16 keyword, 32 cross), tag, keyword (NOCASE): index words.
//   altinfo   id -> book.id, attribute, no, body: removed with the entry.
//   link      id -> book.id, attribute, relid -> book.id, seq, comment.
//   bookinfo  one row: the sixteen fields of SQL_HEADER in their order.
// The creating statements are kept exactly as existing dictionaries were
// made with them, so that other programs' files and ours agree.
//
// Book number of a new dictionary: r = a random 32-bit number of the
// object's own generator, formatted "%08X"; the MD5 digest of those eight
// characters; its first four bytes big-endian, modulo 0x80000000 (a result
// of 0 draws again, 0 meaning "none").
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "text/Cp932.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"
#include "userdict/Md5.h"
#include "userdict/UserDictText.h"

namespace {

constexpr const char* kSchema[] = {
    "create table book (\tid\tINTEGER\tprimary key autoincrement,\tidkey\tVARCHAR(32),\tno\tVARCHAR(255),"
    "\theadword\tVARCHAR(255),\tmeaning\tTEXT,\tphonetic\tVARCHAR(255),\tkeyword\t VARCHAR(255) COLLATE NOCASE,"
    "\tkana\t VARCHAR(255) COLLATE NOCASE,\tlevel\tINTEGER);",
    "create index book_keyword_idkey on book(idkey);",
    "create index book_keyword_idx on book(keyword COLLATE NOCASE);",
    "create index book_kana_idx on book(kana COLLATE NOCASE);",
    "create table altinfo (\tid\t\tINTEGER,\tattribute\tINTEGER,\tno\t\tVARCHAR(255),\tbody\t\tTEXT);",
    "create table altindex (\tid\t\tINTEGER,\tattribute\tINTEGER,\ttag\t\tVARCHAR(255) COLLATE NOCASE,"
    "\tkeyword\t\tVARCHAR(255) COLLATE NOCASE);",
    "create index altindex_keyword_idx on altindex(keyword COLLATE NOCASE,attribute);",
    "create table link (\tid\t\tINTEGER,\tattribute\tINTEGER,\trelid\t\tINTEGER,\tseq\t\tINTEGER,"
    "\tcomment\t\tVARCHAR(255));",
    "create table bookinfo (\tisbn\t\tCHAR(13),\tccode\t\tCHAR(4),\tbooktitle\tVARCHAR(255),"
    "\tbooksubtitle\tVARCHAR(255),\tedition\t\tVARCHAR(255),\tseriestitle\tVARCHAR(255),"
    "\tbookauthor\tVARCHAR(255),\tpubdate\tCHAR(8),\tpublisher\tVARCHAR(255),\tbookcode\tVARCHAR(255),"
    "\tfilename\tVARCHAR(255),\tcompression\tINTEGER,\tcrypt\t\tINTEGER,\tbookno\t\tINTEGER,"
    "\tindexmask\tINTEGER,\tcontenttype\tINTEGER);",
};

constexpr const char* kInsertHeader =
    "insert into bookinfo(isbn,ccode,booktitle,booksubtitle,edition,seriestitle,bookauthor,pubdate,"
    "publisher,bookcode,filename,compression,crypt,bookno,indexmask,contenttype) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kUpdateHeader =
    "update bookinfo set isbn=?1,ccode=?2,booktitle=?3,booksubtitle=?4,edition=?5,seriestitle=?6,"
    "bookauthor=?7,pubdate=?8,publisher=?9,bookcode=?10,filename=?11,compression=?12,crypt=?13,"
    "bookno=?14,indexmask=?15,contenttype=?16";
constexpr const char* kSelectHeader =
    "SELECT isbn,ccode,booktitle,booksubtitle,edition,seriestitle,bookauthor,pubdate,publisher,"
    "bookcode,filename,compression,crypt,bookno,indexmask,contenttype FROM bookinfo;";

constexpr int kTextFields = 11;

// The text fields of a header in column order; each array holds its limit
// in units plus the terminator.
struct TextField
{
    char16_t* p;
    size_t nCap;
};

template <size_t N> TextField Field(char16_t (&a)[N]) { return {a, N}; }

std::array<TextField, kTextFields> TextFields(SQL_HEADER& h)
{
    return {{Field(h.isbn), Field(h.ccode), Field(h.booktitle), Field(h.booksubtitle),
             Field(h.edition), Field(h.seriestitle), Field(h.bookauthor), Field(h.pubdate),
             Field(h.publisher), Field(h.bookcode), Field(h.filename)}};
}

// Binds the sixteen header fields to parameters 1-16. The texts are views
// into header, which outlives the statement's run.
int BindHeader(CSqlStmt& stmt, const SQL_HEADER& header)
{
    SQL_HEADER& h = const_cast<SQL_HEADER&>(header);   // only read here
    int nParam = 1;
    int bOk = 1;
    for (const TextField& f : TextFields(h))
        bOk &= stmt.BindText(nParam++, FieldText(f.p, f.nCap, f.nCap - 1));
    for (int32_t n : {h.compression, h.crypt, h.bookno, h.indexmask, h.contenttype})
        bOk &= stmt.BindInt(nParam++, n);
    return bOk;
}

void RemoveDatabaseFiles(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A journal left by a crash would be played back into the new file.
    for (const char* szSuffix : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(std::filesystem::path(path.string() + szSuffix), ec);
}

// Creates the tables and the header row on a new, empty database.
int MakeSchema(sqlite3* db, const SQL_HEADER& header)
{
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    for (const char* szSql : kSchema)
        if (sqlite3_exec(db, szSql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
    CSqlStmt insert;
    if (!insert.Prepare(db, kInsertHeader) || !BindHeader(insert, header) || !insert.Run())
        return 0;
    insert.Finalize();
    return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
}

}  // namespace

int32_t CSQLIO::BookNumberFrom(uint32_t r)
{
    char szHex[9];
    std::snprintf(szHex, sizeof(szHex), "%08X", unsigned(r));
    const std::array<uint8_t, 16> digest = Md5Digest(szHex, 8);
    const uint32_t n = (uint32_t(digest[0]) << 24) | (uint32_t(digest[1]) << 16) |
                       (uint32_t(digest[2]) << 8) | uint32_t(digest[3]);
    return int32_t(n % 0x80000000u);
}

int32_t CSQLIO::NewBookNumber()
{
    for (;;)
        if (const int32_t n = BookNumberFrom(uint32_t(m_rng())))
            return n;
}

int CSQLIO::CreateDB(const char16_t* path, const SQL_HEADER* header)
{
    const std::u16string_view name = TextOf(path);
    if (name.empty())
        return -1;
    SQL_HEADER h;
    if (header) {
        h = *header;
    } else {
        const std::u16string_view kNoTitle = u"(no title)";
        kNoTitle.copy(h.booktitle, kNoTitle.size());
    }
    if (h.bookno == 0)
        h.bookno = NewBookNumber();

    const std::filesystem::path fsPath = ToFsPath(std::u16string(name));
    std::error_code ec;
    if (std::filesystem::is_directory(fsPath, ec))
        return -1;
    RemoveDatabaseFiles(fsPath);
    sqlite3* db = nullptr;
    int bOk = sqlite3_open_v2(DbFileName(name).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (bOk)
        bOk = MakeSchema(db, h);
    sqlite3_close(db);
    if (!bOk) {
        RemoveDatabaseFiles(fsPath);
        return -1;
    }
    return 0;
}

int CSQLIO::ReadHeader()
{
    m_header = SQL_HEADER();
    CSqlStmt select;
    if (!select.Prepare(m_pDb, kSelectHeader))
        return -1;
    const int rc = select.Step();
    if (rc == SQLITE_DONE)
        return 0;
    if (rc != SQLITE_ROW)
        return -1;
    int nColumn = 0;
    for (const TextField& f : TextFields(m_header)) {
        const std::u16string_view text = HeadUnits(select.ColumnText(nColumn++), f.nCap - 1);
        text.copy(f.p, text.size());
    }
    m_header.compression = int32_t(select.ColumnInt(nColumn++));
    m_header.crypt = int32_t(select.ColumnInt(nColumn++));
    m_header.bookno = int32_t(select.ColumnInt(nColumn++));
    m_header.indexmask = int32_t(select.ColumnInt(nColumn++));
    m_header.contenttype = int32_t(select.ColumnInt(nColumn++));
    return 0;
}

int CSQLIO::WriteHeaderRow(const SQL_HEADER& header)
{
    CSqlStmt update;
    if (!update.Prepare(m_pDb, kUpdateHeader) || !BindHeader(update, header) || !update.Run())
        return 0;
    if (sqlite3_changes(m_pDb) > 0)
        return 1;
    // A database without its header row gets one.
    CSqlStmt insert;
    return insert.Prepare(m_pDb, kInsertHeader) && BindHeader(insert, header) && insert.Run() ? 1 : 0;
}

int CSQLIO::UpdateHeader(const SQL_HEADER* header)
{
    if (!m_bOpen || !header)
        return -1;
    SQL_HEADER h = *header;
    // The book number identifies the dictionary's hits; hosts that fill a
    // zeroed header to change the titles must not lose it.
    if (h.bookno == 0)
        h.bookno = m_header.bookno;
    if (!WriteHeaderRow(h))
        return -1;
    m_header = h;
    return 0;
}

int CSQLIO::Dump(char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    buffer[0] = 0;
    if (!m_bOpen)
        return 0;
    SQL_HEADER& h = m_header;
    const auto text = [](const char16_t* p, size_t nCap) {
        char sz[256];
        Utf16ToCp932(sz, sizeof(sz), p, nCap);
        return std::string(sz);
    };
    std::string lines[15];
    int nLines = 0;
    lines[nLines++] = "[User Dictionary]\r\n";
    lines[nLines++] = "engine\t\t= SQLite3\r\n";
    lines[nLines++] = "booktitle\t= " + text(h.booktitle, std::size(h.booktitle)) + "\r\n";
    lines[nLines++] = "booksubtitle\t= " + text(h.booksubtitle, std::size(h.booksubtitle)) + "\r\n";
    lines[nLines++] = "edition\t\t= " + text(h.edition, std::size(h.edition)) + "\r\n";
    lines[nLines++] = "seriestitle\t= " + text(h.seriestitle, std::size(h.seriestitle)) + "\r\n";
    lines[nLines++] = "bookauthor\t= " + text(h.bookauthor, std::size(h.bookauthor)) + "\r\n";
    lines[nLines++] = "pubdate\t\t= " + text(h.pubdate, std::size(h.pubdate)) + "\r\n";
    lines[nLines++] = "publisher\t= " + text(h.publisher, std::size(h.publisher)) + "\r\n";
    lines[nLines++] = "filename\t= " + text(h.filename, std::size(h.filename)) + "\r\n";
    lines[nLines++] = "compression\t= " + std::to_string(h.compression) + "\r\n";
    lines[nLines++] = "crypt\t\t= " + std::to_string(h.crypt) + "\r\n";
    static const char* const kContentType[] = {"Plain-Text", "HTML", "XML", "dsl", "dsl index"};
    if (h.contenttype >= 0 && h.contenttype <= 4)
        lines[nLines++] = std::string("contenttype\t= ") + kContentType[h.contenttype] + "\r\n";
    // A line goes in while the text so far is below size - 255 bytes and the
    // whole line still fits with the terminator.
    size_t nLen = 0;
    for (int i = 0; i < nLines; ++i) {
        const std::string& line = lines[i];
        if (int64_t(nLen) >= int64_t(size) - 255 || line.size() > size_t(size) - 1 - nLen)
            break;
        line.copy(buffer + nLen, line.size());
        nLen += line.size();
    }
    buffer[nLen] = 0;
    return int(nLen);
}

int CSQLIO::WriteSourceStamp(const std::array<int64_t, 4>& stamp)
{
    if (!m_bOpen)
        return -1;
    CSqlStmt create, clear, insert;
    if (!create.Prepare(m_pDb, "create table if not exists source_tbl (size INTEGER, mtime INTEGER, "
                               "headhash INTEGER, tailhash INTEGER);") ||
        !create.Run() || !clear.Prepare(m_pDb, "delete from source_tbl;") || !clear.Run() ||
        !insert.Prepare(m_pDb, "insert into source_tbl(size,mtime,headhash,tailhash) values (?,?,?,?);"))
        return -1;
    for (int i = 0; i < 4; ++i)
        insert.BindInt(i + 1, stamp[size_t(i)]);
    return insert.Run() ? 0 : -1;
}

int CSQLIO::ReadSourceStamp(std::array<int64_t, 4>& stamp)
{
    if (!m_bOpen)
        return -1;
    CSqlStmt table;
    if (!table.Prepare(m_pDb, "select count(*) from sqlite_master where type='table' and name='source_tbl';"))
        return -1;
    if (table.Step() != SQLITE_ROW)
        return -1;
    if (table.ColumnInt(0) == 0)
        return 0;
    CSqlStmt select;
    if (!select.Prepare(m_pDb, "select size,mtime,headhash,tailhash from source_tbl limit 1;"))
        return -1;
    const int nStep = select.Step();
    if (nStep == SQLITE_DONE)
        return 0;
    if (nStep != SQLITE_ROW)
        return -1;
    for (int i = 0; i < 4; ++i)
        stamp[size_t(i)] = select.ColumnInt(i);
    return 1;
}
