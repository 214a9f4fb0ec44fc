// CDSLIndexer.cpp -- the header and card walk of DSL sources.
//
// Header keywords are matched ignoring ASCII case at the start of a line;
// the value starts one character after the keyword, loses trailing white
// space, and loses its enclosing double quotes; it is cut at 255 units.
// The header ends at the first non-empty line that does not start with "#".
//
// Body lines are neither copied nor decoded: only their first character
// decides, so they are skipped in the read buffer. Headword lines are decoded (UTF-8
// through the converter that turns bad bytes into U+FFFD) and split by
// DslHeadwordForms.
#include "formats/CDSLIndexer.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "formats/CDSLReader.h"
#include "formats/CDslCodePage.h"
#include "formats/DslHeadword.h"
#include "formats/DslText.h"
#include "storage/FileFind.h"
#include "text/AsciiCase.h"
#include "text/PathText.h"

namespace {

constexpr size_t kMaxHeaderValue = 255;
constexpr size_t kMaxHeaderLines = 256;

// Ties a keyword to a slot in the fields array of ParseHeaderLine. The number is an index into
// that array, so the two must be changed together; 3 has no slot there because includes collect in
// a list.
struct KEYWORD
{
    std::u16string_view name;
    int nField;
};

// Names must be written in upper case: StartsNoCase folds only the line it is given, so a
// lower-case letter here would never match.
constexpr KEYWORD kKeywords[] = {
    {u"#NAME", 0}, {u"#INDEX_LANGUAGE", 1}, {u"#CONTENTS_LANGUAGE", 2},
    {u"#INCLUDE", 3}, {u"#SOURCE_CODE_PAGE", 4},
};

bool IsTrailingSpace(char16_t c) { return c < 256 && (c == u' ' || (c >= 9 && c <= 13)); }

void TrimTrailing(std::u16string& s)
{
    while (!s.empty() && IsTrailingSpace(s.back()))
        s.pop_back();
}

bool StartsNoCase(std::u16string_view s, std::u16string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (ToUpperAscii(s[i]) != prefix[i])
            return false;
    return true;
}

// The line as UTF-16 (8-bit lines are UTF-8).
std::u16string Decode(const std::string& line) { return Utf8ToUtf16(line); }

// Reads the next line in the source's encoding; 1, or 0 at the end.
int NextLine(CDSLReader& reader, bool bWide, std::string& narrow, std::u16string& wide)
{
    // Only the string that matches bWide is filled; the other keeps what it held, so callers must
    // pick theirs by the same flag.
    if (bWide)
        return reader.ReadLineW(wide);
    if (!reader.ReadLine(narrow))
        return 0;
    return 1;
}

// True when an included name is a plain file name.
bool IsPlainName(std::u16string_view name)
{
    // CreateIndex looks included files up in the folder of the main source only, so a name that
    // has a separator, is empty or stands for a folder is refused, as is one with a NUL inside.
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

// line with each "~" (not escaped) made the first headword's key, whose
// own special characters are escaped so that they stay plain text.
std::u16string ExpandTilde(const std::u16string& line, const std::u16string& first)
{
    std::u16string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // An escaped pair is copied as a unit, so the "~" in "\~" is not expanded. A lone
        // backslash at the end of the line falls through to the plain copy.
        if (line[i] == u'\\' && i + 1 < line.size()) {
            out += line[i];
            out += line[++i];
        } else if (line[i] == u'~') {
            // With the key "a(b)" the line "~ c" becomes "a\(b\) c".
            for (char16_t c : first) {
                if (std::u16string_view(u"\\{}()[]~").find(c) != std::u16string_view::npos)
                    out += u'\\';
                out += c;
            }
        } else {
            out += line[i];
        }
    }
    return out;
}

// The card being gathered by Walk. Headword lines fill the display form, the keys and the count;
// the first body line then sets bBody and nBodyStart. A headword line that comes while bBody is
// set belongs to the next card.
struct CARD_STATE
{
    std::u16string firstDisplay;
    std::vector<std::u16string> keys;
    int nHeadwords = 0;
    bool bBody = false;
    uint64_t nBodyStart = 0;

