// CGaijiImages.cpp -- gaiji image elements and their bitmap files.
// A file is recognised by one stat(): the same device, inode, size and
// last-write time as when it was recorded mean nobody replaced it (a
// replacement by rename has another inode, a rewrite in place another
// time). The records are keyed by dictionary number, kind and code; the
// data folder is part of the markup prepared, and another one forgets them.
#include "html/CGaijiImages.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "html/CHtmlWriter.h"
#include "html/CMediaTags.h"
#include "html/DerivedFiles.h"
#include "reader/CEBReader.h"
#include "text/PathText.h"

namespace {

// "h%04X.bmp" or "z%04X.bmp" into sz (at least 10 bytes).
void FileName(int bWide, unsigned code, char* sz)
{
    static const char kHex[] = "0123456789ABCDEF";
    sz[0] = bWide ? 'z' : 'h';
    // Takes the digits from the top down with shifts of 12, 8, 4 and 0: code 0xA121, half-width,
    // gives "hA121.bmp". Bits above the low 16 do not show.
    for (int i = 0; i < 4; ++i)
        sz[1 + i] = kHex[(code >> (12 - 4 * i)) & 15];
    sz[5] = '.';
    sz[6] = 'b';
    sz[7] = 'm';
    sz[8] = 'p';
    sz[9] = 0;
}

bool SameColours(const BMP_COLOURS& a, const BMP_COLOURS& b)
{
    return a.fgR == b.fgR && a.fgG == b.fgG && a.fgB == b.fgB && a.bgR == b.bgR && a.bgG == b.bgG &&
           a.bgB == b.bgB;
}

}  // namespace

CGaijiImages::CGaijiImages() = default;
CGaijiImages::~CGaijiImages() = default;

// Has to run before Write, which does nothing until a first Begin. It prepares the part of the
// element that is the same for each image of a dictionary, so that Write adds just the file name
// and the end.
void CGaijiImages::Begin(const WEBKIT_MEDIA& media, int nDictNo)
{
    // Reset even when the rest is still valid, so that each pass reads the clock anew.
    m_bNow = false;
    const std::u16string& szDataPath = media.szDataPath;
    const int nFontSize = media.nFontSize;
    if (m_bPrepared && nDictNo == m_nDictNo && nFontSize == m_nFontSize && szDataPath == m_szDataPath)
        return;
    // Only the folder clears the records, because it is in neither the key nor the record. The
    // dictionary number is in the key, and the font size affects the markup alone.
    if (!m_bPrepared || szDataPath != m_szDataPath)
        m_files.clear();
    m_bPrepared = true;
    m_szDataPath = szDataPath;
    m_nDictNo = nDictNo;
    m_nFontSize = nFontSize;
    char szDict[16];
    // Pads to three digits, 7 to "007"; a longer number keeps all its digits.
    std::snprintf(szDict, sizeof szDict, "%03d", nDictNo);
    const std::u16string url = EscapedAttributePath(szDataPath);
    for (int bWide = 0; bWide < 2; ++bWide) {
        char szHead[80];
        // Half-width images get half the width, rounded down: a font size of 15 gives 7.
        std::snprintf(szHead, sizeof szHead, "<img height=\"%d\" width=\"%d\" src=\"file://", nFontSize,
                      bWide ? nFontSize : nFontSize / 2);
        m_head[bWide].clear();
        AppendAscii(m_head[bWide], szHead);
        m_head[bWide] += url;
        AppendAscii(m_head[bWide], "/files/");
        AppendAscii(m_head[bWide], szDict);
        m_head[bWide] += u'/';
    }
    m_folder.clear();
    m_szFolder.clear();
    if (!szDataPath.empty()) {
        m_folder = ToFsPath(szDataPath) / "files" / szDict;
        m_szFolder = m_folder.string() + "/";
    }
}

// Returns 0 and leaves state untouched when the path is missing or is not a regular file.
int CGaijiImages::LookAt(const std::string& path, FILE_STATE& state)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    state.dev = st.st_dev;
    state.ino = st.st_ino;
    state.size = st.st_size;
    // Keeps the nanoseconds, so that two rewrites within one second can be told apart where the
    // file system records them.
    state.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return 1;
}

