// CRecordSink.h -- a caller's text buffer that record converters append to.
// Borrows the buffer (capacity nCap bytes, the final NUL included). A piece
// that does not fit with room for the NUL is dropped whole, and nothing is
// appended after it, so the text is always a clean prefix of the full one.
// The text is kept NUL-terminated after every append.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/CharBytes.h"

class CRecordSink
{
public:
    CRecordSink(char* szOut, size_t nCap) : m_p(szOut), m_nCap(szOut ? nCap : 0)
    {
        if (m_nCap)
            m_p[0] = 0;
        else
            m_bFull = true;
    }
    virtual ~CRecordSink() = default;

    void Put(std::string_view s)
    {
        if (m_bFull)
            return;
        if (s.size() >= m_nCap - m_nLen) {
            m_bFull = true;
            return;
        }
        std::memcpy(m_p + m_nLen, s.data(), s.size());
        m_nLen += s.size();
        m_p[m_nLen] = 0;
    }

    // Copies text one UTF-8 character at a time, so a cut never splits one.
    void PutText(std::string_view s)
    {
        if (!m_bFull && s.size() < m_nCap - m_nLen) {
            Put(s);
            return;
        }
        size_t i = 0;
        while (i < s.size() && !m_bFull) {
            size_t n = 1;
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0xC0)
                while (i + n < s.size() && n < 4 && IsUtf8Continuation(static_cast<unsigned char>(s[i + n])))
                    ++n;
            Put(s.substr(i, n));
            i += n;
        }
    }

    size_t Length() const { return m_nLen; }
    bool Full() const { return m_bFull; }

private:
    char* m_p;
    size_t m_nCap;
    size_t m_nLen = 0;
    bool m_bFull = false;
};
