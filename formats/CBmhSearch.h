// CBmhSearch.h -- Boyer-Moore-Horspool substring search over bytes or
// UTF-16 units.
// Copies its pattern. The shift table is indexed by the low 8 bits of a
// unit; for wider units several units share an entry, which keeps each
// shift a safe (smallest) one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

template <typename T>
class CBmhSearch
{
public:
    explicit CBmhSearch(std::basic_string_view<T> pattern) : m_pattern(pattern)
    {
        const size_t m = m_pattern.size();
        for (size_t& n : m_shift)
            n = m;
        for (size_t i = 0; i + 1 < m; ++i)
            m_shift[Slot(m_pattern[i])] = m - 1 - i;
    }
    virtual ~CBmhSearch() = default;

    // True when the pattern occurs in text (never for an empty pattern).
    bool Find(std::basic_string_view<T> text) const
    {
        const size_t m = m_pattern.size();
        if (m == 0 || text.size() < m)
            return false;
        size_t nPos = 0;
        while (nPos <= text.size() - m) {
            const T last = text[nPos + m - 1];
            if (last == m_pattern[m - 1] &&
                std::char_traits<T>::compare(text.data() + nPos, m_pattern.data(), m - 1) == 0)
                return true;
            nPos += m_shift[Slot(last)];
        }
        return false;
    }

private:
    static size_t Slot(T c) { return size_t(std::make_unsigned_t<T>(c)) & 0xFF; }

    std::basic_string<T> m_pattern;
    size_t m_shift[256];
};
