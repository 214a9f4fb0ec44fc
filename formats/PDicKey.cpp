// PDicKey.cpp -- query forms and key comparison of PDIC dictionaries.
#include "formats/PDicKey.h"

#include "formats/Bocu1.h"
#include "text/Cp932.h"

namespace {

// Prepares a search text for one dictionary's encoding and orders stored keys against it.
// MakePDicQuery picks the form and the comparison length; ComparePDicKey brings a key to the same
// form and hands both to CompareOverN. NormalisePDicQuery is a separate step: MakePDicQuery does
// no folding, so a caller that needs it must normalise first.
constexpr size_t kMaxQuery = 1024;

// Katakana U+30A1-U+30F6 with voicing marks or in small form, and the
// plain full-size letter each is searched as.
char16_t PlainKatakana(char16_t c)
{
    switch (c) {
    case u'ガ': return u'カ'; case u'ギ': return u'キ'; case u'グ': return u'ク';
    case u'ゲ': return u'ケ'; case u'ゴ': return u'コ';
    case u'ザ': return u'サ'; case u'ジ': return u'シ'; case u'ズ': return u'ス';
    case u'ゼ': return u'セ'; case u'ゾ': return u'ソ';
    case u'ダ': return u'タ'; case u'ヂ': return u'チ'; case u'ヅ': return u'ツ';
    case u'デ': return u'テ'; case u'ド': return u'ト';
    case u'バ': case u'パ': return u'ハ';
    case u'ビ': case u'ピ': return u'ヒ';
    case u'ブ': case u'プ': return u'フ';
    case u'ベ': case u'ペ': return u'ヘ';
    case u'ボ': case u'ポ': return u'ホ';
    case u'ァ': return u'ア'; case u'ィ': return u'イ'; case u'ゥ': return u'ウ';
    case u'ェ': return u'エ'; case u'ォ': return u'オ'; case u'ッ': return u'ツ';
    case u'ャ': return u'ヤ'; case u'ュ': return u'ユ'; case u'ョ': return u'ヨ';
    case u'ヮ': return u'ワ'; case u'ヵ': return u'カ'; case u'ヶ': return u'ケ';
    default: return c;
    }
}

// Works as a prefix test: for the query "ca" with n 2, the key "cat" gives 0 and the key "c" gives
// -1, as its missing second unit reads as 0. With n 0 every key is equal.
template <typename T>
int CompareOverN(std::basic_string_view<T> key, std::basic_string_view<T> q, size_t n)
{
    using U = std::make_unsigned_t<T>;
    for (size_t i = 0; i < n; ++i) {
        const U a = i < key.size() ? U(key[i]) : 0;
        const U b = i < q.size() ? U(q[i]) : 0;
        if (a != b)
            return a < b ? -1 : 1;
        // Both texts ended at the same place; nothing after it is compared.
        if (a == 0)
            return 0;
    }
    return 0;
}

}  // namespace

PDIC_QUERY MakePDicQuery(std::u16string_view q, bool bBocu)
{
    PDIC_QUERY r;
    r.bBocu = bBocu;
    if (q.size() > kMaxQuery)
        q = q.substr(0, kMaxQuery);
    if (bBocu) {
        r.u.assign(q);
        r.n = r.u.size();
    } else {
        char buf[kMaxQuery + 1];
        const size_t n = Utf16ToCp932(buf, sizeof(buf), q.data(), q.size());
        r.b.assign(buf, n);
        // n counts bytes here, so a two-byte character adds 2.
        r.n = n;
    }
    return r;
}

std::u16string NormalisePDicQuery(std::u16string_view q)
{
    std::u16string s;
    // The limit applies to units read, so skipped apostrophes count towards it. "Don't-ガ" becomes
    // "dont カ".
    for (size_t i = 0; i < q.size() && i < kMaxQuery; ++i) {
        char16_t c = q[i];
        if (c == u'\'')
            continue;
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        else if (c == u'-')
            c = u' ';
        else
            c = PlainKatakana(c);
        s.push_back(c);
    }
    return s;
}

int ComparePDicKey(const PDIC_QUERY& q, std::string_view key, bool bCutAtTab, size_t* pnKeyLen)
{
    if (!q.bBocu) {
        // Without a tab find gives npos, and substr then keeps the whole key.
        if (bCutAtTab)
            key = key.substr(0, key.find('\t'));
        // Set after the cut, in bytes here. A result of 0 with this length equal to q.n means that
        // the whole key matched, not just its beginning.
        if (pnKeyLen)
            *pnKeyLen = key.size();
        // The sign is that of the key against the query, although the query is the first
        // parameter.
        return CompareOverN<char>(key, q.b, q.n);
    }
    // Decoded before the tab is looked for, so the cut, the reported length and q.n all count
    // UTF-16 units.
    std::u16string u = Bocu1ToU16String(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    if (bCutAtTab) {
        const size_t nTab = u.find(u'\t');
        if (nTab != std::u16string::npos)
            u.resize(nTab);
    }
    if (pnKeyLen)
        *pnKeyLen = u.size();
    return CompareOverN<char16_t>(u, q.u, q.n);
}
