// CGroupFile.cpp -- reading and formatting the lines of a group file.
//
// Group file (TAVOLET.grp): text, lines end in CR LF, each line at most 254
// bytes with its line end (a longer line is read on as a line of its own).
//   %%UTF-8=1                       written first; 0 switches back to Shift_JIS
//   path|docId|flag|title|dir|abbr| one per dictionary, in list order
//   %%bWordInflect=n                the three group settings, written last
//   %%searchType=n
//   %%bFindAllDict=n
// The text starts as Shift_JIS (as UTF-8 after a byte order mark, which is
// skipped); the first dictionary line that is UTF-8 text
// (at least one multi-byte sequence, nothing invalid) switches it and every
// later line to UTF-8. Setting keys run from after "%%" to '=', tab, CR or
// LF and compare with regard to case; the value follows up to tab, CR or LF
// and reads as a decimal number (0 when it is none).
// Fields are separated by '|', CR and LF; empty fields are skipped, which is
// why the writer puts "_" in an empty one.
//   path   at most 260 units; ".." or "./" at its start: relative to the
//          program's folder. No path: the line is skipped.
//   docId  decimal subbook number. Missing: the line is skipped.
//   flag   'G' for an EBG book, else '_'   } read and ignored; when any of
//   title  the book's title                } them is missing the line has
//   dir    the subbook directory name      } no abbreviation
//   abbr   abbreviation, at most 30 units; '_' at its start: none
#include "library/CGroupFile.h"
#include <cstring>
#include <filesystem>
#include "text/PathText.h"
#include "library/TextLines.h"
#include "text/Cp932.h"
#include "text/JCode.h"
#include "text/jclib.h"
#include "text/CharBytes.h"

static std::string AsciiOf(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += (c < 0x80) ? char(c) : '?';
    return out;
}

void CGroupFile::Parse(std::string_view text, const std::u16string& baseFolder)
{
    m_lines.clear();
    nWordInflect = nSearchType = nFindAllDict = -1;
    bool bUtf8 = false;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {   // a byte order mark left by a text editor
        text.remove_prefix(3);
        bUtf8 = true;
    }
    ForEachTextLine(text, kMaxLine, [&](const std::string& line) { ReadLine(line, bUtf8, baseFolder); });
}

void CGroupFile::ReadSetting(const std::string& line, bool& bUtf8)
{
    size_t nEnd = 2;
    while (nEnd < line.size() && !std::strchr("=\t\r\n", line[nEnd]))
        ++nEnd;
    std::string key = line.substr(2, nEnd - 2);
    std::string value;
    if (nEnd < line.size()) {
        size_t nStart = nEnd + 1;
        size_t nStop = nStart;
        while (nStop < line.size() && !std::strchr("\t\r\n", line[nStop]))
            ++nStop;
        value = line.substr(nStart, nStop - nStart);
    }
    int n = FieldNumber(value);
    if (key == "bWordInflect")
        nWordInflect = short(n);
    else if (key == "searchType")
        nSearchType = short(n);
    else if (key == "bFindAllDict")
        nFindAllDict = short(n);
    else if (key == "UTF-8")
        bUtf8 = n != 0;
}

