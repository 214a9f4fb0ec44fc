// CMediaTags.cpp -- media of a conversion.
//
// Tags handled here (written by the book decoder):
//   </FIG[P:O](W*H:k)>, </INL[P:O](W*H:k)>   pictures: k 1 colour, else
//                                            monochrome of W x H dots
//   <WAV> ... </WAV[P1:O1][P2:O2](a:b:c:d:e)> a sound range; a = 1 plays it
//   " <SND>" ... </SND[name]>                a named sound of the sound map
//   <MOV> ... </MOV[name]>                   a movie file of the book
// Anchors whose target comes with the end tag are written with fixed-width
// placeholders and patched at the end tag (CHtmlWriter's anchor stack).
// Names from the book are reduced to a safe alphabet (SafeFileName) both
// for the files written and in the links, so that links and files agree
// and no name reaches outside its folder. Every file goes through
// WriteDerivedFile: a temporary name, then rename; same bytes are reused.
// Gaiji images go through the page builder's CGaijiImages, which draws
// and writes each code once.
#include "html/CMediaTags.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gaiji/CGaijiMap.h"
#include "html/CGaijiImages.h"
#include "html/CHtmlWriter.h"
#include "html/CWebkit.h"
#include "html/DerivedFiles.h"
#include "html/MediaBytes.h"
#include "html/TagLexer.h"
#include "reader/CEBReader.h"
#include "storage/FileFind.h"
#include "text/PathText.h"
#include "text/SafeFileName.h"

namespace fs = std::filesystem;

namespace {

// Width of the name placeholder in units. It matches the run of X in the tails of SoundStart and
// MovieStart, so the constant and both tails must change together.
constexpr size_t kNameField = 8;
// Ends inside the quoted argument of notify. The caller adds the action word and the path, and its
// tail must close the quote, the parenthesis and the tag.
constexpr char kMediaAnchor[] = "<a href=\"javascript:void(0)\" onclick=\"window.external.notify('";

// The bytes to write for a sound: its MPEG payload when it carries one.
void SoundPayload(const std::vector<uint8_t>& data, const uint8_t*& p, size_t& n, bool& bMpeg)
{
    // The result points into data and copies nothing, so data must stay alive and unchanged until
    // the file is written.
    size_t off = 0, len = 0;
    bMpeg = FindMpegInRiff(data.data(), data.size(), &off, &len) == 1;
    p = data.data() + (bMpeg ? off : 0);
    n = bMpeg ? len : data.size();
}

}  // namespace

// A null pMedia is accepted: links are then built on an empty path and no file is written.
CMediaTags::CMediaTags(CHtmlWriter& writer, const WEBKIT_BOOK& book, const WEBKIT_MEDIA* pMedia)
    : m_writer(writer), m_book(book), m_pMedia(pMedia)
{
}

// With an empty data path this gives "/files" at the root, so each caller that writes a file first
// checks that szDataPath is not empty.
std::u16string CMediaTags::FilesFolder() const
{
    return m_pMedia ? m_pMedia->szDataPath + u"/files" : std::u16string();
}

// Builds head, escaped path and tail as one piece, so that the writer takes or drops the markup
// whole. nMark is the offset of the placeholder within szTail, or negative when there is nothing
// to patch later.
void CMediaTags::AppendWithPath(const char* szHead, const std::u16string& path, const char* szTail, int nMark)
{
    std::u16string piece;
    AppendAscii(piece, szHead);
    piece += EscapedAttributePath(path);
    // Taken before the tail is added, when the piece ends exactly where the tail will start. With
    // 100 units already written, a head and path of 60 and a mark of 7, the placeholder starts at
    // 167.
    const size_t nMarkPos = m_writer.Count() + piece.size() + size_t(nMark < 0 ? 0 : nMark);
    AppendAscii(piece, szTail);
    // A dropped piece pushes no position, because the offset would point past what was written.
    if (m_writer.AppendUtf16(piece.data(), piece.size()) && nMark >= 0)
        m_writer.PushAnchor(nMarkPos);
}

void CMediaTags::AppendFilesUrl(const char* szHead, const char* szName, const char* szTail)
{
    std::string tail = std::string("/files/") + szName + szTail;
    AppendWithPath(szHead, m_pMedia ? m_pMedia->szDataPath : std::u16string(), tail.c_str(), -1);
}

