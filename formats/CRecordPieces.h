// CRecordPieces.h -- the pieces of one record's text (common/EntryPieces.h)
// as a format collects them while it reads the record's fields: each piece's
// text kept in this object, in UTF-16, so the whole sequence can go to the
// page builder in one unit.
//
// Owns its texts; the pieces Pieces() gives point into them and stay valid
// until the next Add or Clear. Adjacent runs of the dictionary's own HTML
// text (kHtmlRun) are joined into one piece; empty runs are not kept.
//
// A limit bounds the work for a record shown in a small room: the HTML of a
// piece takes at least the bytes of its text, so once the texts take more
// than the room's bytes nothing after them can show. The piece that crosses
// the limit keeps its text only to a little past it (never inside a
// character), later pieces are dropped, and Full() tells the converter to
// stop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/EntryPieces.h"

class CRecordPieces
{
public:
    CRecordPieces();
    virtual ~CRecordPieces();
    CRecordPieces(const CRecordPieces&) = delete;
    CRecordPieces& operator=(const CRecordPieces&) = delete;

    // Empties the pieces; no limit.
    void Clear();
    // The bytes of HTML past which nothing shows (SIZE_MAX: none).
    void SetLimit(size_t nBytes) { m_nLimit = nBytes; }
    // True once the texts took more than the limit: nothing more is added.
    bool Full() const { return m_nTextBytes > m_nLimit; }
    // Appends a piece of the kind and value; its UTF-8 text is kept in
    // UTF-16, each byte that starts no valid sequence as U+FFFD.
    void Add(PIECE kind, int64_t nValue = 0, std::string_view utf8 = {});
    // The pieces added so far, their texts in this object.
    std::span<const ENTRY_PIECE> Pieces();
    // The pieces' texts one after another (for pieces of the dictionary's
    // own HTML alone: that HTML).
    const std::u16string& Text() const { return m_text; }
    size_t Count() const { return m_spans.size(); }

private:
    struct SPAN
    {
        PIECE kind;
        int64_t nValue;
        size_t nBegin;   // of its text in m_text
        size_t nLength;
    };

    size_t m_nLimit = SIZE_MAX;
    size_t m_nTextBytes = 0;   // UTF-8 bytes of the texts added
    std::u16string m_text;
    std::vector<SPAN> m_spans;
    std::vector<ENTRY_PIECE> m_pieces;
};
