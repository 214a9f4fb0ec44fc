// CHtmlWriter.h -- the output of one HTML conversion: a caller's buffer of
// UTF-16 units with its capacity, and the stack of anchors whose targets are
// patched in when their end tags arrive.
// Borrows the buffer (set by Begin) for the length of one conversion.
// Invariants: every append writes its piece whole followed by a 0 unit, or,
// when count + piece length would reach the capacity, writes nothing; the
// count never exceeds capacity - 1, so the buffer is always terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHtmlWriter
{
public:
    // Pending anchors that can wait for their end tags at once; nesting in
    // real books is shallow, deeper anchors keep their placeholders.
    static constexpr size_t kMaxAnchors = 32;

    CHtmlWriter() = default;
    virtual ~CHtmlWriter() = default;

    // Starts writing at the beginning of pOut (nCap units, 0 included) with
    // an empty anchor stack. A capacity of 0 accepts nothing.
    void Begin(char16_t* pOut, size_t nCap);

    // Shift_JIS text through the code page 932 converter.
    int AppendSjis(const char* pText, size_t n);
    // 8-bit text whose bytes become units of the same value.
    int AppendBytes(const char* pText, size_t n);
    int AppendBytes(const char* szText);
    int AppendUtf16(const char16_t* pText, size_t n);
    // printf-style ASCII markup (at most 511 bytes once formatted).
    int AppendFormat(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    // Each returns 1 when the piece was written, 0 when it was dropped.

    size_t Count() const { return m_nCount; }

    // Remembers the placeholder that starts at output position nPos: 1, or
    // 0 when the stack is full (the anchor is then counted, so that its end
    // does not take the placeholder of the anchor around it).
    int PushAnchor(size_t nPos);
    // 1 and the most recent placeholder's position, or 0 when none waits or
    // the most recent anchor could not wait.
    int PopAnchor(size_t& nPos);
    // Overwrites n units from nPos with ASCII text, within what was written.
    void Patch(size_t nPos, const char* pText, size_t n);

private:
    bool Fits(size_t n) const { return m_nCap > 0 && n < m_nCap - m_nCount; }
    // The one UTF-16 unit of the Shift_JIS character of n bytes at p, or
    // kNoUnit when the converter gives anything else for it.
    static char16_t CharUnit(const char* p, size_t n);

    // Units of Shift_JIS characters, indexed by the byte of a single-byte
    // character or lead byte << 8 | trail byte of a double-byte one: 0 not
    // yet converted, kNoUnit not one unit. Filled as characters are met.
    static constexpr size_t kUnitTable = 0x10000;
    static constexpr char16_t kNoUnit = 0xFFFF;

    char16_t* m_pOut = nullptr;   // borrowed: the caller's output buffer
    size_t m_nCap = 0;
    size_t m_nCount = 0;
    size_t m_anchors[kMaxAnchors] = {};
    size_t m_nAnchors = 0;
    size_t m_nOverflow = 0;       // anchors pushed onto the full stack
    std::u16string m_scratch;     // one converted Shift_JIS run
    std::vector<char16_t> m_units;   // kUnitTable entries once a run was converted
};