// Returns 1 when the map has a Unicode form for the code and 0 when nothing was written. The 1
// means a mapping was found; it does not report whether the entities fitted in the output.
int CMediaTags::MappedGaiji(int bWide, unsigned code)
{
    const WEBKIT_MEDIA* m = m_pMedia;
    if (!m || !m->bUseUnicode || !m->pGaijiMap || !m->pGaijiRec)
        return 0;
    // The record counts full-width and half-width entries separately, so a map with none of the
    // wanted width is not searched.
    if ((bWide ? m->pGaijiRec->nZen : m->pGaijiRec->nHan) == 0)
        return 0;
    uint32_t points[kGaijiMaxCodePoints];
    const int n = m->pGaijiMap->GetUnicode(m->pGaijiRec, bWide ? kGaijiFull : kGaijiHalf, uint16_t(code), points,
                                           nullptr, 0);
    if (n < 1)
        return 0;
    m_writer.AppendBytes(CodePointEntities(points, n).c_str());
    return 1;
}

// Unlike MappedGaiji this does not ask bUseUnicode. A code without a mapping stays visible as
// text: 0xA121 is written as &amp;cA121; which a browser shows as &cA121;.
void CMediaTags::ThirdKind(unsigned code)
{
    const WEBKIT_MEDIA* m = m_pMedia;
    if (m && m->pGaijiMap && m->pGaijiRec && m->pGaijiRec->nChi > 0) {
        uint32_t points[kGaijiMaxCodePoints];
        const int n = m->pGaijiMap->GetUnicode(m->pGaijiRec, kGaijiThird, uint16_t(code), points, nullptr, 0);
        if (n > 0) {
            m_writer.AppendBytes(CodePointEntities(points, n).c_str());
            return;
        }
    }
    m_writer.AppendFormat("&amp;c%04X;", code);
}

void CMediaTags::GaijiImage(int bWide, unsigned code)
{
    const WEBKIT_MEDIA* m = m_pMedia;
    if (!m || !m->pGaijiImages)
        return;
    const bool bEpwing = m_book.nType == kDictTypeEPWING;
    // The flags tell GaijiGlyphHeight which sizes exist. For EPWING they come from the even slots
    // of pFontReader, which hold the half-width fonts; other books keep the single first size.
    int bNarrow[4] = {1, 0, 0, 0};
    if (bEpwing)
        for (int i = 0; i < 4; ++i)
            bNarrow[i] = m->pFontReader[2 * i] != nullptr;
    const int nHeight = GaijiGlyphHeight(m->nFontSize, bNarrow);
    // A half-width glyph is half as wide as it is high: at height 16 the cell is 16 x 16 when wide
    // and 8 x 16 when narrow.
    const int nWidth = bWide ? nHeight : nHeight / 2;
    CEBReader* r = m->pReader;
    if (bEpwing) {
        // The slot for the exact size may have no reader. The first font of the same width then
        // stands in, slot 1 for wide and 0 for narrow. If that is null too, Write still puts out
        // the image element but draws no file.
        r = m->pFontReader[GaijiFontSlot(bWide, nWidth, nHeight)];
        if (!r)
            r = m->pFontReader[bWide ? 1 : 0];
    }
    m->pGaijiImages->Write(m_writer, *m, bWide, code, r, bEpwing ? 1 : 0, nHeight);
}

