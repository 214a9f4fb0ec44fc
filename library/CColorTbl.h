// CColorTbl.h -- colour names to RGB values, read from color.dat.
// Owns its records. The table is replaced as a whole by LoadColorTable;
// names compare exactly (case-sensitive).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CColorTbl
{
public:
    struct COLOR_REC
    {
        std::string szName;   // at most kMaxName bytes
        int r = 0;
        int g = 0;
        int b = 0;
    };

    static constexpr size_t kMaxColors = 512;   // reading stops after this many
    static constexpr size_t kMaxName = 23;      // names are cut to this many bytes
    static constexpr size_t kMaxLine = 254;     // longest line read in one piece

    CColorTbl() = default;
    virtual ~CColorTbl() = default;

    // Discards the old table and reads the file: 0 when read, -1 when it
    // cannot be opened (the table is then empty).
    int LoadColorTable(const std::u16string& path);
    // Replaces the table by the colours of a text already in memory.
    void ParseText(const char* pText, size_t nSize);
    // Sets r, g, b to 255 first; 0 and the colour of the first record named
    // szName, or -1 when there is none.
    int LookupColor(const char* szName, int& r, int& g, int& b) const;
    int GetCount() const { return int(m_colors.size()); }

private:
    std::vector<COLOR_REC> m_colors;
};
