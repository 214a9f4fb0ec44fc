// CMDictHeader.cpp -- reading the header of an .mdx or .mdd file.
// Layout:
//   0      u32 big-endian: H, the header text's length in bytes
//   4      H bytes of UTF-16LE text: one element <Dictionary .../> or
//          <Library_Data .../> whose attributes describe the file
//   4+H    u32 little-endian: Adler-32 of the H text bytes
//   8+H    the key section
// The text is turned into UTF-8 and tokenized; the first start or empty
// element named Dictionary* or Library_Data* (any case) gives the
// attributes. An attribute is taken by the first known name it begins
// (compared over the attribute name's length, any case).
// Style sheet: lines separated by runs of CR/LF, in threes: number (1-256),
// begin text, end text; reading stops at another number or the end.
#include "formats/CMDictHeader.h"

#include <charconv>
#include <cstring>

#include <zlib.h>

#include "formats/CMDictFile.h"
#include "formats/MDictBytes.h"
#include "text/CParseTag.h"
#include "text/JCode.h"

namespace {

// Turns the UTF-16LE header text of a dictionary file into typed fields. Read fetches the text,
// tests its checksum and passes it to Parse, which resets the object, finds the describing element
// and collects its raw attribute strings in a table indexed by Attr. Numbers, flags and the
// encoding are then derived from those strings. Last, ParseStyles splits the decoded style sheet
// into the table that Style looks up.
enum Attr { kGenerated, kRequired, kEncrypted, kEncoding, kFormat, kCompact, kCaseSensitive,
            kDescription, kTitle, kStyleSheet, kAttrCount };
// Must stay in the order of Attr, which indexes it. The order also settles ties: an attribute
// named Enc begins two of these names and goes to Encrypted, the earlier one.
const char* const kAttrNames[kAttrCount] = {
    "GeneratedByEngineVersion", "RequiredEngineVersion", "Encrypted", "Encoding", "Format",
    "Compact", "KeyCaseSensitive", "Description", "Title", "StyleSheet"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Tests whether the n characters at p begin szWord, not the reverse, so a shortened name matches
// and a longer one fails.
bool StartsNoCase(const char* p, size_t n, const char* szWord)
{
    if (std::strlen(szWord) < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(p[i]) != Lower(szWord[i]))
            return false;
    return true;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && StartsNoCase(a.data(), a.size(), b);
}

// Text that does not start with a number, the empty string included, leaves the 0 in place.
// Anything after the number is ignored.
double ToDouble(const std::string& s)
{
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

int ToInt(const std::string& s)
{
    int n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

// &lt; &gt; &amp; &apos; &quot; and &#digits; (the byte of that value).
std::string DecodeEntities(const std::string& s)
{
    static const struct { const char* szName; char c; } kNamed[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        bool bDone = false;
        for (const auto& e : kNamed) {
            // At a final ampersand the start position equals s.size(), which compare accepts
            // without throwing.
            if (s.compare(i + 1, std::strlen(e.szName), e.szName) == 0) {
                out += e.c;
                // Leaves i on the semicolon, and the loop's ++i steps past it. Decoded output is
                // not scanned again, so &amp;lt; becomes &lt; and goes no further.
                i += std::strlen(e.szName);
                bDone = true;
                break;
            }
        }
        if (!bDone && i + 2 < s.size() && s[i + 1] == '#' && s[i + 2] >= '0' && s[i + 2] <= '9') {
            unsigned n = 0;
            size_t k = i + 2;
            // Masking at each step keeps n within a byte however many digits follow, with the same
            // result as reducing once at the end: 300 gives 44.
            for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k)
                n = (n * 10 + unsigned(s[k] - '0')) & 0xFFu;
            const size_t nSemi = s.find(';', k);
            out += char(n);
            i = nSemi == std::string::npos ? s.size() - 1 : nSemi;
            bDone = true;
        }
        if (!bDone)
            out += '&';
    }
    return out;
}

}  // namespace

CMDictHeader::CMDictHeader() = default;

CMDictHeader::~CMDictHeader() = default;

int CMDictHeader::Read(const CMDictFile& file, int bMdd)
{
    std::vector<uint8_t> buf;
    if (!file.ReadAt(0, 4, &buf))
        return 0;
    const uint64_t nLen = MDictBE32(buf.data());
    // One read takes the text and the four checksum bytes behind it, so the checksum sits at
    // offset nLen of buf. nLen is 64 bits wide, so adding 4 cannot wrap.
    if (nLen > file.Size() || !file.ReadAt(4, nLen + 4, &buf))
        return 0;
    const uint32_t nSum = MDictLE32(buf.data() + nLen);
    if (adler32(adler32(0, nullptr, 0), buf.data(), uInt(nLen)) != nSum)
        return 0;
    Parse(buf.data(), size_t(nLen), bMdd);
    // Must follow Parse, whose reset of the whole object would put this back to 0. With H = 1000
    // the key section starts at 1008.
    nKeySection = 4 + nLen + 4;
    return 1;
}

int CMDictHeader::Parse(const uint8_t* pText, size_t nBytes, int bMdd)
{
    *this = CMDictHeader();
    // An odd last byte is dropped by the division. Building each unit from two bytes makes the
    // result independent of the host's byte order.
    std::u16string units(nBytes / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(pText[2 * i] | (pText[2 * i + 1] << 8));
    // The call with a null output only measures; the second one fills the string.
    std::string text(size_t(Utf16ToUtf8(units.data(), int(units.size()), nullptr)), '\0');
    Utf16ToUtf8(units.data(), int(units.size()), text.data());

    std::string values[kAttrCount];
    bool bSeen[kAttrCount] = {};
    CParseTag parse;
    parse.SetText(text.data(), int32_t(text.size()));
    TAG_INFO tag;
    while (parse.Next(&tag) >= 0) {
        if (tag.nKind != kTagStart && tag.nKind != kTagEmpty)
            continue;
        const char* pName = text.data() + tag.nStart;
        const size_t nName = size_t(tag.nLength);
        if (!(nName >= 10 && StartsNoCase(pName, 10, "Dictionary")) &&
            !(nName >= 12 && StartsNoCase(pName, 12, "Library_Data")))
            continue;
        for (int i = 0; i < kTagMaxAttrs && tag.attr[i].nNameLen != 0; ++i) {
            const TAG_ATTR& a = tag.attr[i];
            for (int k = 0; k < kAttrCount; ++k) {
                if (StartsNoCase(text.data() + a.nName, size_t(a.nNameLen), kAttrNames[k])) {
                    // A later attribute matching the same name overwrites the earlier value.
                    values[k].assign(text.data() + a.nValue, size_t(a.nValueLen));
                    bSeen[k] = true;
                    break;
                }
            }
        }
        break;
    }
    dGeneratedVersion = ToDouble(values[kGenerated]);
    dRequiredVersion = ToDouble(values[kRequired]);
    dVersion = dGeneratedVersion != 0 ? dGeneratedVersion : dRequiredVersion;
    // A header without a usable version has dVersion 0 and so gets width 4.
    nWidth = dVersion < 2.0 ? 4 : 8;
    nEncrypted = ToInt(values[kEncrypted]);
    sEncoding = values[kEncoding];
    // UTF-16 must match in exact case, while GBK and BIG5 match in any case. With no match,
    // nEncoding keeps the UTF-8 default from the reset.
    if (bMdd || sEncoding == "UTF-16")
        nEncoding = kMDictEncUtf16;
    else if (EqualNoCase(sEncoding, "GBK"))
        nEncoding = kMDictEncGbk;
    else if (EqualNoCase(sEncoding, "BIG5"))
        nEncoding = kMDictEncBig5;
    cFormat = values[kFormat].empty() ? 0 : values[kFormat][0];
    bCompact = values[kCompact] == "Yes" ? 1 : 0;
    bKeyCaseSensitive = values[kCaseSensitive] == "Yes" ? 1 : 0;
    sDescription = bSeen[kDescription] ? DecodeEntities(values[kDescription]) : std::string();
    sTitle = values[kTitle];
    sStyleSheet = DecodeEntities(values[kStyleSheet]);
    // Needs sStyleSheet already decoded: line breaks written as &#13;&#10; separate lines only
    // once they are real characters.
    ParseStyles();
    return 1;
}

void CMDictHeader::ParseStyles()
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < sStyleSheet.size()) {
        size_t k = sStyleSheet.find_first_of("\r\n", i);
        if (k == std::string::npos)
            k = sStyleSheet.size();
        lines.push_back(sStyleSheet.substr(i, k - i));
        i = sStyleSheet.find_first_not_of("\r\n", k);
        if (i == std::string::npos)
            break;
    }
    // One slot more than the highest number, so a style number is its own index; slot 0 stays
    // unset.
    aStyles.assign(kMDictMaxStyle + 1, MDictStyle());
    for (size_t n = 0; n < lines.size(); n += 3) {
        const int nStyle = ToInt(lines[n]);
        if (nStyle < 1 || nStyle > kMDictMaxStyle)
            break;
        MDictStyle& s = aStyles[size_t(nStyle)];
        s.bSet = 1;
        s.sBegin = n + 1 < lines.size() ? lines[n + 1] : std::string();
        s.sEnd = n + 2 < lines.size() ? lines[n + 2] : std::string();
    }
}

const MDictStyle* CMDictHeader::Style(int n) const
{
    // The size test covers an object not yet parsed, whose table is empty. The returned pointer
    // goes into aStyles and is invalid after the next Parse.
    if (n < 1 || n > kMDictMaxStyle || size_t(n) >= aStyles.size() || !aStyles[size_t(n)].bSet)
        return nullptr;
    return &aStyles[size_t(n)];
}
