// CTextRun.h -- one decoding of book text: the read position in the book
// (through the reader's block cursor), the limits of the decoding, the
// emitter table in use and the context handed to the emitters.
// Borrows a view of the open book and, during a decoding, the emitter table
// and the caller's output buffer. Begin() starts a decoding; everything else
// is valid until the next Begin().
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/SharedTypes.h"
#include "reader/DecodeContext.h"
#include "reader/EBEmitters.h"

class CBookView;
struct AREA_INFO;

class CTextRun
{
public:
    // Codes of 0x0000 in a row that end a decoding: one page of zero bytes,
    // which is what a reader gives past the end of its file.
    static constexpr int kMaxZeroRun = 1024;

    explicit CTextRun(CBookView* pBook);
    virtual ~CTextRun();

    // Starts a decoding at the reader's current position: clears the context,
    // sets the output buffer (pBuffer[0] = NUL when nCapacity > 0), the table,
    // the last page to read and the id of the area being read (-1: none).
    void Begin(const EMITTER_TABLE& table, char* pBuffer, size_t nCapacity,
               uint32_t nEndPage, int64_t nAreaId, int bHalfWidth);

    CBookView& Book() { return *m_pBook; }
    DECODE_CONTEXT& Context() { return m_ctx; }

    // The book being read.
    int IsEpwing() const;             // reader type 1 (EPWING or S-EBXA)
    int IsSebxa() const;
    int IsEBG() const;
    int64_t AreaId() const { return m_nAreaId; }
    // The text lies in a graphic-menu area (ids 0x0E, 0x0F, 0x10, 0x11, 0xEE, 0xEF).
    int InMenuArea() const;
    uint32_t EndPage() const { return m_nEndPage; }

    // Reading. ReadCode gives one code: in EBG mode a single byte unless it
    // is 0x1F or the first byte of a narrow gaiji, otherwise two bytes.
    uint16_t ReadCode();
    uint16_t ReadWord();
    uint8_t ReadByte();
    // n bytes of packed decimal; -1 when a digit is above 9.
    int Bcd(int n);
    // A page as 4 bytes and an offset as 2 bytes of packed decimal.
    ADDRPTR ReadAddress();
    // The read position; an offset of 2048 is given as the next page.
    ADDRPTR Tell() const;
    void Seek(const ADDRPTR& pos);
    // The position is beyond the last page, or a page of zero codes was read.
    int PastEnd() const { return PastPage(m_nEndPage); }
    // The same with another last page (reads outside the area being decoded).
    int PastPage(uint32_t nLastPage) const;
    // Last page of the area holding pos, or the reader's last page.
    uint32_t LastPageAt(const ADDRPTR& pos) const;
    // The area with this id, where 0x90 falls back to 0x91 and 0x70 to 0x71.
    const AREA_INFO* FindTargetArea(uint32_t id) const;

    // Writing: calls the emitter of the slot (nothing when it is empty).
    // A piece that did not fit sets the stop flag. Returns the emitter's result.
    int Emit(int nSlot);
    int HasSlot(int nSlot) const;
    // Ends the decoding; the text end is moved back nBack bytes from where
    // the decoding stopped.
    void End(int nBack);
    int Stopped() const { return m_ctx.bStop; }
    int EndBack() const { return m_nEndBack; }

private:
    CBookView* m_pBook;               // borrowed: the open book
    const EMITTER_TABLE* m_pTable = nullptr;   // borrowed: constant tables
    DECODE_CONTEXT m_ctx;
    uint32_t m_nEndPage = 0;
    int64_t m_nAreaId = -1;
    int m_nZeroRun = 0;
    int m_nEndBack = 0;
};
