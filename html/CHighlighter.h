// CHighlighter.h -- marks the words of a query in finished HTML with
// <span class="key"> elements, leaving tags, web addresses and character
// references whole.
// Owns the word list of the last query and a copy of the HTML being marked;
// both keep their room between calls, so marking does not allocate once the
// largest page has been seen.
#pragma once
#include <cstddef>
#include <string>

class CHighlighter
{
public:
    static constexpr size_t kMaxWords = 16;
    static constexpr size_t kMaxWordLen = 255;
    // Units added around each marked word: <span class="key"> and </span>.
    static constexpr size_t kSpanUnits = 25;

    CHighlighter() = default;
    virtual ~CHighlighter() = default;

    // Takes the words of a book query as the search sees them (operators,
    // quotes and markers removed, an inner '*' splitting a word in two).
    // Returns the number of words.
    size_t SetQuery(const char16_t* szQuery);
    size_t GetWordCount() const { return m_nWords; }
    std::u16string_view GetWord(size_t n) const;

    // Marks the words in pHtml (nLen units of a buffer of nCap, nCap > 0).
    // A word is marked only while the grown HTML and its 0 fit in nCap.
    // Returns the new length; the HTML is 0-terminated there.
    size_t Mark(char16_t* pHtml, size_t nLen, size_t nCap);

private:
    void AddWord(std::u16string_view w);

    char16_t m_words[kMaxWords][kMaxWordLen] = {};
    size_t m_nWordLen[kMaxWords] = {};
    size_t m_nWords = 0;
    std::u16string m_source;   // the HTML as it was before marking
};
