// AsciiCase.h -- case of the ASCII letters only, whatever the locale: book
// file names, tag and scheme names, query letters and English words are
// folded with these. Bytes and units outside A-Z and a-z (Shift_JIS lead
// bytes, JIS X 0208 codes, UTF-16 kana) are left as they are, which
// std::tolower does not promise under every locale.
// Works on any character type: char, unsigned char (uint8_t), char16_t,
// char32_t.
#pragma once
#include <string_view>

template <typename C>
constexpr C ToUpperAscii(C c)
{
    return (c >= C('a') && c <= C('z')) ? C(c - C('a') + C('A')) : c;
}

template <typename C>
constexpr C ToLowerAscii(C c)
{
    return (c >= C('A') && c <= C('Z')) ? C(c - C('A') + C('a')) : c;
}

template <typename C>
constexpr bool IsAsciiLetter(C c)
{
    return (c >= C('A') && c <= C('Z')) || (c >= C('a') && c <= C('z'));
}

// True when a and b are the same but for the case of ASCII letters.
template <typename C>
constexpr bool EqualsNoCaseAscii(std::basic_string_view<C> a, std::basic_string_view<C> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
            return false;
    return true;
}

constexpr bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    return EqualsNoCaseAscii<char>(a, b);
}

// True when s starts with prefix but for the case of ASCII letters.
constexpr bool StartsWithNoCaseAscii(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsNoCaseAscii(s.substr(0, prefix.size()), prefix);
}
