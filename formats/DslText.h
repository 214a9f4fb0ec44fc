// DslText.h -- showing a card of an indexed DSL dictionary: reading the
// card's bytes back from its source (CDSLSource) and turning its DSL markup
// into pieces of entry text (DslToPieces), which html/ writes.
//
// A DSL index (a user dictionary of content type 4) stores, for each card,
// a meaning of the form "[offset:length]\r\n": the byte range of the card's
// body in the uncompressed source. A card that came from an #INCLUDEd file
// carries the file's name as a third field: "[offset:length:name]\r\n";
// ReadMeaning understands both, so callers hand it the meaning whole.
//
// CDSLSource owns the open source (a plain file, or a dictzip reader for a
// .dsl.dz) and the included files it has opened; it borrows nothing.
// Invariants: Encoding() is the encoding given at Open; every read stays
// within the file; a failed read leaves the output empty.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/EntryPieces.h"

// Source encodings of an indexed DSL dictionary.
enum : int {
    kDslUtf16 = 0,   // UTF-16 little-endian
    kDslUtf8 = 1,    // UTF-8
    kDslCp932 = 2,   // 8-bit text shown through code page 932 ("ascii")
    kDslCodePage = 3,   // 8-bit text in the Windows code page its header names
};

// Longest card body read back, in bytes (exclusive).
inline constexpr uint64_t kDslMaxCardBytes = 64000;

// A DSL card as pieces for the page builder (common/EntryPieces.h): the
// pieces' texts point into texts, which the holder keeps, so a holder is
// neither copied nor moved.
struct DSL_PIECES
{
    DSL_PIECES() = default;
    DSL_PIECES(const DSL_PIECES&) = delete;
    DSL_PIECES& operator=(const DSL_PIECES&) = delete;

    std::vector<ENTRY_PIECE> pieces;
    std::deque<std::u16string> texts;
};

// DSL card body (UTF-16, as read from the source) -> pieces, appended to
// out. Markup the conversion does not know is dropped.
// A "~" of the card stands for headword when one is given (the card's
// headword as shown), else it is shown as it is.
void DslToPieces(std::u16string_view card, DSL_PIECES& out, std::u16string_view headword = {});

class CDSLSource
{
public:
    CDSLSource();
    virtual ~CDSLSource();
    CDSLSource(const CDSLSource&) = delete;
    CDSLSource& operator=(const CDSLSource&) = delete;

    // Parses the file name field of a DSL index's header ("name.dsl",
    // "name.dsl:utf-8", "name.dsl:ascii", "name.dsl:cp1251"): *pName gets
    // the name without the suffix, the result is the encoding (no suffix or
    // "utf-16": 0, "utf-8": 1, "cp" and digits: 3 with *pCodePage set to
    // its iconv name, any other: 2).
    static int ParseFileName(std::u16string_view field, std::u16string* pName,
                             std::string* pCodePage = nullptr);

    // Opens the source of the DSL index at indexPath whose header carries
    // the file name field `field`: the named file in the index's folder, or
    // the same name with ".dz" appended (a dictzip or gzip file). 1 on
    // success, 0 when neither opens or the name is empty or holds a folder.
    int OpenForIndex(const std::filesystem::path& indexPath, std::u16string_view field);
    // Opens path (a ".dz" ending, any case, is read through the dictzip
    // reader) with the given encoding (kDslUtf16, kDslUtf8, kDslCp932, or
    // kDslCodePage with the iconv name of the code page).
    int Open(const std::filesystem::path& path, int nEncoding, const std::string& codePage = "");
    void Close();
    int IsOpen() const { return m_pMain ? 1 : 0; }
    int Encoding() const { return m_nEncoding; }

    // Parses "[offset:length]" or "[offset:length:name]" at the start of a
    // meaning. 1 and the fields set on success; 0 when the text has another
    // form.
    static int ParseMeaning(std::u16string_view meaning, uint64_t* pOffset, uint64_t* pLength,
                            std::u16string* pName);

    // The card body of a meaning as UTF-16 into out: 1 on success; 0 (out
    // empty) when the meaning has another form, the length is 0 or at least
    // kDslMaxCardBytes, or the range cannot be read.
    int ReadMeaning(std::u16string_view meaning, std::u16string& out);
    // nLength bytes at nOffset of the main source as UTF-16 (same rules).
    int ReadCard(uint64_t nOffset, uint64_t nLength, std::u16string& out);
    // The main source file that Open opened; empty when none is open.
    const std::filesystem::path& MainPath() const { return m_mainPath; }

private:
    struct FILE_SOURCE;

    static std::unique_ptr<FILE_SOURCE> OpenFile(const std::filesystem::path& path, int nEncoding,
                                                 const std::string& codePage);
    int ReadFrom(FILE_SOURCE& src, uint64_t nOffset, uint64_t nLength, std::u16string& out);
    FILE_SOURCE* Included(const std::u16string& name);

    std::unique_ptr<FILE_SOURCE> m_pMain;
    std::map<std::u16string, std::unique_ptr<FILE_SOURCE>> m_included;   // by name; null: failed
    std::filesystem::path m_folder;   // folder of the main source
    std::filesystem::path m_mainPath;
    int m_nEncoding = kDslUtf16;
};

// The stamp an index keeps of the source file it was made from: its size,
// its modification time (nanoseconds), and 64-bit FNV-1a hashes of its
// first and last 4096 bytes (of the file as stored, a .dz compressed). 1,
// or 0 when the file cannot be read. Two stamps differ when the file was
// changed, whatever its new time says.
int DslSourceStamp(const std::filesystem::path& path, std::array<int64_t, 4>& stamp);
