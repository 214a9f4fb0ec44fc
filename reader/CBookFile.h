// CBookFile.h -- the main text file of a subbook (EB START, EPWING HONMON,
// S-EBXA .IDX) and the index table read from it at open.
// Owns its block reader and a one-block cache; the entry iteration position
// is kept per object. A pointer from ReadBlock() is valid until the next
// ReadBlock(), Open() or Close().
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class CZio;

// One entry of a subbook's index table.
struct INDEX_ENTRY
{
    uint8_t id = 0;
    uint32_t firstPage = 0;
    uint32_t pageCount = 0;
    uint32_t reserved = 0;
    uint8_t validity = 0;
    uint8_t style[3] = {};
};

class CBookFile
{
public:
    static constexpr int kBlockSize = 2048;
    static constexpr int kHeaderSize = 16;
    static constexpr int kDisplayInfoSize = 16;
    static constexpr int kMaxEntries = 255;

    CBookFile();
    virtual ~CBookFile();

    // Opens folder + name (the name matched without regard to case, also
    // with ".ebz", "." or ";1") with the block reader in nBlockMode and reads
    // the index table at nIndexPage (at least 1). 0 on success; -1 when the
    // file is missing, cannot be read or its entry count is not 1..255.
    int Open(const std::filesystem::path& folder, const std::filesystem::path& name, int bEpwing,
             uint32_t nIndexPage, int nBlockMode);
    void Close();
    int IsOpen() const;

    // The 2048 bytes of page nPage (1-based), or nullptr when it cannot be read.
    const uint8_t* ReadBlock(uint32_t nPage);
    // Number of pages of the open file (a last partial page counts); 0 when closed.
    uint32_t GetPageCount() const;

    // Entries whose first page is not 0, in table order; nullptr at the end.
    const INDEX_ENTRY* FirstEntry();
    const INDEX_ENTRY* NextEntry();
    // First entry with this id (first page not 0), or nullptr.
    const INDEX_ENTRY* FindEntry(uint8_t id) const;
    // Name of an index id (EB-only names when the file is not EPWING).
    const char* IndexName(unsigned id) const;

    int IsEpwing() const { return m_bEpwing; }
    uint8_t GetBookType() const { return m_nBookType; }
    int GetBlockMode() const { return m_nBlockMode; }
    const std::filesystem::path& GetFolder() const { return m_szFolder; }
    // Full path of the open file (empty when not open).
    const std::filesystem::path& GetPath() const { return m_szPath; }
    int GetEntryCount() const { return m_nEntries; }
    const INDEX_ENTRY* GetEntry(int k) const;
    // The first 16 bytes of the index page, bytes 0-1 holding the count.
    const uint8_t* GetHeader() const { return m_header; }
    // The 16 bytes after the last entry.
    const uint8_t* GetDisplayInfo() const { return m_displayInfo; }

private:
    int m_bEpwing = 0;
    uint8_t m_nBookType = 0;
    int m_nBlockMode = 0;
    uint8_t m_header[kHeaderSize] = {};
    uint8_t m_displayInfo[kDisplayInfoSize] = {};
    // kMaxEntries entries and a page, made when a book is opened and read
    // (a reader of a format that is not a book never needs them).
    std::unique_ptr<INDEX_ENTRY[]> m_entries;
    int m_nEntries = 0;
    int m_nIterator = 0;
    std::filesystem::path m_szFolder;
    std::filesystem::path m_szPath;
    std::unique_ptr<CZio> m_pZio;
    int64_t m_nCachedPage = -1;
    std::unique_ptr<uint8_t[]> m_cache;
};
