// MDictText.cpp -- formatting of record texts.
// Style marks: a backtick, decimal digits, an optional closing backtick.
// A mark ends the style in force (its end text) and starts the numbered
// one (its begin text). The attribute face="Kingsoft Phonetic Plain ..."
// (in a style's begin text or in the text) is dropped and switches the
// phonetic font on until "</font>": its ASCII characters stand for IPA
// symbols and are mapped through the table below.
#include "formats/MDictText.h"

#include <cstring>

#include "formats/CMDictHeader.h"
#include "text/JCode.h"

namespace {

// Two independent passes over record text. MDictFormatText expands numbered style marks with texts
// from the header and, while a phonetic run is on, sends characters through MDictKingsoft; its
// output goes through a Writer, which enforces the capacity. MDictStripScripts works on finished
// markup: it copies tags attribute by attribute and leaves out those RunsScript picks, judging
// values by the form SchemeView gives them. The passes share only small helpers and no state.
const char kPhoneticFace[] = "face=\"Kingsoft Phonetic Plain";   // 29 characters
constexpr size_t kPhoneticFaceLen = sizeof kPhoneticFace - 1;

// Codes 32-127; an empty entry copies the character.
const char16_t* const kKingsoft[96] = {
    u" ", u"", u"", u"", u"", u"", u"", u"",                     // space ! " # $ % & '
    u"(", u")", u"", u"", u",", u"-", u".", u"/",                 // ( ) * + , - . /
    u"", u"\u2026", u"", u"", u":", u"'", u"!", u"\u02CC",        // 0-7
    u"?", u"\u02CF", u"\u02D0", u"", u"\u00FC", u"\u00EA", u"", u"U",   // 8 9 : ; < = > ?
    u"S", u"\u00E6", u"\u0251", u"\u0254", u"\u0251\u0303", u"\u0259", u"\u0283", u"\u0263",   // @ A-G
    u"\u0265", u"\u026A", u"\u028A", u"\u028F", u"\u025A", u"\u0272", u"\u014B", u"\u0153",    // H-O
    u"\u0275", u"\u028C", u"\u0254", u"\u0254\u0303", u"\u00F0", u"u", u"\u0292", u"\u03B8",   // P-W
    u"\u00F8", u"\u025B\u0303", u"\u025B", u"\u0259", u"\u025C", u"\u00E7", u"\u0261", u"\u02C7",  // X Y Z [ \ ] ^ _
    u"`", u"a", u"b", u"c", u"d", u"e", u"f", u"g",
    u"h", u"i", u"j", u"k", u"l", u"m", u"n", u"o",
    u"p", u"q", u"r", u"s", u"t", u"u", u"v", u"w",
    u"x", u"y", u"z", u"-", u"|", u"\\", u"", u""};              // { | } ~ DEL

// Folds both sides, unlike a compare with a lower-case word, because kPhoneticFace holds capitals.
// The text is bounded by n and needs no terminator.
bool StartsNoCase(const char* p, size_t n, const char* szWord)
{
    const size_t nWord = std::strlen(szWord);
    if (n < nWord)
        return false;
    for (size_t i = 0; i < nWord; ++i) {
        char a = p[i], b = szWord[i];
        if (a >= 'A' && a <= 'Z') a = char(a + 32);
        if (b >= 'A' && b <= 'Z') b = char(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

// Appends pieces while they fit the capacity; once one does not, nothing more.
struct Writer
{
    std::string* pOut;
    // Limit on the total size of *pOut, counting what it held before the call.
    size_t nLimit;
    bool bFull = false;

    void Put(const char* p, size_t n)
    {
        // bFull is sticky so that a later, shorter piece cannot slip in after a gap. With a limit
        // of 10, "<pre>" and five characters fit; the sixth sets bFull, and "</pre>" is then
        // dropped as well.
        if (bFull || pOut->size() + n > nLimit) {
            bFull = true;
            return;
        }
        pOut->append(p, n);
    }
    void Put(const std::string& s) { Put(s.data(), s.size()); }
};

// Writes a style's begin text; drops the phonetic face attribute in it.
void PutBegin(Writer& w, const std::string& s, bool* pbPhonetic)
{
    // For <font face="Kingsoft Phonetic Plain" color=red> this writes <font  color=red> and sets
    // the flag. The begin text itself is never mapped to IPA; only record text is.
    for (size_t i = 0; i < s.size(); ++i) {
        if (StartsNoCase(s.data() + i, s.size() - i, kPhoneticFace)) {
            const size_t q = s.find('"', i + kPhoneticFaceLen);
            *pbPhonetic = true;
            // Without a closing quote the attribute reaches to the end, so the rest of the begin
            // text is dropped, with the phonetic flag already set.
            if (q == std::string::npos)
                return;
            // i is left on the closing quote; the loop's ++i steps over it.
            i = q;
            continue;
        }
        w.Put(&s[i], 1);
    }
}

}  // namespace

std::string MDictKingsoft(int c)
{
    if (c < 32 || c > 127)
        return std::string();
    // The range check above keeps the index within 0-95; 'A' (65) reads entry 33, U+00E6.
    const char16_t* p = kKingsoft[c - 32];
    if (!*p)
        return std::string(1, char(c));
    // Some entries hold two units, such as 'D' with a letter and a combining tilde, so the length
    // is measured.
    const int n = int(std::char_traits<char16_t>::length(p));
    // The call with a null buffer gives the byte count that sizes the string; the second call
    // fills it.
    std::string s(size_t(Utf16ToUtf8(p, n, nullptr)), '\0');
    Utf16ToUtf8(p, n, s.data());
    return s;
}

size_t MDictFormatText(const CMDictHeader& header, const char* p, size_t n, size_t nCapacity, std::string* pOut)
{
    const size_t nBefore = pOut->size();
    Writer w{pOut, nCapacity ? nCapacity - 1 : 0};
    const MDictStyle* pStyle = nullptr;
    bool bPhonetic = false;
    size_t i = 0;
    while (i < n && !w.bFull) {
        const char c = p[i];
        if (c == '`' && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '9') {
            if (pStyle)
                w.Put(pStyle->sEnd);
            int nStyle = 0;
            for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
                nStyle = nStyle > 1000 ? nStyle : nStyle * 10 + (p[i] - '0');
            if (i < n && p[i] == '`')
                ++i;
            pStyle = header.Style(nStyle);
            if (pStyle)
                PutBegin(w, pStyle->sBegin, &bPhonetic);
            continue;
        }
        if (!bPhonetic) {
            if (StartsNoCase(p + i, n - i, kPhoneticFace)) {
                bPhonetic = true;
                const char* pQuote = static_cast<const char*>(std::memchr(p + i + kPhoneticFaceLen, '"', n - i - kPhoneticFaceLen));
                i = pQuote ? size_t(pQuote - p) + 1 : n;
                const char* pEnd = static_cast<const char*>(std::memchr(p + i, '>', n - i));
                const size_t nTag = pEnd ? size_t(pEnd - (p + i)) + 1 : n - i;
                w.Put(p + i, nTag);
                i += nTag;
                continue;
            }
            w.Put(&p[i], 1);
            ++i;
            continue;
        }
        if (StartsNoCase(p + i, n - i, "</font>")) {
            bPhonetic = false;
            w.Put(p + i, 7);
            i += 7;
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127)
            w.Put(MDictKingsoft(u));
        else
            w.Put(&p[i], 1);
        ++i;
    }
    if (pStyle)
        w.Put(pStyle->sEnd);
    return pOut->size() - nBefore;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The value as a browser reads its scheme: numeric character references
// (&#106; &#x6A;) decoded, blanks and control characters dropped (the web
// view ignores them inside a scheme), ASCII letters in lower case.
std::string SchemeView(const std::string& s, size_t i, size_t nEnd)
{
    std::string out;
    // The limit counts characters kept, not bytes read, so dropped blanks do not use it up; 16 is
    // enough for the 11 characters of "javascript:".
    while (i < nEnd && out.size() < 16) {
        unsigned c = uint8_t(s[i++]);
        if (c == '&' && i < nEnd && s[i] == '#') {
            size_t k = i + 1;
            const bool bHex = k < nEnd && (s[k] == 'x' || s[k] == 'X');
            if (bHex)
                ++k;
            unsigned v = 0;
            size_t nDigits = 0;
            // At most eight digits are read, so v cannot overflow 32 bits, even for hexadecimal
            // FFFFFFFF.
            for (; k < nEnd && nDigits < 8; ++k, ++nDigits) {
                const char d = s[k];
                if (d >= '0' && d <= '9') v = v * (bHex ? 16 : 10) + unsigned(d - '0');
                else if (bHex && d >= 'a' && d <= 'f') v = v * 16 + unsigned(d - 'a' + 10);
                else if (bHex && d >= 'A' && d <= 'F') v = v * 16 + unsigned(d - 'A' + 10);
                else break;
            }
            // With no digits after "&#", c stays '&' and i is not moved, so the '#' is read next
            // as a plain character. The closing ';' is optional.
            if (nDigits) {
                c = v;
                i = (k < nEnd && s[k] == ';') ? k + 1 : k;
            }
        }
        // Comes after decoding, so a blank written as a reference is dropped too:
        // "java&#10;script:" gives "javascript:".
        if (c <= 0x20 || c == 0x7F)
            continue;
        out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return out;
}

// True when the attribute runs script: an on... name or a javascript: value.
bool RunsScript(const std::string& s, size_t nName, size_t nNameEnd, size_t nValue, size_t nValueEnd)
{
    // The name must be longer than "on" itself.
    if (nNameEnd - nName > 2 && StartsNoCase(s.data() + nName, nNameEnd - nName, "on"))
        return true;
    // rfind with position 0 tests only the start of the string, which makes it a prefix test.
    return SchemeView(s, nValue, nValueEnd).rfind("javascript:", 0) == 0;
}

}  // namespace

std::string MDictStripScripts(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Only '<' followed by an ASCII letter opens a tag; "</a>", "<!--" and "a < b" are copied
        // byte by byte.
        const bool bTag = s[i] == '<' && i + 1 < s.size() &&
                          ((s[i + 1] >= 'a' && s[i + 1] <= 'z') || (s[i + 1] >= 'A' && s[i + 1] <= 'Z'));
        if (!bTag) {
            out += s[i++];
            continue;
        }
        size_t k = i + 1;
        while (k < s.size() && !IsSpace(s[k]) && s[k] != '>' && s[k] != '/')
            ++k;
        out.append(s, i, k - i);   // '<' and the name
        while (k < s.size() && s[k] != '>') {
            // The span of an attribute begins with the blanks or slashes before it, so dropping
            // one takes its separator along: <a onclick="f()" href="x"> becomes <a href="x">.
            const size_t nStart = k;
            while (k < s.size() && (IsSpace(s[k]) || s[k] == '/'))
                ++k;
            const size_t nName = k;
            while (k < s.size() && !IsSpace(s[k]) && s[k] != '>' && s[k] != '=' && s[k] != '/')
                ++k;
            const size_t nNameEnd = k;
            size_t nValue = k, nValueEnd = k;
            // j looks ahead for '=' across blanks while k stays at the end of the name. If there
            // is no '=', the blanks are left for the next attribute's span.
            size_t j = k;
            while (j < s.size() && IsSpace(s[j]))
                ++j;
            if (j < s.size() && s[j] == '=' && nNameEnd > nName) {
                ++j;
                while (j < s.size() && IsSpace(s[j]))
                    ++j;
                if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
                    // The value runs to the matching quote, so a '>' inside it does not end the
                    // tag; without that quote it runs to the end of the text.
                    const size_t q = s.find(s[j], j + 1);
                    nValue = j + 1;
                    nValueEnd = q == std::string::npos ? s.size() : q;
                    k = q == std::string::npos ? s.size() : q + 1;
                } else {
                    nValue = j;
                    // A '/' does not end an unquoted value, so href=/a/b stays whole.
                    while (j < s.size() && !IsSpace(s[j]) && s[j] != '>')
                        ++j;
                    nValueEnd = j;
                    k = j;
                }
            }
            // Reached for a '=' with no name before it. Without this step k would not advance and
            // the loop would never end.
            if (k == nStart) {   // a stray character: keep it and go on
                out += s[k++];
                continue;
            }
            if (!(nNameEnd > nName && RunsScript(s, nName, nNameEnd, nValue, nValueEnd)))
                out.append(s, nStart, k - nStart);
        }
        // No '>' is added when the text ends inside a tag.
        if (k < s.size())
            out += s[k++];   // '>'
        i = k;
    }
    return out;
}
