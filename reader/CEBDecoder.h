// CEBDecoder.h -- the text decoder of a book reader: turns the text of an
// EB-family, EPWING or S-EBXA book, from the reader's cursor position, into
// tagged entry text, decides where the entry ends, and remembers where the
// last decoding started and stopped so that the next and previous entries
// can be found.
// Borrows a view of the open book (CBookView), which must outlive it; holds the decoding
// settings a dictionary profile gives (stop code, stop count, escape-code
// rules, half-width option). One thread at a time, like its reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "reader/CEBEscapes.h"
#include "reader/CodeRule.h"
#include "reader/CTextRun.h"

class CBookView;

class CEBDecoder
{
public:
    // Rule kinds of an escape-code rule.
    static constexpr uint8_t kRuleSkip = 0;      // skip value bytes after the code
    static constexpr uint8_t kRuleReplace = 1;   // handle the code as value

    explicit CEBDecoder(CBookView* pBook);
    virtual ~CEBDecoder();

    // Decodes from the reader's cursor (SetPage, SetOffset) into pBuffer,
    // nCapacity bytes with the NUL. With bStopAtEntryEnd the text ends at the
    // next entry; without it entries follow one another, separated by
    // "<PAGE>", and a page limit n > 0 ends the text at the first stop code
    // beyond start page + n - 1 (0: the end of the area). Returns the length
    // (NUL excluded), also stored in *pnLength when given; 0 for a reader that
    // is not an open book or a cursor at no page.
    size_t ReadText(char* pBuffer, size_t nCapacity, size_t* pnLength, int bStopAtEntryEnd,
                    uint32_t nPageLimit);
    // The heading at the cursor: as ReadText with the heading emitters, up to
    // the end of the entry, the first line break or the end of a candidate.
    size_t ReadHeading(char* pBuffer, size_t nCapacity, size_t* pnLength);

    // Where the last decoding stopped, i.e. where the next entry starts;
    // (0, 0) when the reader is not a book or that address is not in a text
    // area (ids 0x00, 0x01, 0x20).
    ADDRPTR NextTextAddress() const;
    // The start of the entry before the last text start; the text start
    // itself when none is found. Moves the reader's cursor.
    ADDRPTR PrevTextAddress();

    // The end-of-entry code of a profile ((0, 0): none) and how many of them
    // end an entry (0 counts as 1).
    void SetStopCode(uint16_t w0, uint16_t w1);
    void SetStopCount(int nCount);
    // Escape-code rules up to the first rule whose code is 0 (copied); null
    // removes them.
    void SetCodeRules(const CODE_RULE* pRules);
    // Non-zero: full-width letters, digits and signs are written half-width.
    void SetHalfWidth(int nHankaku);

    uint16_t GetStopCode(int n) const { return n == 0 ? m_stopCode[0] : n == 1 ? m_stopCode[1] : 0; }
    int GetStopCount() const { return m_nStopCount; }
    int GetHalfWidth() const { return m_nHalfWidth; }
    ADDRPTR GetTextStart() const { return m_textStart; }
    ADDRPTR GetTextEnd() const { return m_textEnd; }
    // Forgets the range of the entry last decoded (both become (0, 0)), as
    // before a search of a format that has no book text.
    void ClearTextRange() { m_textStart = m_textEnd = ADDRPTR(); }
    size_t GetTextLength() const { return m_nTextLength; }

private:
    struct RULE
    {
        uint16_t code;
        uint16_t value;
        uint8_t kind;
    };

    size_t Decode(const EMITTER_TABLE& table, char* pBuffer, size_t nCapacity,
                  size_t* pnLength, int bStopAtEntryEnd, uint32_t nPageLimit);
    ADDRPTR PhraseStart(const ADDRPTR& start);
    void Character(uint16_t code);
    void Escape(uint16_t code, const ADDRPTR& codeStart);
    // The stop rule at a keyword or indent code; 1 when the decoding ends.
    int StopRule(uint16_t code, uint16_t arg, const ADDRPTR& codeStart);

    CBookView* m_pBook;        // borrowed: the open book
    CTextRun m_run;
    CEBEscapes m_escapes;

    uint16_t m_stopCode[2] = {0, 0};
    int m_nStopCount = 1;
    int m_nHalfWidth = 0;
    std::vector<RULE> m_rules;

    // State of the decoding in progress.
    uint16_t m_curStop[2] = {0, 0};
    int m_nStopSeen = 0;
    int m_bStopAtEnd = 1;
    uint32_t m_nLimitPage = 0;

    ADDRPTR m_textStart;
    ADDRPTR m_textEnd;
    size_t m_nTextLength = 0;
};
