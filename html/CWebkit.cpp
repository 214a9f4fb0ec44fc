// CWebkit.cpp -- the page builder: sets up a conversion (data folder, the
// dictionary's modes, the opening division) and hands the text to a
// CTagConverter; marks query words in finished HTML.
#include "html/CWebkit.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "html/CHtmlWriter.h"
#include "html/CTagConverter.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"

namespace {

// Words of a book query as its search sees them: split at the operators
// & | ^ outside double quotes, blanks and quotes trimmed, the wildcard and
// method markers (* + @ /) removed, and a word with an inner '*' split in
// two at it. At most kMaxWords words.
constexpr size_t kMaxWords = 16;

std::u16string TrimWord(std::u16string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'"'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'"'))
        --e;
    return std::u16string(s.substr(b, e - b));
}

std::u16string StripMarkers(std::u16string w)
{
    if (!w.empty() && (w.back() == u'*' || w.back() == u'/'))
        w.pop_back();
    if (!w.empty() && (w.front() == u'*' || w.front() == u'+' || w.front() == u'@'))
        w.erase(0, 1);
    return w;
}

std::vector<std::u16string> QueryWords(const char16_t* szQuery)
{
    std::vector<std::u16string> parts;
    std::u16string_view q(szQuery);
    size_t nStart = 0;
    for (size_t i = 0; i <= q.size() && parts.size() < kMaxWords; ++i) {
        if (i < q.size() && q[i] == u'"') {
            size_t close = q.find(u'"', i + 1);
            i = close == std::u16string_view::npos ? q.size() - 1 : close;
            continue;
        }
        if (i == q.size() || q[i] == u'&' || q[i] == u'|' || q[i] == u'^') {
            std::u16string w = TrimWord(q.substr(nStart, i - nStart));
            if (!w.empty() || i < q.size())
                parts.push_back(w);
            nStart = i + 1;
        }
    }
    std::vector<std::u16string> words;
    for (const std::u16string& w : parts) {
        size_t star = w.size() > 2 ? w.find(u'*', 1) : std::u16string::npos;
        if (star != std::u16string::npos && star + 1 < w.size() && words.size() + 1 < kMaxWords) {
            words.push_back(StripMarkers(w.substr(0, star + 1)));
            words.push_back(StripMarkers(w.substr(star)));
        } else if (words.size() < kMaxWords) {
            words.push_back(StripMarkers(w));
        }
    }
    return words;
}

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

bool EqualsIgnoreCase(const std::string& s, const char* sz)
{
    size_t k = std::strlen(sz);
    if (s.size() != k)
        return false;
    for (size_t i = 0; i < k; ++i) {
        char a = s[i], b = sz[i];
        if (a >= 'a' && a <= 'z')
            a = char(a - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

constexpr char16_t kSpanOpen[] = u"<span class=\"key\">";
constexpr char16_t kSpanClose[] = u"</span>";
constexpr size_t kSpanOpenLen = sizeof kSpanOpen / sizeof(char16_t) - 1;
constexpr size_t kSpanCloseLen = sizeof kSpanClose / sizeof(char16_t) - 1;

}  // namespace

CWebkit::CWebkit(CEBXOpt* pOptions) : m_pOptions(pOptions)
{
}

CWebkit::~CWebkit() = default;

void CWebkit::SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB)
{
    m_fgR = fgR;
    m_fgG = fgG;
    m_fgB = fgB;
    m_bgR = bgR;
    m_bgG = bgG;
    m_bgB = bgB;
}

int CWebkit::ConvertToHTML(CEBGroup* pGroup, int nDictNo, int nAreaKind, const char* pText, int nTextLen,
                           char16_t* pOut, int nOutCap, ADDRPTR* pLink, const char16_t* szQuery,
                           CColorTbl* pColorTbl, CGaijiMap* pGaijiMap)
{
    if (pLink != nullptr)
        *pLink = ADDRPTR{};
    DICT_ENTRY* pEntry = nullptr;
    if (pGroup == nullptr || nDictNo < 0 || nDictNo >= pGroup->GetCount() || !pGroup->PeekEntry(nDictNo, pEntry) ||
        pEntry == nullptr)
        return 0;
    WEBKIT_BOOK book;
    book.nDictNo = nDictNo;
    book.nType = pEntry->nType;
    book.bSingleFile = pEntry->bSingleFile;
    book.bSingleByte = pEntry->pReader != nullptr && pEntry->pReader->IsEBG();
    book.szDir = pEntry->szDir;
    book.szFolder = std::filesystem::path(pEntry->szPath).parent_path().u16string();
    return ConvertBook(book, nAreaKind, pText, nTextLen, pOut, nOutCap, pLink, szQuery, pColorTbl, pGaijiMap);
}

int CWebkit::ConvertBook(const WEBKIT_BOOK& book, int nAreaKind, const char* pText, int nTextLen,
                         char16_t* pOut, int nOutCap, ADDRPTR* pLink, const char16_t* /*szQuery*/,
                         CColorTbl* pColorTbl, CGaijiMap* /*pGaijiMap*/)
{
    if (pLink != nullptr)
        *pLink = ADDRPTR{};
    if (m_pOptions == nullptr || pOut == nullptr || nOutCap <= 0)
        return 0;
    const CEBXOpt& opt = *m_pOptions;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!opt.szDataPath.empty()) {
        char szDict[16];
        std::snprintf(szDict, sizeof szDict, "%03d", book.nDictNo);
        fs::create_directories(fs::path(opt.szDataPath) / "files" / szDict, ec);
    }

    TAG_CONVERT set;
    set.pBook = &book;
    set.nAreaKind = nAreaKind;
    set.pLink = pLink;
    set.pColorTbl = pColorTbl;
    set.pGb2312 = &m_gb2312;
    set.bContinuous = opt.bContinuous;
    set.nFontSize = opt.nFontSize;
    set.bWikipedia = opt.bWikipedia && book.nType == kDictTypeEPWING && EqualsIgnoreCase(book.szDir, "WIKIP");
    if (book.bSingleFile) {
        std::u16string templates = book.szFolder + u"/Templates";
        if (fs::is_directory(fs::path(templates), ec)) {
            set.bTemplates = 1;
            set.szTemplates = templates;
        }
    }

    CHtmlWriter writer;
    writer.Begin(pOut, size_t(nOutCap));
    m_bTableMode = 0;
    std::string open = "<div class=\"" + book.szDir + "\">";
    writer.AppendBytes(open.data(), open.size());

    CTagConverter converter(writer, set, m_bTableMode);
    return converter.Run(pText, nTextLen > 0 ? size_t(nTextLen) : 0);
}

