// CCatalog.h -- the catalog of a book: the subbook records read from a
// CATALOG file (EB family), a CATALOGS file (EPWING) or an S-EBXA index file.
// Owns its records; reads its files through CZio and keeps no file open.
// Invariants: 0 <= GetCount() <= kMaxSubbooks; records from GetCount() on
// have empty title, directory and font names. Strings returned point into
// the object and stay valid until the next Read* call or destruction.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>
#include <string>

// Gaiji font name slots of SUBBOOK_INFO::fontNames.
enum : int
{
    kFontNarrow16 = 0,
    kFontWide16 = 1,
    kFontNarrow24 = 2,
    kFontWide24 = 3,
    kFontNarrow30 = 4,
    kFontWide30 = 5,
    kFontNarrow48 = 6,
    kFontWide48 = 7,
    kFontSlots = 8,
};

// Catalog kinds of books (the dictionary type code the catalog gives its
// entries); a one-dictionary file of another format gives its format's code.
enum : int
{
    kCatalogEB = 0,       // CATALOG
    kCatalogEPWING = 1,   // CATALOGS or an S-EBXA index file
};

// One subbook of a catalog. Strings are NUL-terminated 8-bit text, but for
// the two whole names of a dictionary of another format.
struct SUBBOOK_INFO
{
    uint8_t bookType = 0;       // record byte 0
    uint8_t charCode = 0;       // EPWING record byte 1; 0 for EB, 1 for S-EBXA
    char title[81] = {};        // Shift_JIS
    char rawTitle[31] = {};     // EB only: the 30 title bytes as stored
    char dirName[9] = {};       // trailing blanks kept
    char fontNames[kFontSlots][9] = {};
    uint32_t indexPage = 1;     // page of the index table in the text file
    uint8_t textKind = 0;       // extension record byte 55
    uint8_t dataKind = 0;       // extension record byte 54
    uint8_t extKind = 0;        // extension record byte 53
    char extName1[9] = {};      // extension record bytes 44-51
    char extName2[9] = {};      // extension record bytes 56-63
    char extName3[9] = {};      // extension record bytes 4-11
    // A dictionary of another format: its whole name and folder name, which
    // title and dirName hold only as far as they fit (empty: none, and for
    // books).
    std::u16string szName;
    std::u16string szDirName;
};

class CCatalog
{
public:
    static constexpr int kMaxSubbooks = 50;

    CCatalog();
    virtual ~CCatalog();

    // Reads root + "/CATALOG" (bEpwing 0, after ReadLanguage) or
    // root + "/CATALOGS" (bEpwing 1); file names are matched without regard
    // to case, also with ".ebz", "." or ";1" appended. Returns the subbook
    // count; 0 for a missing or unreadable file.
    int ReadCatalog(const std::filesystem::path& root, int bEpwing);
    // Reads an S-EBXA index file (*.IDX): returns 1, or 0 when the file is
    // missing or does not begin with "SSEDINFO".
    int ReadSsedInfo(const std::filesystem::path& path);
    // Sets the EBG flag when the LANGUAGE file beside the catalog path marks
    // the book as EBG. A missing LANGUAGE file is no error. Returns the flag.
    int ReadLanguage(const std::filesystem::path& catalogPath);

    // A one-dictionary file of another format (kind: that format's type
    // code): a catalog of one record read by the format seam, or count 0.
    // Returns the count.
    int ReadOtherFormat(int nKind, const std::filesystem::path& path);

    int GetCount() const { return m_nCount; }
    int GetKind() const { return m_nKind; }
    int IsEBG() const { return m_bEBG; }
    int IsSingleFile() const { return m_bSingleFile; }
    const std::filesystem::path& GetRoot() const { return m_szRoot; }
    // Full path of the file actually read (empty before a successful read).
    const std::filesystem::path& GetCatalogPath() const { return m_szCatalogPath; }
    const std::u16string& GetOpenMode() const { return m_szOpenMode; }

    // Record n, or nullptr when n is outside 0..GetCount()-1.
    const SUBBOOK_INFO* GetSubbook(int n) const;
    // Title / directory name of record n; nullptr outside 0..GetCount()-1.
    const char* GetTitle(int n) const;
    const char* GetDirName(int n) const;
    // Byte 0 of record n; 0 outside 0..GetCount()-1.
    uint8_t GetBookType(int n) const;

private:
    void Reset();
    // Record i (i < kMaxSubbooks), made (empty) with those before it when
    // it is not there yet.
    SUBBOOK_INFO& Record(int i);
    void ParseCatalog(const uint8_t* pBlock);
    void ParseCatalogs(const uint8_t* pBlock);

    std::filesystem::path m_szRoot;
    std::u16string m_szOpenMode = u"rb";
    int m_nKind = kCatalogEB;
    int m_bEBG = 0;
    int m_bSingleFile = 0;
    std::filesystem::path m_szCatalogPath;
    int m_nCount = 0;
    std::vector<SUBBOOK_INFO> m_subbooks;   // at most kMaxSubbooks, never moved once made
};
