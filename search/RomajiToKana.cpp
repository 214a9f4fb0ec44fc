// RomajiToKana.cpp -- romaji to kana by exact look-up of the syllable being
// typed. The pending syllable is at most 3 letters in the table; letters that
// start no syllable stay pending, which makes the result 0.
#include "search/RomajiToKana.h"

#include <cstring>
#include <string>

#include "text/JCode.h"
#include "text/AsciiCase.h"

namespace {

struct ROMAJI
{
    // Key in capitals, compared whole with the pending letters, so input must be put in upper case
    // before the look-up.
    const char* roma;
    const char16_t* kana;
};

// Order is free, since the look-up scans for an exact match. No key may be the beginning of a
// longer one: a syllable converts as soon as it matches, so the longer key would never be reached.
// That is why a lone N has no entry and is handled in RomajiToKana.
constexpr ROMAJI kRomaji[] = {
    {"A", u"あ"}, {"I", u"い"}, {"U", u"う"}, {"E", u"え"}, {"O", u"お"},
    {"BA", u"ば"}, {"BI", u"び"}, {"BU", u"ぶ"}, {"BE", u"べ"}, {"BO", u"ぼ"},
    {"BYA", u"びゃ"}, {"BYI", u"びぃ"}, {"BYU", u"びゅ"}, {"BYE", u"びぇ"}, {"BYO", u"びょ"},
    {"CA", u"か"}, {"CU", u"く"}, {"CO", u"こ"}, {"CHA", u"ちゃ"}, {"CHI", u"ち"},
    {"CHU", u"ちゅ"}, {"CHE", u"ちぇ"}, {"CHO", u"ちょ"}, {"CYA", u"ちゃ"}, {"CYI", u"ちぃ"},
    {"CYU", u"ちゅ"}, {"CYE", u"ちぇ"}, {"CYO", u"ちょ"}, {"DA", u"だ"}, {"DI", u"ぢ"},
    {"DU", u"づ"}, {"DE", u"で"}, {"DO", u"ど"}, {"DHA", u"でゃ"}, {"DHI", u"でぃ"},
    {"DHU", u"でゅ"}, {"DHE", u"でぇ"}, {"DHO", u"でょ"}, {"DYA", u"ぢゃ"}, {"DYI", u"ぢぃ"},
    {"DYU", u"ぢゅ"}, {"DYE", u"ぢぇ"}, {"DYO", u"ぢょ"}, {"FA", u"ふぁ"}, {"FI", u"ふぃ"},
    {"FU", u"ふ"}, {"FE", u"ふぇ"}, {"FO", u"ふぉ"}, {"FYA", u"ふゃ"}, {"FYI", u"ふぃ"},
    {"FYU", u"ふゅ"}, {"FYE", u"ふぇ"}, {"FYO", u"ふょ"}, {"GA", u"が"}, {"GI", u"ぎ"},
    {"GU", u"ぐ"}, {"GE", u"げ"}, {"GO", u"ご"}, {"GWA", u"ぐゎ"}, {"GWI", u"ぐぃ"},
    {"GWU", u"ぐぅ"}, {"GWE", u"ぐぇ"}, {"GWO", u"ぐぉ"}, {"GYA", u"ぎゃ"}, {"GYI", u"ぎぃ"},
    {"GYU", u"ぎゅ"}, {"GYE", u"ぎぇ"}, {"GYO", u"ぎょ"}, {"HA", u"は"}, {"HI", u"ひ"},
    {"HU", u"ふ"}, {"HE", u"へ"}, {"HO", u"ほ"}, {"HYA", u"ひゃ"}, {"HYI", u"ひぃ"},
    {"HYU", u"ひゅ"}, {"HYE", u"ひぇ"}, {"HYO", u"ひょ"}, {"JA", u"じゃ"}, {"JI", u"じ"},
    {"JU", u"じゅ"}, {"JE", u"じぇ"}, {"JO", u"じょ"}, {"JYA", u"じゃ"}, {"JYI", u"じぃ"},
    {"JYU", u"じゅ"}, {"JYE", u"じぇ"}, {"JYO", u"じょ"}, {"KA", u"か"}, {"KI", u"き"},
    {"KU", u"く"}, {"KE", u"け"}, {"KO", u"こ"}, {"KWA", u"くゎ"}, {"KWI", u"くぃ"},
    {"KWU", u"くぅ"}, {"KWE", u"くぇ"}, {"KWO", u"くぉ"}, {"KYA", u"きゃ"}, {"KYI", u"きぃ"},
    {"KYU", u"きゅ"}, {"KYE", u"きぇ"}, {"KYO", u"きょ"}, {"LA", u"ら"}, {"LI", u"り"},
    {"LU", u"る"}, {"LE", u"れ"}, {"LO", u"ろ"}, {"LYA", u"りゃ"}, {"LYI", u"りぃ"},
    {"LYU", u"りゅ"}, {"LYE", u"りぇ"}, {"LYO", u"りょ"}, {"MA", u"ま"}, {"MI", u"み"},
    {"MU", u"む"}, {"ME", u"め"}, {"MO", u"も"}, {"MYA", u"みゃ"}, {"MYI", u"みぃ"},
    {"MYU", u"みゅ"}, {"MYE", u"みぇ"}, {"MYO", u"みょ"}, {"N'", u"ん"}, {"NN", u"ん"},
    {"NA", u"な"}, {"NI", u"に"}, {"NU", u"ぬ"}, {"NE", u"ね"}, {"NO", u"の"},
    {"NYA", u"にゃ"}, {"NYI", u"にぃ"}, {"NYU", u"にゅ"}, {"NYE", u"にぇ"}, {"NYO", u"にょ"},
    {"PA", u"ぱ"}, {"PI", u"ぴ"}, {"PU", u"ぷ"}, {"PE", u"ぺ"}, {"PO", u"ぽ"},
    {"PYA", u"ぴゃ"}, {"PYI", u"ぴぃ"}, {"PYU", u"ぴゅ"}, {"PYE", u"ぴぇ"}, {"PYO", u"ぴょ"},
    {"QA", u"くぁ"}, {"QI", u"くぃ"}, {"QU", u"く"}, {"QE", u"くぇ"}, {"QO", u"くぉ"},
    {"QWA", u"くゎ"}, {"QWI", u"くぃ"}, {"QWU", u"くぅ"}, {"QWE", u"くぇ"}, {"QWO", u"くぉ"},
    {"RA", u"ら"}, {"RI", u"り"}, {"RU", u"る"}, {"RE", u"れ"}, {"RO", u"ろ"},
    {"RYA", u"りゃ"}, {"RYI", u"りぃ"}, {"RYU", u"りゅ"}, {"RYE", u"りぇ"}, {"RYO", u"りょ"},
    {"SA", u"さ"}, {"SI", u"し"}, {"SU", u"す"}, {"SE", u"せ"}, {"SO", u"そ"},
    {"SHA", u"しゃ"}, {"SHI", u"し"}, {"SHU", u"しゅ"}, {"SHE", u"しぇ"}, {"SHO", u"しょ"},
    {"SYA", u"しゃ"}, {"SYI", u"し"}, {"SYU", u"しゅ"}, {"SYE", u"しぇ"}, {"SYO", u"しょ"},
    {"TA", u"た"}, {"TI", u"ち"}, {"TU", u"つ"}, {"TE", u"て"}, {"TO", u"と"},
    {"TYA", u"ちゃ"}, {"TYI", u"ちぃ"}, {"TYU", u"ちゅ"}, {"TYE", u"ちぇ"}, {"TYO", u"ちょ"},
    {"THA", u"てゃ"}, {"THI", u"てぃ"}, {"THU", u"てゅ"}, {"THE", u"てぇ"}, {"THO", u"てょ"},
    {"TSA", u"つぁ"}, {"TSI", u"つぃ"}, {"TSU", u"つ"}, {"TSE", u"つぇ"}, {"TSO", u"つぉ"},
    {"VA", u"ヴァ"}, {"VI", u"ヴィ"}, {"VU", u"ヴ"}, {"VE", u"ヴェ"}, {"VO", u"ヴォ"},
    {"WA", u"わ"}, {"WI", u"うぃ"}, {"WU", u"う"}, {"WE", u"うぇ"}, {"WO", u"を"},
    {"XA", u"ぁ"}, {"XI", u"ぃ"}, {"XU", u"ぅ"}, {"XE", u"ぇ"}, {"XO", u"ぉ"},
    {"XKA", u"ヵ"}, {"XCA", u"ヵ"}, {"XKE", u"ヶ"}, {"XTU", u"っ"}, {"XWA", u"ゎ"},
    {"XYA", u"ゃ"}, {"XYI", u"ぃ"}, {"XYU", u"ゅ"}, {"XYE", u"ぇ"}, {"XYO", u"ょ"},
    {"YA", u"や"}, {"YI", u"い"}, {"YU", u"ゆ"}, {"YE", u"いぇ"}, {"YO", u"よ"},
    {"ZA", u"ざ"}, {"ZI", u"じ"}, {"ZU", u"ず"}, {"ZE", u"ぜ"}, {"ZO", u"ぞ"},
    {"ZYA", u"じゃ"}, {"ZYI", u"じぃ"}, {"ZYU", u"じゅ"}, {"ZYE", u"じぇ"}, {"ZYO", u"じょ"},
    {"-", u"ー"},
};

// Bounds the pending text when the input has gone wrong: letters that match nothing pile up until
// the loop stops, and the non-empty rest makes the result 0.
constexpr int kMaxPending = 64;
constexpr char16_t kSmallTsu[] = u"っ";
constexpr char16_t kSyllabicN[] = u"ん";

// Null means either an unfinished syllable or an impossible one; the caller can't tell which and
// simply keeps collecting letters.
const char16_t* Lookup(const std::string& pending)
{
    for (const ROMAJI& r : kRomaji)
        if (pending == r.roma)
            return r.kana;
    return nullptr;
}

// Output with its capacity: an append that would not fit with the terminator
// is refused whole.
struct OUT_BUF
{
    char* p;
    // Counts the terminator, while nLen does not, so nLen stays below nCap.
    int nCap;
    int nLen = 0;

