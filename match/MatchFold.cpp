// MatchFold.cpp -- folded forms of headwords and queries.
// Steps, in this order, each when its level is on: NFKC (width), full case
// folding, NFD with the combining marks dropped and NFC again (accents),
// katakana to hiragana (kana). Text of ASCII characters only takes a short
// path: lowercasing is all that any level does to it.
#include "match/MatchFold.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "text/PathText.h"

namespace {

bool IsAscii(std::u16string_view s)
{
    for (char16_t c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Runs an ICU transform that writes into a UTF-16 buffer, growing it once
// when the first try was too small. An error keeps the input unchanged.
template <class FN>
std::u16string Transform(const std::u16string& in, FN fn)
{
    std::u16string out(in.size() * 2 + 16, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = fn(reinterpret_cast<const UChar*>(in.data()), int32_t(in.size()),
                       reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.assign(size_t(n) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(err))
            return in;
        out.resize(size_t(n));
        return out;
    }
    return in;
}

std::u16string Normalize(const std::u16string& in, const UNormalizer2* pNorm)
{
    if (!pNorm)
        return in;
    return Transform(in, [&](const UChar* p, int32_t n, UChar* q, int32_t cap, UErrorCode* e) {
        return unorm2_normalize(pNorm, p, n, q, cap, e);
    });
}

const UNormalizer2* Instance(const char* szName, UNormalization2Mode mode)
{
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* p = unorm2_getInstance(nullptr, szName, mode, &err);
    return U_SUCCESS(err) ? p : nullptr;
}

// Valid UTF-16 of at most kMaxFoldInput units: lone surrogates become U+FFFD
// and a pair is never cut.
std::u16string Sanitize(std::u16string_view text)
{
    size_t n = std::min(text.size(), kMaxFoldInput);
    if (n < text.size() && n > 0 && U16_IS_LEAD(text[n - 1]))
        --n;
    std::u16string s(text.substr(0, n));
    for (size_t i = 0; i < s.size(); ++i) {
        if (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1]))
            ++i;
        else if (U16_IS_SURROGATE(s[i]))
            s[i] = 0xFFFD;
    }
    return s;
}

std::u16string DropMarks(const std::u16string& in)
{
    std::u16string d = Normalize(in, Instance("nfc", UNORM2_DECOMPOSE));
    std::u16string out;
    out.reserve(d.size());
    for (size_t i = 0; i < d.size();) {
        UChar32 c;
        size_t start = i;
        U16_NEXT(d.data(), i, d.size(), c);
        // The kana voicing marks make other words (か and が), so they stay.
        if (u_charType(c) == U_NON_SPACING_MARK && c != 0x3099 && c != 0x309A)
            continue;
        out.append(d, start, i - start);
    }
    return Normalize(out, Instance("nfc", UNORM2_COMPOSE));
}

void KatakanaToHiragana(std::u16string& s)
{
    for (char16_t& c : s) {
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            c = char16_t(c - 0x60);
    }
}

}  // namespace

std::u16string FoldText(std::u16string_view text, int nLevels)
{
    std::u16string s = Sanitize(text);
    if (nLevels == kFoldNone || s.empty())
        return s;
    if (IsAscii(s)) {
        if (nLevels & kFoldCase)
            for (char16_t& c : s)
                if (c >= u'A' && c <= u'Z')
                    c = char16_t(c + 32);
        return s;
    }
    if (nLevels & kFoldWidth)
        s = Normalize(s, Instance("nfkc", UNORM2_COMPOSE));
    if (nLevels & kFoldCase) {
        s = Transform(s, [](const UChar* p, int32_t n, UChar* q, int32_t cap, UErrorCode* e) {
            return u_strFoldCase(q, cap, p, n, U_FOLD_CASE_DEFAULT, e);
        });
    }
    if (nLevels & kFoldAccents)
        s = DropMarks(s);
    if (nLevels & kFoldKana)
        KatakanaToHiragana(s);
    return s;
}

int FoldsAsciiCaseVariantsAlike(std::u16string_view text, int nLevels)
{
    if (!(nLevels & kFoldCase))
        return 0;
    // Without normalisation every step maps each character alone.
    if (!(nLevels & kFoldWidth) || IsAscii(text))
        return 1;
    const UNormalizer2* pNfkc = Instance("nfkc", UNORM2_COMPOSE);
    if (!pNfkc)
        return 0;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (!unorm2_hasBoundaryBefore(pNfkc, c))
            return 0;
    }
    return 1;
}

std::string FoldUtf8(std::string_view text, int nLevels)
{
    bool bAscii = true;
    for (unsigned char c : text.substr(0, std::min(text.size(), kMaxFoldInput)))
        if (c >= 0x80) {
            bAscii = false;
            break;
        }
    if (bAscii) {
        std::string s(text.substr(0, std::min(text.size(), kMaxFoldInput)));
        if (nLevels & kFoldCase)
            for (char& c : s)
                if (c >= 'A' && c <= 'Z')
                    c = char(c + 32);
        return s;
    }
    return Utf16ToUtf8(FoldText(Utf8ToUtf16(text.substr(0, std::min(text.size(), kMaxFoldInput * 3))),
                                nLevels));
}

int ParseFoldLevels(std::string_view list)
{
    static const struct { const char* szName; int nLevel; } kNames[] = {
        {"case", kFoldCase}, {"width", kFoldWidth}, {"kana", kFoldKana},
        {"accents", kFoldAccents}, {"none", kFoldNone}, {"all", kFoldAll},
    };
    int nLevels = 0;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty())
            continue;
        int found = -1;
        for (const auto& n : kNames)
            if (name == n.szName)
                found = n.nLevel;
        if (found < 0)
            return -1;
        nLevels |= found;
    }
    return nLevels;
}

std::string FoldLevelNames(int nLevels)
{
    std::string out;
    const char* names[] = {"case", "width", "kana", "accents"};
    for (int i = 0; i < 4; ++i)
        if (nLevels & (1 << i)) {
            if (!out.empty())
                out += ',';
            out += names[i];
        }
    return out;
}
