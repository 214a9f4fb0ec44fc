// CSearchWordList.cpp -- splitting a query into words, the method markers
// and the 8-bit forms of the words.
// Words are kept whole: the query is cut to 255 characters first, so a word
// has at most 255 characters and its folded or 8-bit form at most twice that.
#include "search/CSearchWordList.h"

#include <algorithm>
#include <iterator>

#include "common/SharedTypes.h"
#include "text/JCode.h"

namespace {

struct FOLD_ENTRY
{
    char16_t code;
    char form[3];
};

constexpr FOLD_ENTRY kFoldTable[] = {
#include "search/tables/AccentFold.inc"
};

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x3000;
}

bool IsOperator(char16_t c)
{
    return c == u'&' || c == u'|' || c == u'^';
}

// Shift_JIS of one UTF-16 unit (nothing when it has no code).
void AppendSjis(std::string& out, char16_t c)
{
    char buf[4];
    char16_t in[2] = {c, 0};
    int n = _wcstombs(buf, in, 1);
    out.append(buf, size_t(n > 0 ? n : 0));
}

std::string ToSjis(const std::u16string& s)
{
    std::string out(s.size() * 2 + 1, '\0');
    int n = _wcstombs(out.data(), s.c_str(), int(s.size()));
    out.resize(size_t(n > 0 ? n : 0));
    return out;
}

// text8 of a book-mode word: folded letters in ASCII, every other unit
// converted by itself (so each half of a surrogate pair is tried alone).
std::string FoldedSjis(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (const char* form = CSearchWordList::FoldLetter(c))
            out += form;
        else
            AppendSjis(out, c);
    }
    return out;
}

}  // namespace

const char* CSearchWordList::FoldLetter(char16_t c)
{
    const FOLD_ENTRY* end = std::end(kFoldTable);
    const FOLD_ENTRY* p = std::lower_bound(std::begin(kFoldTable), end, c,
                                           [](const FOLD_ENTRY& e, char16_t v) { return e.code < v; });
    return (p != end && p->code == c) ? p->form : nullptr;
}

CSearchWordList::CSearchWordList(const char16_t* query, int, int bUnaccented, int single, int method)
{
    if (query) {
        size_t n = 0;
        while (n < size_t(kMaxQuery) && query[n])
            ++n;
        szQuery.assign(query, n);
    }
    if (single)
        ParseSingle(bUnaccented, method);
    else
        ParseBook(method);
}

const QUERY_WORD* CSearchWordList::GetWord(int n) const
{
    return (n >= 0 && n < nCount) ? &aWords[n] : nullptr;
}

void CSearchWordList::AddWord(char op, size_t nFrom, size_t nTo, int method)
{
    while (nFrom < nTo && (IsBlank(szQuery[nFrom]) || szQuery[nFrom] == u'"'))
        ++nFrom;
    while (nTo > nFrom && (IsBlank(szQuery[nTo - 1]) || szQuery[nTo - 1] == u'"'))
        --nTo;
    QUERY_WORD& w = aWords[nCount++];
    w.op = op;
    w.method = method;
    w.text = szQuery.substr(nFrom, nTo - nFrom);
    w.text8.clear();
}

void CSearchWordList::ParseBook(int method)
{
    char op = '|';
    size_t nStart = 0;
    size_t i = 0;
    while (i < szQuery.size() && nCount < kMaxWords) {
        char16_t c = szQuery[i];
        if (c == u'"') {
            size_t close = szQuery.find(u'"', i + 1);
            i = (close == std::u16string::npos) ? szQuery.size() : close + 1;
            continue;
        }
        if (IsOperator(c)) {
            AddWord(op, nStart, i, method);
            op = char(c);
            nStart = i + 1;
        }
        ++i;
    }
    if (nCount < kMaxWords && nStart < szQuery.size())
        AddWord(op, nStart, szQuery.size(), method);
    SplitInnerWildcards();
    ApplyMarkers();
    for (int n = 0; n < nCount; ++n)
        aWords[n].text8 = FoldedSjis(aWords[n].text);
}

// ab*cd becomes ab* AND *cd: a forward search for ab and a backward one for
// cd. Only the first inner * of a word splits it.
void CSearchWordList::SplitInnerWildcards()
{
    for (int n = 0; n < nCount && nCount < kMaxWords; ++n) {
        const std::u16string& t = aWords[n].text;
        if (t.size() < 3)
            continue;
        size_t star = t.find(u'*', 1);
        if (star == std::u16string::npos || star == t.size() - 1)
            continue;
        std::move_backward(aWords + n + 1, aWords + nCount, aWords + nCount + 1);
        ++nCount;
        QUERY_WORD& tail = aWords[n + 1];
        tail.op = '&';
        tail.method = aWords[n].method;
        tail.text = aWords[n].text.substr(star);
        tail.text8.clear();
        aWords[n].text.resize(star + 1);
        ++n;
    }
}

void CSearchWordList::ApplyMarkers()
{
    for (int n = 0; n < nCount; ++n) {
        QUERY_WORD& w = aWords[n];
        if (w.text.empty())
            continue;
        char16_t c0 = w.text.front();
        char16_t cl = w.text.back();
        if (c0 == u'*' && cl == u'*')
            w.method = kSearchKeyword;
        else if (c0 == u'*')
            w.method = kSearchBackward;
        else if (c0 == u'+')
            w.method = kSearchCross;
        else if (c0 == u'@')
            w.method = kSearchKeyword;
        else if (cl == u'*')
            w.method = kSearchForward;
        else if (cl == u'/')
            w.method = kSearchExact;
        if (cl == u'*' || cl == u'/')
            w.text.pop_back();
        if (!w.text.empty() && (w.text.front() == u'*' || w.text.front() == u'+' || w.text.front() == u'@'))
            w.text.erase(0, 1);
    }
}

void CSearchWordList::ParseSingle(int bUnaccented, int method)
{
    QUERY_WORD& w = aWords[0];
    nCount = 1;
    w.op = '|';
    w.method = method;
    if (bUnaccented) {
        for (char16_t c : szQuery) {
            if (const char* form = FoldLetter(c))
                while (*form)
                    w.text += char16_t(*form++);
            else
                w.text += c;
        }
    } else {
        w.text = szQuery;
    }
    w.text8 = ToSjis(w.text);
}
