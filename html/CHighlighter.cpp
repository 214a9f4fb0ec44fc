// CHighlighter.cpp -- query words in HTML. The HTML is copied aside and
// written back in one pass, inserting spans as words are found, so that the
// cost stays linear in the page length however many words match.
#include "html/CHighlighter.h"

#include <cstring>

#include "html/MatchKey.h"
#include "search/CSearchWordList.h"

namespace {

constexpr char16_t kSpanOpen[] = u"<span class=\"key\">";
constexpr char16_t kSpanClose[] = u"</span>";
constexpr size_t kSpanOpenLen = sizeof kSpanOpen / sizeof(char16_t) - 1;
constexpr size_t kSpanCloseLen = sizeof kSpanClose / sizeof(char16_t) - 1;
static_assert(kSpanOpenLen + kSpanCloseLen == CHighlighter::kSpanUnits);

// A character reference "&...;" is taken whole when its ';' comes within
// this many units: the longest written is "&#" with seven digits.
constexpr size_t kMaxReference = 9;

bool StartsWithAscii(const char16_t* p, size_t n, const char* sz)
{
    size_t k = std::strlen(sz);
    if (n < k)
        return false;
    for (size_t i = 0; i < k; ++i)
        if (p[i] != char16_t(uint8_t(sz[i])))
            return false;
    return true;
}

bool IsUrlUnit(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return c < 0x80 && c != 0 && std::strchr("-_.!~*'();/?:@&=+$,%#", char(c)) != nullptr;
}

}  // namespace

void CHighlighter::AddWord(std::u16string_view w)
{
    if (m_nWords >= kMaxWords)
        return;
    size_t n = std::min(w.size(), kMaxWordLen);
    std::memcpy(m_words[m_nWords], w.data(), n * sizeof(char16_t));
    m_nWordLen[m_nWords++] = n;
}

std::u16string_view CHighlighter::GetWord(size_t n) const
{
    if (n >= m_nWords)
        return {};
    return std::u16string_view(m_words[n], m_nWordLen[n]);
}

size_t CHighlighter::SetQuery(const char16_t* szQuery)
{
    m_nWords = 0;
    if (szQuery == nullptr)
        return 0;
    // Book syntax, word mode on, accents as typed: the words the search ran.
    CSearchWordList list(szQuery, 1, 0, 0, 0);
    for (int i = 0; i < list.GetCount(); ++i) {
        const QUERY_WORD* pWord = list.GetWord(i);
        if (pWord != nullptr)
            AddWord(pWord->text);
    }
    return m_nWords;
}

size_t CHighlighter::Mark(char16_t* pHtml, size_t nLen, size_t nCap)
{
    if (pHtml == nullptr || nCap == 0)
        return 0;
    nLen = std::min(nLen, nCap - 1);
    m_source.assign(pHtml, nLen);
    const char16_t* src = m_source.data();
    size_t i = 0;   // next unit of the source
    size_t o = 0;   // units written back
    auto copy = [&](size_t n) {
        std::memmove(pHtml + o, src + i, n * sizeof(char16_t));
        i += n;
        o += n;
    };
    while (i < nLen) {
        const char16_t* p = src + i;
        const size_t nRest = nLen - i;
        if (StartsWithAscii(p, nRest, "http://") || StartsWithAscii(p, nRest, "https://") ||
            StartsWithAscii(p, nRest, "ftp://")) {
            size_t n = 0;
            while (n < nRest && IsUrlUnit(p[n]))
                ++n;
            copy(n);
            continue;
        }
        if (*p == u'<') {
            size_t n = 0;
            while (n < nRest && p[n] != u'>')
                ++n;
            copy(std::min(n + 1, nRest));
            continue;
        }
        size_t nCovered = 0;
        for (size_t w = 0; w < m_nWords && nCovered == 0; ++w) {
            int k = 0;
            if (m_nWordLen[w] > 0 && MatchKeyN(p, nRest, m_words[w], int(m_nWordLen[w]), &k) == 0 && k > 0)
                nCovered = size_t(k);
        }
        // Text never holds a bare '<': a word with one matched the start of
        // a tag, and a span around it would cut the tag.
        if (nCovered > 0 && std::char_traits<char16_t>::find(p, nCovered, u'<') != nullptr)
            nCovered = 0;
        if (nCovered > 0) {
            // The length the HTML has now: what is written plus what is left.
            if (o + nRest + kSpanUnits < nCap) {
                std::memcpy(pHtml + o, kSpanOpen, kSpanOpenLen * sizeof(char16_t));
                o += kSpanOpenLen;
                copy(nCovered);
                std::memcpy(pHtml + o, kSpanClose, kSpanCloseLen * sizeof(char16_t));
                o += kSpanCloseLen;
            } else {
                copy(nCovered);
            }
            continue;
        }
        // A character reference is one character: never split it.
        size_t nStep = 1;
        if (*p == u'&') {
            for (size_t j = 1; j <= kMaxReference && j < nRest; ++j) {
                if (p[j] == u';') {
                    nStep = j + 1;
                    break;
                }
                if (p[j] == u'&' || p[j] == u'<')
                    break;
            }
        }
        copy(nStep);
    }
    pHtml[o] = 0;
    return o;
}