// Fetches the picture from the reader its area belongs to, stores it in the files folder and links
// it. Missing fields, page 0, no picture data or no data folder leave the output unchanged.
void CMediaTags::Picture(const TAG_TOKEN& t, int bBlock, int bInMap)
{
    const WEBKIT_MEDIA* m = m_pMedia;
    const uint32_t page = t.page, offs = t.offs;
    const int w = t.width, h = t.height;
    if (!m || !m->pReader || !t.bFields || page == 0)
        return;
    const int k = t.digits[0];
    const AREA_INFO* pArea = m->pReader->FindArea(page, int(offs));
    // A position outside any known area gets id 0, which matches none of the tests below and so
    // selects the graphic reader.
    const uint32_t id = pArea ? pArea->id : 0;
    std::vector<uint8_t> data;
    const char* szExt = "bmp";
    if (k != 1) {
        // Area 0x0F counts as the main reader's only for block pictures; the same area met inline
        // goes to the graphic reader. The colour branch treats both 0xD1 and 0x0F this way.
        const bool bMain = id == 0xD0 || id == 0xD1 || (bBlock && id == 0x0F);
        CEBReader* r = bMain ? m->pReader : m->pGraphicReader;
        if (r)
            data = r->Media().GetMonoPicture(page, int(offs), w, h);
    } else {
        const bool bMain = id == 0xD2 || (bBlock && (id == 0xD1 || id == 0x0F));
        CEBReader* r = bMain ? m->pReader : m->pGraphicReader;
        if (r)
            data = r->Media().GetColorPicture(page, int(offs));
        // Colour data is stored as it comes, so the extension has to be chosen from the bytes
        // themselves.
        szExt = PictureExtension(data.data(), data.size(), bBlock);
    }
    if (data.empty() || m->szDataPath.empty())
        return;
    char szName[32];
    // The name is the position in hex, so a picture shown twice shares one file: page 0x1234,
    // offset 0x56 gives 000012340056 before the extension.
    std::snprintf(szName, sizeof szName, "%08X%04X.%s", unsigned(page), unsigned(offs), szExt);
    WriteDerivedFile(ToFsPath(FilesFolder()), szName, data.data(), data.size());
    const char* szMap = bInMap ? "usemap=\"#gmap\" " : "";
    char szHead[96];
    if (!bBlock) {
        std::snprintf(szHead, sizeof szHead, "<img %ssrc=\"file://", szMap);
        AppendFilesUrl(szHead, szName, "\"/>");
    } else if (bInMap) {
        AppendFilesUrl("<p><img usemap=\"#gmap\" src=\"file://", szName, "\"/></p>");
    } else {
        // The path is needed twice, in the link and in the image source. It is escaped once, and
        // everything goes out in one append, so a full buffer cannot leave the link without its
        // image.
        const std::u16string url = EscapedAttributePath(m->szDataPath);
        std::u16string piece;
        AppendAscii(piece, "<p class=\"resizeimage\"><a href=\"javascript:void(0)\" "
                        "onclick=\"window.external.notify('image,file://");
        piece += url;
        AppendAscii(piece, (std::string("/files/") + szName + "')\"><img src=\"file://").c_str());
        piece += url;
        AppendAscii(piece, (std::string("/files/") + szName + "\"/></a></p>").c_str());
        m_writer.AppendUtf16(piece.data(), piece.size());
    }
}

// The mark of 7 skips "/files/". The placeholder covers the extension too, because WaveEnd learns
// only from the data whether the file is wav or mp3.
void CMediaTags::WaveStart()
{
    AppendWithPath((std::string(kMediaAnchor) + "mediaPlayer,file://").c_str(),
                   m_pMedia ? m_pMedia->szDataPath : std::u16string(), "/files/XXXXXXXXYYYY.wav')\">", 7);
}

