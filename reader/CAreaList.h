// CAreaList.h -- the areas of an open book: one per index-table entry (or
// one for a data or font file), the complex-search areas and groups, and the
// index style bytes of each area.
// Owns its records. Pointers returned stay valid until the next Clear() or Add().
#pragma once
#include <cstdint>
#include <memory>

// One area of a book: an index-table entry as the reader keeps it.
struct AREA_INFO
{
    uint32_t id = 0;
    uint32_t firstPage = 0;
    uint32_t pageCount = 0;
    char label[61] = {};        // "[%02X]%s": id and its name, Shift_JIS
    uint8_t validity = 0;
    uint8_t style[3] = {};      // index style bytes
    uint8_t bookStyle[3] = {};  // the style bytes before any override
};

// Index style bytes of an index-table header or a profile override.
struct INDEX_STYLE
{
    uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};   // 0xFF = none
};

class CAreaList
{
public:
    static constexpr int kMaxAreas = 53;
    static constexpr int kMaxGroups = 53;

    CAreaList();
    virtual ~CAreaList();

    void Clear();
    // Appends an area (validity flag and style bytes as stored) and raises the
    // last page; the style bytes are set by the table-header treatment byte
    // nTreatment (header byte 4). Returns the area number, or -1 when full.
    int Add(uint32_t id, uint32_t firstPage, uint32_t pageCount, const char* szLabel,
            uint8_t validity, const uint8_t style[3], uint8_t nTreatment);
    // Records area nArea as a complex-search group (an entry of id 0xFF).
    void AddComplexGroup(int nArea);
    void ClearComplex();
    // Sets the override triples applied by ApplyIndexStyle.
    void SetIndexStyle(const uint8_t first[3], const uint8_t second[3]);
    // Applies the override triples to the areas the treatment byte allows.
    void ApplyIndexStyle(uint8_t nTreatment);

    int GetCount() const { return m_nAreas; }
    const AREA_INFO* GetArea(int n) const;
    AREA_INFO* GetArea(int n);
    // Largest last page (first + count - 1) over all areas.
    uint32_t GetLastPage() const { return m_nLastPage; }

    // The first area starting above page 1 that holds the address (an offset
    // of 2048 or more counts as the next page), else the first complex area
    // that holds it; nullptr when none does.
    const AREA_INFO* FindArea(uint32_t nPage, int nOffset) const;
    // The first area with this id, or nullptr.
    const AREA_INFO* FindAreaById(uint32_t id) const;

    int GetComplexCount() const { return m_nComplex; }
    const AREA_INFO* GetComplexArea(int n) const;
    // Appends a complex area; its number, or -1 when full.
    int AddComplexArea(const AREA_INFO& area);
    // Raises the last page to first + count - 1 when that is larger.
    void RaiseLastPage(uint32_t firstPage, uint32_t pageCount);
    int GetComplexGroupCount() const { return m_nGroups; }
    // Area number of complex group n, or -1.
    int GetComplexGroup(int n) const;

    const INDEX_STYLE& GetFirstOverride() const { return m_first; }
    const INDEX_STYLE& GetSecondOverride() const { return m_second; }

private:
    // kMaxAreas records each, made at the first Add (a reader of a format
    // that is not a book never has any): entries from the count on are
    // never read.
    std::unique_ptr<AREA_INFO[]> m_areas;
    int m_nAreas = 0;
    uint32_t m_nLastPage = 0;
    std::unique_ptr<AREA_INFO[]> m_complex;
    int m_nComplex = 0;
    int m_groups[kMaxGroups] = {};
    int m_nGroups = 0;
    INDEX_STYLE m_first;
    INDEX_STYLE m_second;
};