// Goes from cheap to dear: the map, the drawing parameters, the age of the last check, and only
// then a stat(). Besides answering, it renews the check time or drops a record whose file has
// changed.
int CGaijiImages::IsCurrent(uint64_t key, const std::filesystem::path& fontPath, int nHeight, const BMP_COLOURS& colours)
{
    auto it = m_files.find(key);
    if (it == m_files.end())
        return 0;
    RECORD& r = it->second;
    // memcmp rather than the string's compare, which goes unit by unit.
    if (r.nHeight != nHeight || !SameColours(r.colours, colours) || r.fontPath.native() != fontPath.native())
        return 0;
    // The clock is read on first need and shared by the images that follow until the next Begin.
    if (!m_bNow) {
        m_now = Clock::now();
        m_bNow = true;
    }
    // Within m_recheck of the last look the file is taken as unchanged, so a replacement is
    // noticed only after that span.
    if (m_now - r.checked < m_recheck)
        return 1;
    char szName[10];
    FileName(int((key >> 16) & 1), unsigned(key & 0xFFFF), szName);
    FILE_STATE seen;
    if (!LookAt(m_szFolder + szName, seen) || !(seen == r.file)) {
        // Ends the life of r as well, which refers into this record.
        m_files.erase(it);
        return 0;
    }
    r.checked = m_now;
    return 1;
}

// The element is written first and does not depend on the bitmap: without a font or a data folder,
// or when drawing fails, the markup is still there.
void CGaijiImages::Write(CHtmlWriter& writer, const WEBKIT_MEDIA& media, int bWide, unsigned code, CEBReader* pFont,
                         int bFontFile, int nHeight)
{
    if (!m_bPrepared)
        return;
    // Brought to 0 or 1 because it indexes m_head and fills a single bit of the key; the code is
    // held to 16 bits so that it cannot spill into that bit.
    bWide = bWide ? 1 : 0;
    code &= 0xFFFF;
    char szName[10];
    FileName(bWide, code, szName);
    m_piece.assign(m_head[bWide]);
    AppendAscii(m_piece, szName);
    AppendAscii(m_piece, "\"/>");
    writer.AppendUtf16(m_piece.data(), m_piece.size());
    if (!pFont || media.szDataPath.empty())
        return;

    // Dictionary 3, full-width, code 0xA121 gives 0x60000 | 0x10000 | 0xA121 = 0x7A121. IsCurrent
    // takes kind and code back out of these bits. The cast to uint32_t keeps a negative number
    // from filling the upper half.
    const uint64_t key = (uint64_t(uint32_t(m_nDictNo)) << 17) | (uint64_t(bWide) << 16) | code;
    if (IsCurrent(key, pFont->GetPath(), nHeight, media.colours))
        return;
    const std::vector<uint8_t> bmp = GaijiBmp(pFont->Glyphs(), pFont->Cursor(), pFont->GetFont(0),
                                              pFont->GetFont(1), bFontFile, bWide, nHeight, uint16_t(code),
                                              media.colours);
    if (bmp.empty())
        return;
    ++m_nDrawn;
    const int nResult = WriteDerivedFile(m_folder, szName, bmp.data(), bmp.size());
    if (nResult == kDerivedWritten)
        ++m_nWritten;
    FILE_STATE state;
    // Looked at after the write, so the record describes the file as it now stands. On failure an
    // older record goes too, and the next Write draws again.
    if (nResult == kDerivedFailed || !LookAt(m_szFolder + szName, state)) {
        m_files.erase(key);
        return;
    }
    RECORD& r = m_files[key];
    r.fontPath = pFont->GetPath();
    r.nHeight = nHeight;
    r.colours = media.colours;
    r.file = state;
    r.checked = Clock::now();
    // The shared time moves on as well, so that it is not behind the record just made.
    m_now = r.checked;
    m_bNow = true;
}