int CWebkit::HighlightKeys(char16_t* pHtml, int nLen, int nCap, const char16_t* szQuery)
{
    if (pHtml == nullptr || nLen < 0 || nCap <= 0)
        return 0;
    if (szQuery == nullptr || szQuery[0] == 0 ||
        ((szQuery[0] == u'\'' || szQuery[0] == u'"') && szQuery[1] == 0))
        return nLen;
    std::vector<std::u16string> words = QueryWords(szQuery);
    size_t len = std::min(size_t(nLen), size_t(nCap) - 1);
    const size_t cap = size_t(nCap);
    size_t pos = 0;
    while (pos < len) {
        const char16_t* p = pHtml + pos;
        const size_t nRest = len - pos;
        if (StartsWithAscii(p, nRest, "http://") || StartsWithAscii(p, nRest, "https://") ||
            StartsWithAscii(p, nRest, "ftp://")) {
            while (pos < len && IsUrlUnit(pHtml[pos]))
                ++pos;
            continue;
        }
        if (*p == u'<') {
            while (pos < len && pHtml[pos] != u'>')
                ++pos;
            ++pos;
            continue;
        }
        bool bMatched = false;
        for (const std::u16string& w : words) {
            int nCovered = 0;
            if (w.empty() || MatchKeyN(p, nRest, w.data(), int(w.size()), &nCovered) != 0 || nCovered <= 0)
                continue;
            const size_t k = size_t(nCovered);
            const size_t nGrow = kSpanOpenLen + kSpanCloseLen;
            if (len + nGrow < cap) {
                std::memmove(pHtml + pos + nGrow + k, pHtml + pos + k, (len - pos - k) * sizeof(char16_t));
                std::memmove(pHtml + pos + kSpanOpenLen, pHtml + pos, k * sizeof(char16_t));
                std::memcpy(pHtml + pos, kSpanOpen, kSpanOpenLen * sizeof(char16_t));
                std::memcpy(pHtml + pos + kSpanOpenLen + k, kSpanClose, kSpanCloseLen * sizeof(char16_t));
                len += nGrow;
                pos += nGrow + k;
            } else {
                pos += k;
            }
            bMatched = true;
            break;
        }
        if (bMatched)
            continue;
        // A character reference is one character: never split it.
        size_t nStep = 1;
        if (*p == u'&') {
            for (size_t j = 1; j <= 8 && j < nRest; ++j) {
                if (p[j] == u';') {
                    nStep = j + 1;
                    break;
                }
                if (p[j] == u'&' || p[j] == u'<')
                    break;
            }
        }
        pos += nStep;
    }
    pHtml[std::min(len, cap - 1)] = 0;
    return int(len);
}