    // nBodyStart keeps its old value, which does no harm as it is read only while bBody is set.
    void Clear()
    {
        firstDisplay.clear();
        keys.clear();
        nHeadwords = 0;
        bBody = false;
    }
};

}  // namespace

CDSLIndexer::~CDSLIndexer() = default;

// Takes FF FE as the mark of UTF-16, and also a non-zero byte followed by 0, as in "#" stored as
// 23 00. Anything else, input under two bytes included, counts as UTF-8 for now; ReadHeader may
// still replace that by a code page.
int CDSLIndexer::DetectEncoding(const uint8_t* p, size_t n)
{
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return kDslUtf16;
    if (n >= 2 && p[0] != 0 && p[1] == 0)
        return kDslUtf16;
    return kDslUtf8;
}

// Stores the value of the first keyword the line starts with; a line with no known keyword changes
// nothing. A repeated keyword overwrites its field, except that each include is added to the list.
void CDSLIndexer::ParseHeaderLine(std::u16string& line)
{
    // Must come before the quotes are taken off: in a line that ends in a quote and blanks, the
    // closing quote is only found once it is the last character.
    TrimTrailing(line);
    std::u16string* fields[] = {&m_info.name, &m_info.indexLanguage, &m_info.contentsLanguage, nullptr,
                                &m_info.sourceCodePage};
    for (const KEYWORD& k : kKeywords) {
        if (!StartsNoCase(line, k.name))
            continue;
        // For "#NAME" the value starts at index 6. The length test keeps substr from throwing on a
        // bare keyword, which gives an empty value.
        std::u16string value = line.size() > k.name.size() ? line.substr(k.name.size() + 1) : u"";
        while (!value.empty() && (value[0] == u' ' || value[0] == u'\t'))
            value.erase(0, 1);
        if (!value.empty() && value[0] == u'"') {
            value.erase(0, 1);
            if (!value.empty() && value.back() == u'"')
                value.pop_back();
        }
        value = Utf16Head(value, kMaxHeaderValue);
        // Includes are handled first because their slot in fields is null.
        if (k.nField == 3)
            m_info.includes.push_back(value);
        else
            *fields[k.nField] = value;
        return;
    }
}

