// CDSLIndexer.h -- one pass over a DSL source that hands every card to the
// caller: its display headword, its search keys and the byte range of its
// body in the uncompressed source. The caller writes them where it likes
// (the engine writes a user dictionary); this class knows no storage.
//
// Source as read here: UTF-16 little-endian when the file starts with FF FE
// or, without a mark, when its second byte is 0 and its first is not;
// otherwise UTF-8 (a byte order mark at a line's start is dropped), unless
// the header names a #SOURCE_CODE_PAGE: a Windows code page the format
// names ("Cyrillic": 1251) is read as such, any other value marks the
// source "ascii" (indexed as UTF-8, shown through code page 932). Lines end at a run of
// CR and LF. Header lines start with "#"; a line starting with a blank or a
// TAB is a body line; any other line is a headword line. Headword lines
// followed by body lines make a card; its body runs from the start of its
// first body line to the start of the next headword or "#" line (or the end
// of the stream). A card without body lines joins the next one.
// #INCLUDE names a file in the source's folder (no folder in the name) whose
// cards follow the source's own, each marked with that name.
//
// Owns its readers and the header values; borrows the sink for one call.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The header of a DSL source.
struct DSL_INFO
{
    std::u16string name;               // #NAME (at most 255 units)
    std::u16string indexLanguage;      // #INDEX_LANGUAGE
    std::u16string contentsLanguage;   // #CONTENTS_LANGUAGE
    std::u16string sourceCodePage;     // #SOURCE_CODE_PAGE
    std::vector<std::u16string> includes;   // #INCLUDE values, in order
    int nEncoding = 0;                 // kDslUtf16, kDslUtf8, kDslCp932, kDslCodePage (DslText.h)
    std::string codePage;              // kDslCodePage: the iconv name ("CP1251")
    // The source's file name without folder and without a final ".dz",
    // followed for 8-bit sources by ":utf-8", ":ascii" or the code page
    // (":cp1251").
    std::u16string fileField;
};

// One card handed to the sink; the views live during the call only.
struct DSL_CARD
{
    std::u16string_view headword;            // display form of the first headword line
    const std::vector<std::u16string>* pKeys = nullptr;   // never empty; [0] is the main key
    int nHeadwords = 0;                      // headword lines of the card
    uint64_t nOffset = 0;                    // body start in the uncompressed source
    uint64_t nLength = 0;                    // body length in bytes, > 0
    std::u16string_view include;             // included file the range is in; empty: the source
};

// Takes one card; returns 1 to go on, 0 to stop the walk.
using DSL_CARD_SINK = std::function<int(const DSL_CARD&)>;

class CDSLIndexer
{
public:
    CDSLIndexer() = default;
    virtual ~CDSLIndexer();

    // Reads the header of path (.dsl, or .dsl.dz read as a gzip stream):
    // 0, or -1 when it does not exist or cannot be read.
    int ReadHeader(const std::filesystem::path& path);
    const DSL_INFO& Info() const { return m_info; }

    // Walks the source read by ReadHeader and then its included files,
    // giving each card to sink. Returns the number of cards, or -1 when no
    // header was read or the sink stopped the walk.
    int CreateIndex(const DSL_CARD_SINK& sink);

    // Headword lines of the cards given so far.
    int64_t Headwords() const { return m_nHeadwords; }
    // Percent of the source's file read (0-100), for progress reports.
    int Percent() const;

    // The encoding of a source whose first bytes are p[0..n).
    static int DetectEncoding(const uint8_t* p, size_t n);

private:
    // One "#" line of the header (trailing white space is cut off first).
    void ParseHeaderLine(std::u16string& line);
    int Walk(const std::filesystem::path& path, const DSL_INFO& info, std::u16string_view include,
             const DSL_CARD_SINK& sink, int* pCards);

    std::filesystem::path m_path;
    DSL_INFO m_info;
    bool m_bHeader = false;
    int64_t m_nHeadwords = 0;
    uint64_t m_nFileSize = 0;
    uint64_t m_nFileDone = 0;
};
