// CGaijiImages.h -- external characters shown as the book's glyphs: the
// image element that names the bitmap file, and the file, each code drawn
// and written once rather than once per entry that shows it.
//
// For each file written it keeps what the bitmap was drawn from (font
// file, kind, glyph height, code, colours) and the file as it was left
// (device, inode, size, last-write time). A request with the same source
// and a file still as it was left draws and writes nothing. A file is
// trusted for a while after it was last looked at (one second unless
// SetRecheckInterval says otherwise), then looked at again with one
// stat(); one that is gone or changed is drawn and written anew, so a files
// folder emptied while the engine runs fills again.
//
// Owns its records and the markup of the last data folder, dictionary and
// font size; borrows the writer, the media and the font reader for one
// call. Lives with the page builder; one thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <unordered_map>

#include "html/GaijiHtml.h"

class CEBReader;
class CHtmlWriter;
struct WEBKIT_MEDIA;

class CGaijiImages
{
public:
    static constexpr std::chrono::milliseconds kDefaultRecheck{1000};

    CGaijiImages();
    virtual ~CGaijiImages();

    // Starts a page of dictionary nDictNo with the media's data folder and
    // font size (the markup is made again only when they change; another
    // data folder forgets the files).
    void Begin(const WEBKIT_MEDIA& media, int nDictNo);
    // Writes the element of gaiji code of the page's dictionary, bWide for a
    // full-width ("z") code, else half-width ("h"):
    //   <img height="S" width="W" src="file://D/files/NNN/h%04X.bmp"/>
    // with S the media's font size, W = S (wide) or S / 2, D the data
    // folder; then, when pFont is given and D is not empty, makes sure the
    // file holds the glyph of pFont (GetGlyph with bFontFile) nHeight dots
    // high in the media's colours. A code the font lacks writes no file.
    // Nothing is written before the first Begin.
    void Write(CHtmlWriter& writer, const WEBKIT_MEDIA& media, int bWide, unsigned code, CEBReader* pFont,
               int bFontFile, int nHeight);

    // Forgets every file (the next request of each code draws it again).
    void Clear() { m_files.clear(); }
    // How long a file is trusted before it is looked at again (0: always).
    void SetRecheckInterval(std::chrono::milliseconds interval) { m_recheck = interval; }

    // Bitmaps drawn and files written (not found with the same bytes).
    long GetDrawnCount() const { return m_nDrawn; }
    long GetWrittenCount() const { return m_nWritten; }

private:
    using Clock = std::chrono::steady_clock;
    struct FILE_STATE
    {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        int64_t mtime = 0;   // nanoseconds
        bool operator==(const FILE_STATE&) const = default;
    };
    struct RECORD
    {
        std::filesystem::path fontPath;
        int nHeight = 0;
        BMP_COLOURS colours;
        FILE_STATE file;             // as it was left
        Clock::time_point checked;   // when it was last looked at
    };

    // 1 when the file of key was drawn from this source and is as it was left.
    int IsCurrent(uint64_t key, const std::filesystem::path& fontPath, int nHeight, const BMP_COLOURS& colours);
    static int LookAt(const std::string& path, FILE_STATE& state);

    std::unordered_map<uint64_t, RECORD> m_files;   // by dictionary, kind and code
    std::chrono::milliseconds m_recheck = kDefaultRecheck;
    long m_nDrawn = 0;
    long m_nWritten = 0;

    // The markup and folder of the page, and the time of the page's first
    // look at a record (taken once a page).
    bool m_bPrepared = false;
    bool m_bNow = false;
    Clock::time_point m_now;
    std::u16string m_szDataPath;
    int m_nDictNo = -1;
    int m_nFontSize = -1;
    std::u16string m_head[2];            // "<img ... src=\"file://D/files/NNN/", narrow and wide
    std::filesystem::path m_folder;      // D/files/NNN
    std::string m_szFolder;              // the same ending in '/'
    std::u16string m_piece;              // the element being written
};