// Returns 0, or -1 when the file cannot be opened. m_bHeader is set only at the end, so after a
// failure CreateIndex refuses to run.
int CDSLIndexer::ReadHeader(const std::filesystem::path& path)
{
    m_info = DSL_INFO();
    m_bHeader = false;
    m_nHeadwords = 0;
    CDSLReader reader;
    if (!reader.Open(path))
        return -1;
    m_path = path;
    uint8_t first[3] = {0, 0, 0};
    const size_t nFirst = reader.ReadBytes(first, sizeof first);
    m_info.nEncoding = DetectEncoding(first, nFirst);
    reader.Close();
    // Opened a second time to get back to the start after the bytes taken for detection.
    if (!reader.Open(path))
        return -1;
    const bool bWide = m_info.nEncoding == kDslUtf16;
    // The header lines are kept until the code page is known (at most
    // kMaxHeaderLines of them; a longer header is read, not kept).
    std::string narrow;
    std::u16string line;
    std::vector<std::string> narrowLines;
    std::vector<std::u16string> wideLines;
    while (NextLine(reader, bWide, narrow, line)) {
        if (bWide ? line.empty() : narrow.empty())
            continue;
        if ((bWide ? line[0] : char16_t(uint8_t(narrow[0]))) != u'#')
            break;
        if (narrowLines.size() + wideLines.size() >= kMaxHeaderLines)
            continue;
        if (bWide)
            wideLines.push_back(line);
        else
            narrowLines.push_back(narrow);
    }
    // The keywords are ASCII, so they can be found before the code page is known. The raw bytes
    // stay in narrowLines for a second pass.
    for (const std::string& n : narrowLines)
        wideLines.push_back(Decode(n));
    for (std::u16string& l : wideLines)
        ParseHeaderLine(l);
    if (!bWide && !m_info.sourceCodePage.empty()) {
        m_info.codePage = DslCodePageOf(m_info.sourceCodePage);
        CDslCodePage codePage(m_info.codePage);
        if (!m_info.codePage.empty() && codePage.IsOpen()) {
            // Read the values again in their own code page.
            m_info.nEncoding = kDslCodePage;
            const std::string keep = m_info.codePage;
            // ParseHeaderLine appends includes, so without this the second pass would list each
            // one twice. The other fields are simply overwritten.
            m_info.includes.clear();
            for (const std::string& n : narrowLines) {
                std::u16string l = codePage.Decode(n);
                ParseHeaderLine(l);
            }
            m_info.codePage = keep;
        } else {
            m_info.nEncoding = kDslCp932;
            m_info.codePage.clear();
        }
    }

    std::u16string file = ToU16Path(path.filename());
    // "Foo.dsl.dz" is recorded as "Foo.dsl"; a name that is nothing but ".dz" stays whole.
    if (file.size() > 3 && file[file.size() - 3] == u'.' && ToLowerAscii(file[file.size() - 2]) == u'd' &&
        ToLowerAscii(file[file.size() - 1]) == u'z')
        file.resize(file.size() - 3);
    if (m_info.nEncoding == kDslUtf8)
        file += u":utf-8";
    else if (m_info.nEncoding == kDslCp932)
        file += u":ascii";
    else if (m_info.nEncoding == kDslCodePage)
        file += u":cp" + Utf8ToUtf16(m_info.codePage.substr(2));
    m_info.fileField = file;
    // A size that cannot be read becomes 0, and Percent then reports 0 throughout instead of
    // dividing by it.
    std::error_code ec;
    const uintmax_t nSize = std::filesystem::file_size(path, ec);
    m_nFileSize = ec ? 0 : uint64_t(nSize);
    m_nFileDone = 0;
    m_bHeader = true;
    return 0;
}

int CDSLIndexer::Percent() const
{
    if (m_nFileSize == 0)
        return 0;
    const uint64_t n = std::min(m_nFileDone, m_nFileSize);
    return int(n * 100 / m_nFileSize);
}

// Walks the main source, then its includes in header order, and returns the number of cards. The
// result is -1 without a header or when the sink returns 0; cards delivered before that are not
// taken back. Includes named by an included file are not followed.
int CDSLIndexer::CreateIndex(const DSL_CARD_SINK& sink)
{
    if (!m_bHeader)
        return -1;
    m_nHeadwords = 0;
    int nCards = 0;
    if (!Walk(m_path, m_info, u"", sink, &nCards))
        return -1;
    const std::filesystem::path folder = m_path.parent_path();
    for (const std::u16string& name : m_info.includes) {
        if (!IsPlainName(name))
            continue;
        const std::filesystem::path file = FindFileNoCase(folder.empty() ? "." : folder, Utf16ToUtf8(name));
        if (file.empty() || file == m_path)
            continue;
        // A separate indexer reads the included header, since that file may have another encoding
        // and a ReadHeader on this object would reset the m_info whose includes are being looped
        // over.
        CDSLIndexer probe;
        if (probe.ReadHeader(file) != 0)
            continue;
        if (!Walk(file, probe.Info(), name, sink, &nCards))
            return -1;
    }
    m_nFileDone = m_nFileSize;
    return nCards;
}

