// CSearchWordList.h -- a search query split into query words. Each word has
// the operator that joins it to the words before it, its search method and
// two forms: UTF-16 and 8-bit Shift_JIS with modified Latin letters spelled
// in ASCII.
// Book mode (ParseBook) reads the query syntax: words joined by & (AND),
// | (OR) and ^ (NOT); double quotes make operators plain text; a leading *
// asks for a backward search, a final * for a forward one, both for a keyword
// search; a leading + a cross search, a leading @ a keyword search, a final /
// an exact search; an inner * splits a word into a forward and a backward
// part joined by AND. Single-word mode (ParseSingle) takes the whole query as
// one word, optionally with modified Latin letters folded to ASCII.
// The list owns copies of everything; it is built once by the constructor.
#pragma once
#include <string>

struct QUERY_WORD
{
    char op = '|';          // '|' OR (always for the first word), '&' AND, '^' NOT
    int method = 0;         // search method; -1 leaves the choice to the options
    std::u16string text;    // the word
    std::string text8;      // the word in Shift_JIS, modified Latin letters spelled in ASCII
};

class CSearchWordList
{
public:
    static constexpr int kMaxWords = 16;
    static constexpr int kMaxQuery = 255;   // characters of the query that are read

    // query may be null (no words). bWordMode is accepted for the callers'
    // sake and not used; bUnaccented matters only in single-word mode.
    CSearchWordList(const char16_t* query, int bWordMode, int bUnaccented, int single, int method);
    virtual ~CSearchWordList() = default;

    int GetCount() const { return nCount; }
    // Word n, or null when n is out of range.
    const QUERY_WORD* GetWord(int n) const;
    const std::u16string& GetQuery() const { return szQuery; }

    // The ASCII spelling of a modified Latin letter, or null when it has none.
    static const char* FoldLetter(char16_t c);

private:
    void ParseBook(int method);
    void ParseSingle(int bUnaccented, int method);
    // Appends a word made of the query's characters [nFrom, nTo).
    void AddWord(char op, size_t nFrom, size_t nTo, int method);
    void SplitInnerWildcards();
    void ApplyMarkers();

    int nCount = 0;
    QUERY_WORD aWords[kMaxWords];
    std::u16string szQuery;
};