void CGroupFile::ReadLine(const std::string& line, bool& bUtf8, const std::u16string& baseFolder)
{
    if (line.size() >= 2 && line[0] == '%' && line[1] == '%') {
        ReadSetting(line, bUtf8);
        return;
    }
    if (!bUtf8 && IsUtf8Text(line.data(), int(line.size())))
        bUtf8 = true;

    std::vector<std::u16string> fields;
    if (bUtf8) {
        // The bytes are split before they are decoded: '|', CR and LF never
        // occur inside a UTF-8 sequence, so a stray byte in a field the
        // reader ignores (an EBG book's raw title) cannot swallow a separator.
        // A field cut off inside a character (a piece of a longer line)
        // decodes to nothing.
        for (const std::string& field : SplitLineFields(line, '|')) {
            std::u16string wide(field.size(), u'\0');
            int n = Utf8ToUtf16(field.data(), int(field.size()), wide.data());
            wide.resize(n < 0 ? 0 : size_t(n));
            fields.push_back(wide);
        }
    } else {
        std::string buf = line;
        jclib tok;
        for (char* p = tok.StrTok(buf.data(), "|\r\n"); p; p = tok.StrTok(nullptr, "|\r\n"))
            fields.push_back(Cp932ToU16String(p));
        while (!fields.empty() && fields.back().empty())
            fields.pop_back();
    }
    if (fields.size() < 2 || fields[0].empty())
        return;

    GROUP_LINE rec;
    // The path is text of the file (never a lone surrogate: the decoders
    // give U+FFFD instead); from here on it is the platform's.
    const std::u16string text = fields[0].substr(0, kMaxPath);
    rec.szPath = ToFsPath(text);
    if (text.compare(0, 2, u"..") == 0 || text.compare(0, 2, u"./") == 0)
        rec.szPath = (ToFsPath(baseFolder) / rec.szPath).lexically_normal();   // whole: a shortened path names another file
    rec.nDocId = FieldNumber(AsciiOf(fields[1]));
    if (fields.size() >= 6 && !fields[5].empty() && fields[5][0] != u'_')
        rec.szAbbr = Utf16Head(fields[5], kMaxAbbr);
    m_lines.push_back(rec);
}

std::string CGroupFile::HeaderLine()
{
    return "%%UTF-8=1\r\n";
}

std::string CGroupFile::SettingLine(const char* szKey, int nValue)
{
    return std::string("%%") + szKey + "=" + std::to_string(nValue) + "\r\n";
}

// s cut to at most nMax bytes without splitting a UTF-8 sequence.
static std::string CutUtf8(const std::string& s, size_t nMax)
{
    return s.substr(0, Utf8Head(s, nMax));
}

// True when s is well-formed UTF-8 (plain ASCII included).
static bool WellFormedUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        size_t k = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (k == 9 || (k == 1 && c < 0xC2) || s.size() - i <= k)
            return false;
        for (size_t j = 1; j <= k; ++j)
            if (!IsUtf8Continuation(uint8_t(s[i + j])))
                return false;
        i += k + 1;
    }
    return true;
}

// A field the reader ignores (title, directory name) made safe to write:
// separators become blanks, and bytes of text that is not UTF-8 (the raw
// title of an EBG book) become '?', so the line stays UTF-8 and keeps its
// fields.
static std::string IgnoredField(const std::string& s)
{
    const bool bUtf8 = WellFormedUtf8(s);
    std::string out;
    for (char c : s) {
        if (c == '|' || c == '\r' || c == '\n')
            out += ' ';
        else if (!bUtf8 && (uint8_t(c) & 0x80))
            out += '?';
        else
            out += c;
    }
    return out;
}

// The abbreviation, which is read back: a '|' in it is written as the
// full-width vertical line, a line break as a blank.
static std::string AbbrField(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '|')
            out += "\xef\xbd\x9c";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string CGroupFile::DictionaryLine(const std::string& path, int nDocId, bool bEBG,
                                       const std::string& title, const std::string& dir,
                                       const std::string& abbr)
{
    auto field = [](const std::string& s) { return s.empty() ? std::string("_") : s; };
    const std::string head = path + "|" + std::to_string(nDocId) + "|" + (bEBG ? "G" : "_") + "|";
    std::string d = field(IgnoredField(dir));
    std::string a = field(AbbrField(abbr));
    const std::string safeTitle = IgnoredField(title);
    auto tailOf = [&]() { return "|" + d + "|" + a + "|\r\n"; };

    std::string tail = tailOf();
    if (head.size() + 1 + tail.size() <= kMaxLine) {
        std::string t = field(CutUtf8(safeTitle, kMaxLine - head.size() - tail.size()));
        return head + t + tail;
    }
    d = "_";
    tail = tailOf();
    if (head.size() + 1 + tail.size() <= kMaxLine)
        return head + "_" + tail;
    a = "_";
    tail = tailOf();
    if (head.size() + 1 + tail.size() <= kMaxLine)
        return head + "_" + tail;
    return std::string();
}
