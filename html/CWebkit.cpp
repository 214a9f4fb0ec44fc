// CWebkit.cpp -- the page builder: sets up a conversion (data folder, the
// dictionary's modes, the opening division) and hands the text to a
// CTagConverter; marks query words in finished HTML.
#include "html/CWebkit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "html/CTagConverter.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "text/PathText.h"
#include "text/AsciiCase.h"
#include "text/HtmlEscape.h"

namespace {

// The directory name as the value of an attribute: it comes from the book's
// catalog and may hold any byte.
std::string AttributeText(const std::string& s)
{
    return HtmlEscaped(s, kHtmlQuote);
}

}  // namespace

CWebkit::CWebkit(CEBXOpt* pOptions) : m_pOptions(pOptions)
{
}

CWebkit::~CWebkit() = default;

void CWebkit::MakeDictFolder(const std::u16string& szDataPath, int nDictNo)
{
    namespace fs = std::filesystem;
    if (nDictNo != m_nFolderDict || szDataPath != m_szFolderData) {
        char szDict[16];
        std::snprintf(szDict, sizeof szDict, "%03d", nDictNo);
        // A data folder that names no file (a lone surrogate) gets no folder.
        m_szFolder.clear();
        if (IsValidUtf16(szDataPath))
            m_szFolder = (ToFsPath(szDataPath) / "files" / szDict).string();
        m_szFolderData = szDataPath;
        m_nFolderDict = nDictNo;
    }
    if (m_szFolder.empty())
        return;
    // One look-up when the folder is there; the whole path only when
    // something above it is missing.
    struct stat st;
    if (::stat(m_szFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    if (::mkdir(m_szFolder.c_str(), 0777) != 0 && errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(fs::path(m_szFolder), ec);
    }
}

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
                           char16_t* pOut, int nOutCap, ADDRPTR* pLink, const char16_t* /*szQuery*/,
                           CColorTbl* pColorTbl, CGaijiMap* pGaijiMap)
{
    if (pLink != nullptr)
        *pLink = ADDRPTR{};
    DICT_ENTRY* pEntry = nullptr;
    if (pGroup == nullptr || nDictNo < 0 || nDictNo >= pGroup->GetCount() || !pGroup->PeekEntry(nDictNo, pEntry) ||
        pEntry == nullptr)
        return 0;
    // The description is kept between conversions: paging through one
    // dictionary allocates nothing here.
    m_book.nDictNo = nDictNo;
    m_book.nType = pEntry->nType;
    m_book.bSingleFile = pEntry->bSingleFile;
    m_book.bSingleByte = pEntry->pReader != nullptr && pEntry->pReader->IsEBG();
    if (m_book.szDir != pEntry->szDir)
        m_book.szDir = pEntry->szDir;
    WEBKIT_MEDIA& media = m_book.media;
    media.pReader = pEntry->pReader.get();
    media.pGraphicReader = pEntry->pGraphicReader.get();
    media.pSoundReader = pEntry->pSoundReader.get();
    for (int i = 0; i < WEBKIT_MEDIA::kFontSlots; ++i)
        media.pFontReader[i] = pEntry->pFontReader[i].get();
    media.pGaijiRec = pEntry->pGaijiRec;
    if (m_szBookPath != pEntry->szPath) {
        m_szBookPath = pEntry->szPath;
        m_book.szFolder = ToU16Path(pEntry->szPath.parent_path());
    }
    return ConvertBook(m_book, nAreaKind, pText, nTextLen, pOut, nOutCap, pLink, pColorTbl, pGaijiMap);
}

int CWebkit::ConvertBook(const WEBKIT_BOOK& book, int nAreaKind, const char* pText, int nTextLen,
                         char16_t* pOut, int nOutCap, ADDRPTR* pLink, CColorTbl* pColorTbl,
                         CGaijiMap* pGaijiMap)
{
    if (pLink != nullptr)
        *pLink = ADDRPTR{};
    if (m_pOptions == nullptr || pOut == nullptr || nOutCap <= 0)
        return 0;
    const CEBXOpt& opt = *m_pOptions;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!opt.szDataPath.empty())
        MakeDictFolder(opt.szDataPath, book.nDictNo);

    TAG_CONVERT set;
    set.pBook = &book;
    set.nAreaKind = nAreaKind;
    set.pLink = pLink;
    set.pColorTbl = pColorTbl;
    set.pGb2312 = &m_gb2312;
    set.bContinuous = opt.bContinuous;
    set.nFontSize = opt.nFontSize;
    // Kept in the object, so that a conversion allocates nothing for it.
    WEBKIT_MEDIA& media = m_media;
    media.pReader = book.media.pReader;
    media.pGraphicReader = book.media.pGraphicReader;
    media.pSoundReader = book.media.pSoundReader;
    std::copy(std::begin(book.media.pFontReader), std::end(book.media.pFontReader), std::begin(media.pFontReader));
    media.pGaijiRec = book.media.pGaijiRec;
    media.pGaijiMap = pGaijiMap;
    media.bUseUnicode = opt.bUseUnicode;
    media.nFontSize = opt.nFontSize;
    media.colours = BMP_COLOURS{m_fgR, m_fgG, m_fgB, m_bgR, m_bgG, m_bgB};
    media.pGaijiImages = &m_gaijiImages;
    if (!IsValidUtf16(opt.szDataPath))
        media.szDataPath.clear();   // a data folder that names no file gets no files
    else if (media.szDataPath != opt.szDataPath)
        media.szDataPath = opt.szDataPath;
    m_gaijiImages.Begin(media, book.nDictNo);
    set.pMedia = &media;
    set.bWikipedia = opt.bWikipedia && book.nType == kDictTypeEPWING && EqualsNoCaseAscii(book.szDir, "WIKIP");
    if (book.bSingleFile) {
        std::u16string templates = book.szFolder + u"/Templates";
        if (fs::is_directory(ToFsPath(templates), ec)) {
            set.bTemplates = 1;
            set.szTemplates = templates;
        }
    }

    m_writer.Begin(pOut, size_t(nOutCap));
    m_bTableMode = 0;
    m_writer.AppendFormat("<div class=\"%s\">", AttributeText(book.szDir).c_str());

    CTagConverter converter(m_writer, set, m_bTableMode);
    return converter.Run(pText, nTextLen > 0 ? size_t(nTextLen) : 0);
}

int CWebkit::HighlightKeys(char16_t* pHtml, int nLen, int nCap, const char16_t* szQuery)
{
    if (pHtml == nullptr || nLen < 0 || nCap <= 0)
        return 0;
    if (szQuery == nullptr || szQuery[0] == 0 ||
        ((szQuery[0] == u'\'' || szQuery[0] == u'"') && szQuery[1] == 0))
        return nLen;
    m_highlighter.SetQuery(szQuery);
    return int(m_highlighter.Mark(pHtml, size_t(nLen), size_t(nCap)));
}