    bool Append(const char16_t* kana)
    {
        // The longest table entry is two kana, four bytes in Shift_JIS, so this leaves ample room.
        char buf[16];
        int n = _wcstombs(buf, kana, int(std::char_traits<char16_t>::length(kana)));
        // Equality is refused too, because the terminator needs a byte: with nCap 5 and nLen 2,
        // two bytes fit, but with nLen 3 they do not.
        if (n < 0 || n >= nCap - nLen)
            return false;
        std::memcpy(p + nLen, buf, size_t(n));
        nLen += n;
        p[nLen] = 0;
        return true;
    }
};

}  // namespace

// Letters gather in pending until they form a table key, then the kana is written and pending
// starts afresh. For "kitte", KI gives き, TT gives っ and leaves T, and TE gives て.
int RomajiToKana(const char* romaji, char* out, int cap)
{
    if (!out || cap < 1)
        return 0;
    // Done before the null check, so a null romaji also leaves an empty string.
    out[0] = 0;
    if (!romaji)
        return 0;
    OUT_BUF o{out, cap};
    std::string pending;
    // Read as unsigned, since a plain char may be signed and the test for bytes from 0x80 up would
    // then never hold.
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(romaji);
         *s && int(pending.size()) < kMaxPending; ++s) {
        if (*s >= 0x80)
            return 0;
        pending += ToUpperAscii(char(*s));
        // Vowels never get here doubled, as each converts at once. NN is left out because it is a
        // key of its own; here it would turn into っ.
        if (pending.size() == 2 && pending[0] == pending[1] && pending != "NN") {
            if (!o.Append(kSmallTsu))
                return 0;
            // The second consonant stays, as it begins the next syllable.
            pending.erase(0, 1);
        }
        if (const char16_t* kana = Lookup(pending)) {
            if (!o.Append(kana))
                return 0;
            pending.clear();
        }
        // NA or N' has already matched above, so an N still followed by something other than Y
        // stands alone: "kanpa" writes ん at NP and keeps P for ぱ. NY must wait, as it may become
        // NYA.
        if (pending.size() >= 2 && pending[0] == 'N' && pending[1] != 'Y') {
            if (!o.Append(kSyllabicN))
                return 0;
            pending.erase(0, 1);
            // What follows the N may be complete by itself (the long vowel mark).
            if (const char16_t* kana = Lookup(pending)) {
                if (!o.Append(kana))
                    return 0;
                pending.clear();
            }
        }
    }
    // A final N was held back in case a vowel followed. If ん does not fit, pending keeps the N and
    // the result is 0.
    if (pending == "N" && o.Append(kSyllabicN))
        pending.clear();
    // Empty input also gives 1, with an empty result.
    return pending.empty() ? 1 : 0;
}
