// CHtmlWriter.cpp -- appends whole pieces to the conversion's output buffer.
// Shift_JIS runs are converted into a scratch string first, so that a run
// that does not fit leaves the output untouched.
#include "html/CHtmlWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "text/Cp932.h"
#include "text/CharBytes.h"

void CHtmlWriter::Begin(char16_t* pOut, size_t nCap)
{
    m_pOut = pOut;
    m_nCap = pOut ? nCap : 0;
    m_nCount = 0;
    m_nAnchors = 0;
    m_nOverflow = 0;
    if (m_nCap > 0)
        m_pOut[0] = 0;
}

int CHtmlWriter::AppendUtf16(const char16_t* pText, size_t n)
{
    if (!Fits(n))
        return 0;
    std::memcpy(m_pOut + m_nCount, pText, n * sizeof(char16_t));
    m_nCount += n;
    m_pOut[m_nCount] = 0;
    return 1;
}

int CHtmlWriter::AppendBytes(const char* pText, size_t n)
{
    if (!Fits(n))
        return 0;
    for (size_t i = 0; i < n; ++i)
        m_pOut[m_nCount + i] = static_cast<uint8_t>(pText[i]);
    m_nCount += n;
    m_pOut[m_nCount] = 0;
    return 1;
}

int CHtmlWriter::AppendBytes(const char* szText)
{
    return AppendBytes(szText, std::strlen(szText));
}

char16_t CHtmlWriter::CharUnit(const char* p, size_t n)
{
    char16_t out[4];
    return Cp932ToUtf16(out, 4, p, n) == 1 && out[0] != 0 ? out[0] : kNoUnit;
}

int CHtmlWriter::AppendSjis(const char* pText, size_t n)
{
    if (n == 0)
        return 1;
    // A Shift_JIS run never converts to more units than it has bytes.
    m_scratch.resize(n + 1);
    // Character by character through the units already known: the text
    // between two tags or gaiji is often a few characters, and a call of
    // the converter costs more than converting them. Code page 932 keeps
    // no state between characters, so this gives what the converter gives
    // for the run, as long as every character is one unit; a run holding
    // anything else (a stray lead byte, a byte the converter rejects) is
    // converted whole.
    if (m_units.empty())
        m_units.assign(kUnitTable, 0);
    size_t nUnits = 0;
    bool bWhole = false;
    for (size_t i = 0; i < n && !bWhole;) {
        const uint8_t b = uint8_t(pText[i]);
        const bool bLead = IsSjisLead(b);
        const size_t nLen = bLead ? 2 : 1;
        if (n - i < nLen) {
            bWhole = true;
            break;
        }
        const size_t nKey = bLead ? (size_t(b) << 8) | uint8_t(pText[i + 1]) : b;
        char16_t u = m_units[nKey];
        if (u == 0)
            u = m_units[nKey] = CharUnit(pText + i, nLen);
        if (u == kNoUnit)
            bWhole = true;
        m_scratch[nUnits++] = u;
        i += nLen;
    }
    if (bWhole)
        nUnits = Cp932ToUtf16(m_scratch.data(), n + 1, pText, n);
    return AppendUtf16(m_scratch.data(), nUnits);
}

int CHtmlWriter::AppendFormat(const char* szFormat, ...)
{
    char piece[512];
    va_list args;
    va_start(args, szFormat);
    int n = std::vsnprintf(piece, sizeof piece, szFormat, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= sizeof piece)
        return 0;
    return AppendBytes(piece, static_cast<size_t>(n));
}

int CHtmlWriter::PushAnchor(size_t nPos)
{
    if (m_nAnchors >= kMaxAnchors) {
        ++m_nOverflow;
        return 0;
    }
    m_anchors[m_nAnchors++] = nPos;
    return 1;
}

int CHtmlWriter::PopAnchor(size_t& nPos)
{
    if (m_nOverflow > 0) {
        --m_nOverflow;
        return 0;
    }
    if (m_nAnchors == 0)
        return 0;
    nPos = m_anchors[--m_nAnchors];
    return 1;
}

void CHtmlWriter::Patch(size_t nPos, const char* pText, size_t n)
{
    if (nPos > m_nCount || n > m_nCount - nPos)
        return;
    for (size_t i = 0; i < n; ++i)
        m_pOut[nPos + i] = static_cast<uint8_t>(pText[i]);
}
