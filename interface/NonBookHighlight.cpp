// NonBookHighlight.cpp -- the query marked in entry text of the formats that
// are not books. The walk skips a tag up to its '>', a character reference
// up to its ';', and an address after "http:" or "https:" (its slashes and
// every ASCII character that is not a control character, a blank or '<').
// Each match gets the 18 units of <span class="key"> before it and the 7 of
// </span> after it; the text after the match moves up by those 25 units.
#include "interface/NonBookHighlight.h"

#include <cstring>
#include <string_view>

#include "html/MatchKey.h"

namespace {

constexpr std::u16string_view kOpen = u"<span class=\"key\">";
constexpr std::u16string_view kClose = u"</span>";
constexpr int kSpanUnits = int(kOpen.size() + kClose.size());   // 25

bool StartsWith(const char16_t* p, int nLeft, std::u16string_view s)
{
    return nLeft >= int(s.size()) && std::u16string_view(p, s.size()) == s;
}

// Inserts s at nPos of a text of *pnLen units (room checked by the caller).
void Insert(char16_t* pText, int* pnLen, int nPos, std::u16string_view s)
{
    std::memmove(pText + nPos + s.size(), pText + nPos, size_t(*pnLen - nPos) * sizeof(char16_t));
    std::memcpy(pText + nPos, s.data(), s.size() * sizeof(char16_t));
    *pnLen += int(s.size());
}

}  // namespace

int HighlightNonBookText(char16_t* pText, int nLen, int nCap, const char16_t* szQuery)
{
    if (!pText || nLen < 0 || nCap < 1 || nLen >= nCap)
        return nLen < 0 ? 0 : nLen;
    const int nQuery = szQuery ? int(std::char_traits<char16_t>::length(szQuery)) : 0;
    if (nQuery == 0)
        return nLen;
    int n = nLen;
    int i = 0;
    while (i < n && pText[i] != 0 && n + kSpanUnits < nCap) {
        const char16_t c = pText[i];
        if (c == u'<' || c == u'&') {
            const char16_t end = c == u'<' ? u'>' : u';';
            while (i < n && pText[i] != 0 && pText[i] != end)
                ++i;
            ++i;
            continue;
        }
        const bool bHttp = StartsWith(pText + i, n - i, u"http:");
        const bool bHttps = !bHttp && StartsWith(pText + i, n - i, u"https:");
        if (bHttp || bHttps) {
            i += bHttp ? 5 : 6;
            while (i < n && pText[i] == u'/')
                ++i;
            while (i < n && pText[i] < 0x80 && pText[i] > 0x20 && pText[i] != 0x7F && pText[i] != u'<')
                ++i;
            continue;
        }
        int nConsumed = 0;
        if (MatchKeyN(pText + i, size_t(n - i), szQuery, nQuery, &nConsumed) == 0 && nConsumed > 0 &&
            nConsumed <= n - i) {
            Insert(pText, &n, i, kOpen);
            i += int(kOpen.size()) + nConsumed;
            Insert(pText, &n, i, kClose);
            i += int(kClose.size());
        } else {
            ++i;
        }
    }
    pText[n] = 0;
    return n;
}