void CMediaTags::WaveEnd(const TAG_TOKEN& t)
{
    const uint32_t p1 = t.page, o1 = t.offs, p2 = t.page2, o2 = t.offs2;
    // After this shift digits[0] to digits[3] are b to e of the tag, while t.digits[0] remains a,
    // the play flag.
    const int* digits = t.digits + 1;   // the four format digits after the first
    size_t nPos = 0;
    // Popped before any return, so that a tag which is then ignored does not leave its position
    // for the end tag of an outer anchor.
    const bool bAnchor = m_writer.PopAnchor(nPos) == 1;
    if (!t.bFields || t.digits[0] != 1)
        return;
    const WEBKIT_MEDIA* m = m_pMedia;
    std::vector<uint8_t> data;
    // EB sounds are read by their two page numbers alone. EPWING sounds need both offsets and the
    // format digits, and come from the main reader when the start lies in area 0xD8 or the book
    // has a sound map, otherwise from the sound reader.
    if (m && m_book.nType == kDictTypeEB && m->pSoundReader) {
        data = m->pSoundReader->Sound().GetXaWave(p1, p2);
    } else if (m && m_book.nType == kDictTypeEPWING && m->pReader) {
        const AREA_INFO* pArea = m->pReader->FindArea(p1, int(o1));
        CEBReader* r = ((pArea && pArea->id == 0xD8) || m->pReader->Sound().HaveSoundMap()) ? m->pReader
                                                                                              : m->pSoundReader;
        if (r)
            data = r->Sound().GetWave(p1, int(o1), p2, int(o2), digits[0], digits[1], digits[2], digits[3]);
    }
    const char* szExt = "wav";
    // Data can be non-empty only if one of the branches above ran, and both require m, so m is not
    // tested again.
    if (!data.empty() && !m->szDataPath.empty()) {
        const uint8_t* pBytes;
        size_t nBytes;
        bool bMpeg;
        SoundPayload(data, pBytes, nBytes, bMpeg);
        // Must be settled before the patch below, so that the link names the file just written.
        // Without data the link keeps wav.
        szExt = bMpeg ? "mp3" : "wav";
        char szName[32];
        std::snprintf(szName, sizeof szName, "%08X%04X.%s", unsigned(p1), unsigned(o1), szExt);
        WriteDerivedFile(ToFsPath(FilesFolder()), szName, pBytes, nBytes);
    }
    if (bAnchor) {
        char szTarget[32];
        // Eight and four hex digits, a dot and three letters make 16 units for offsets up to
        // 0xFFFF, exactly the length of the placeholder from WaveStart.
        const int nTarget = std::snprintf(szTarget, sizeof szTarget, "%08X%04X.%s", unsigned(p1), unsigned(o1), szExt);
        m_writer.Patch(nPos, szTarget, size_t(nTarget));
    }
    AppendFilesUrl("<img src=\"file://", "sound.png", "\" />");
    m_writer.AppendBytes("</a>");
}

// Only the eight X after "/files/" are patched later; ".wav" is already final.
void CMediaTags::SoundStart()
{
    AppendWithPath((std::string(kMediaAnchor) + "mediaPlayer,file://").c_str(),
                   m_pMedia ? m_pMedia->szDataPath : std::u16string(), "/files/XXXXXXXX.wav')\">", 7);
}

// Overwrites the 8-character placeholder at nPos with the name, padded with
// spaces.
void CMediaTags::PatchName(const char* p, size_t n, size_t nPos)
{
    // Patch overwrites in place and cannot move the text behind it, so the field always has full
    // width: AB12 is followed by four spaces, and a name of ten characters loses its last two.
    char field[kNameField];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, p, n < sizeof field ? n : sizeof field);
    m_writer.Patch(nPos, field, sizeof field);
}

void CMediaTags::SoundEnd(std::string_view rawName)
{
    const std::string name = SafeFileName(rawName);
    const WEBKIT_MEDIA* m = m_pMedia;
    uint32_t nStart = 0, nLength = 0;
    // The length comes from the book's sound map, so it is checked against kMaxWaveData before a
    // buffer of that size is allocated.
    if (!name.empty() && m && m->pReader && !m->szDataPath.empty() &&
        m->pReader->Sound().FindSoundByName(name.c_str(), &nStart, &nLength) && nLength > 0 &&
        nLength <= CEBSound::kMaxWaveData) {
        const fs::path file = FindBookFile(ToFsPath(m_book.szFolder), "Sound/SoundData");
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> data(nLength);
        // A failed seek or a short read writes no file, so a truncated sound never reaches the
        // files folder.
        if (!file.empty() && in && in.seekg(std::streamoff(nStart)) &&
            in.read(reinterpret_cast<char*>(data.data()), std::streamsize(nLength)))
            WriteDerivedFile(ToFsPath(FilesFolder()), name + ".wav", data.data(), data.size());
    }
    // Done whether or not the sound was found, to keep the anchor stack in step with the tags.
    size_t nPos = 0;
    if (m_writer.PopAnchor(nPos))
        PatchName(name.data(), name.size(), nPos);
    AppendFilesUrl("<img src=\"file://", "sound.png", "\" />");
    m_writer.AppendBytes("</a>");
}