// Gathers headword lines until a body starts, and hands the card over when the next unindented
// line or the end of the file shows where the body stops. Returns 0 only when the sink returned 0,
// else 1.
int CDSLIndexer::Walk(const std::filesystem::path& path, const DSL_INFO& info, std::u16string_view include,
                      const DSL_CARD_SINK& sink, int* pCards)
{
    const int nEncoding = info.nEncoding;
    std::unique_ptr<CDslCodePage> pCodePage;
    if (nEncoding == kDslCodePage)
        pCodePage = std::make_unique<CDslCodePage>(info.codePage);
    CDSLReader reader;
    if (!reader.Open(path))
        return 1;   // an included file that vanished adds nothing
    const bool bMain = include.empty();
    const bool bWide = nEncoding == kDslUtf16;
    std::string narrow;
    std::u16string line;
    std::u16string display;
    CARD_STATE card;

    // Drops a card that lacks a headword or a body and lets the walk go on. The length runs to
    // nEnd: a body from 120 with the next headword at 200 gives 80. pKeys and include point at
    // data of this walk, and the keys are cleared after the call, so a sink must copy what it
    // keeps.
    auto emit = [&](uint64_t nEnd) -> int {
        if (card.nHeadwords == 0 || !card.bBody || nEnd <= card.nBodyStart || card.keys.empty())
            return 1;
        DSL_CARD c;
        c.headword = card.firstDisplay;
        c.pKeys = &card.keys;
        c.nHeadwords = card.nHeadwords;
        c.nOffset = card.nBodyStart;
        c.nLength = nEnd - card.nBodyStart;
        c.include = include;
        m_nHeadwords += card.nHeadwords;
        ++*pCards;
        return sink(c);
    };

    for (;;) {
        // Taken before the line is read, so it is the offset of the line's start, which serves
        // both as body start and as body end.
        const uint64_t nPos = reader.GetPos();
        // Included files leave the progress alone, as it is measured against the size of the main
        // file.
        if (bMain)
            m_nFileDone = reader.FilePos();
        const int nFirst = reader.PeekFirst(bWide);
        if (nFirst < 0)
            break;
        if (nFirst == ' ' || nFirst == '\t') {
            // A body line: only where it starts matters.
            if (!card.bBody) {
                card.bBody = true;
                card.nBodyStart = nPos;
            }
            reader.SkipLine(bWide);
            continue;
        }
        if (!NextLine(reader, bWide, narrow, line))
            break;
        char16_t c0;
        if (bWide) {
            // An empty line does not end a card; inside a body it counts towards its length.
            if (line.empty())
                continue;
            c0 = line[0];
        } else {
            if (narrow.empty())
                continue;
            c0 = char16_t(uint8_t(narrow[0]));
        }
        if (c0 == u' ' || c0 == u'\t') {
            if (!card.bBody) {
                card.bBody = true;
                card.nBodyStart = nPos;
            }
            continue;
        }
        // Stands before the "#" test, so a "#" line after a body closes the card too.
        if (card.bBody) {
            if (!emit(nPos))
                return 0;
            card.Clear();
        }
        if (c0 == u'#')
            continue;
        if (pCodePage)
            line = pCodePage->Decode(narrow);
        else if (!bWide)
            line = Decode(narrow);
        TrimTrailing(line);
        // After the headword "go", a second line "~ on" is read as "go on". On a card's first
        // headword line there is nothing to refer to, so the "~" stays.
        if (card.nHeadwords > 0 && !card.keys.empty() && line.find(u'~') != std::u16string::npos)
            line = ExpandTilde(line, card.keys[0]);
        std::vector<std::u16string> keys;
        DslHeadwordForms(line, display, keys);
        if (keys.empty())
            continue;   // a comment or markup alone is no headword
        if (card.nHeadwords == 0)
            card.firstDisplay = display;
        ++card.nHeadwords;
        // Duplicates are dropped with the order kept, so keys[0] remains the key of the first
        // headword, on which the "~" expansion relies.
        for (std::u16string& k : keys)
            if (std::find(card.keys.begin(), card.keys.end(), k) == card.keys.end())
                card.keys.push_back(std::move(k));
    }
    // No headword follows the last card, so the end of the file closes it.
    if (!emit(reader.GetPos()))
        return 0;
    return 1;
}