// Movies are linked where they lie in the book and not copied. The folder is MOVIE inside the
// book's own directory, matched without regard to case, or MOVIE directly under the book folder
// when that directory does not exist.
void CMediaTags::MovieStart()
{
    const fs::path folder = ToFsPath(m_book.szFolder);
    fs::path movies = ResolvePathNoCase(folder / SafeFileName(m_book.szDir));
    std::error_code ec;
    if (!movies.empty() && fs::is_directory(movies, ec))
        movies /= "MOVIE";
    else
        movies = folder / "MOVIE";
    // The mark of 1 skips the slash before the placeholder.
    AppendWithPath((std::string(kMediaAnchor) + "moviePlayer,file://").c_str(), ToU16Path(movies),
                   "/XXXXXXXX')\">", 1);
}

void CMediaTags::MovieEnd(std::string_view rawName)
{
    const std::string name = SafeFileName(rawName);
    size_t nPos = 0;
    if (m_writer.PopAnchor(nPos))
        PatchName(name.data(), name.size(), nPos);
    AppendFilesUrl("<img src=\"file://", "movie.png", "\" />");
    m_writer.AppendBytes("</a>");
}

// Writes one clickable rectangle of an image map that plays a sound. The area element is written
// even when no sound data was found, but only for EB books with a sound reader.
void CMediaTags::AreaSound(uint32_t nStart, uint32_t nEnd, int x1, int y1, int x2, int y2)
{
    const WEBKIT_MEDIA* m = m_pMedia;
    if (!m || m_book.nType != kDictTypeEB || !m->pSoundReader)
        return;
    CEBSound& sound = m->pSoundReader->Sound();
    // The rate has to be set before GetXaWave is called on the same sound object.
    sound.SetSampleRate(int(kAreaSoundRate));
    const std::vector<uint8_t> data = sound.GetXaWave(nStart, nEnd);
    char szName[32];
    std::snprintf(szName, sizeof szName, "%08X.wav", unsigned(nStart));
    if (!data.empty() && !m->szDataPath.empty()) {
        const uint8_t* pBytes;
        size_t nBytes;
        bool bMpeg;
        SoundPayload(data, pBytes, nBytes, bMpeg);
        WriteDerivedFile(ToFsPath(FilesFolder()), szName, pBytes, nBytes);
    }
    char szTail[160];
    std::snprintf(szTail, sizeof szTail, "/files/%s')\"  shape=\"rect\" coords=\"%d,%d,%d,%d\"  >", szName, x1, y1,
                  x2, y2);
    AppendWithPath("<area href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer,file://",
                   m->szDataPath, szTail, -1);
}

// pName always ends up a valid string, empty on any failure, provided it has room for at least one
// character.
void CMediaTags::ColourName(int nNumber, char* pName, size_t nCap)
{
    if (!pName || nCap == 0)
        return;
    pName[0] = 0;
    const WEBKIT_MEDIA* m = m_pMedia;
    if (!m || !m->pReader)
        return;
    // The sample's text is not wanted: the call gets a one-byte buffer with a stated capacity of
    // 0.
    char szText[1];
    if (!m->pReader->Media().GetColorSample(m->pReader->FindAreaById(0xE0), nNumber, pName, nCap, szText, 0))
        pName[0] = 0;
}

// Links a picture file that lies in the book's folders, without copying it or checking that the
// final path exists.
void CMediaTags::ExternalPicture(std::string_view rawName)
{
    const std::string name = SafeFileName(rawName);
    if (name.empty())
        return;
    const fs::path base = ToFsPath(m_book.szFolder);
    fs::path path = base / "images" / name;
    if (m_book.bSingleFile) {
        std::vector<fs::path> folders;
        std::error_code ec;
        // The error code overloads end the scan quietly where the plain ones would throw. Each
        // entry's type check has its own code, so one unreadable entry does not stop the loop.
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ecType;
            if (it->is_directory(ecType))
                folders.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the same folder win each time when several
        // hold a file of this name; with no match the path under images stays.
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            const fs::path found = FindFileNoCase(folder, name);
            if (!found.empty()) {
                path = found;
                break;
            }
        }
    }
    AppendWithPath("<p class=\"resizeimage\"><img src=\"", ToU16Path(path), "\"/></p>", -1);
}
