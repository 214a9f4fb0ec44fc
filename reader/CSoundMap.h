// CSoundMap.h -- the sound map of a book that ships one ("WaveFile.map" in
// the folder "Sounds" or "Sound" beside an S-EBXA index file): which sound
// file plays for a sound starting on a page, and where a named sound lies
// in the book's sound data file.
// Owns its records and the folder of the map file. Names are reduced to
// letters, digits, '_', '-' and inner '.' when read, so that a record can
// only ever name a file inside that folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SOUND_MAP_REC
{
    std::string name;      // file name (8 characters) or the "%08X" name
    uint32_t keyPage = 0;  // page a sound starts on; 0 for a position record
    uint32_t position = 0; // position and length in the sound data file
    uint32_t length = 0;
};

class CSoundMap
{
public:
    CSoundMap();
    virtual ~CSoundMap();

    // Reads the map beside the index file (indexPath: the book's .IDX
    // file). A missing map is no error and leaves the map empty; so does an
    // unreadable one. Returns 1.
    int Load(const std::filesystem::path& indexPath);
    // Replaces the records by those of the text (the folder stays). Returns
    // the number of records.
    int ParseText(const char* pText, size_t nSize);
    void Clear();

    int GetCount() const { return int(m_records.size()); }
    const SOUND_MAP_REC* GetRecord(int n) const;
    // The first record whose key page equals nPage, or null.
    const SOUND_MAP_REC* FindByPage(uint32_t nPage) const;
    // Position and length of the first record named name; 1, or 0 with both
    // set to 0 when there is none.
    int FindByName(const std::string& name, uint32_t* pnPosition, uint32_t* pnLength) const;
    // The folder of the map file; empty when no map was read.
    const std::filesystem::path& GetFolder() const { return m_folder; }
    // Records whose name had to be changed to the safe alphabet.
    int GetRenamedCount() const { return m_nRenamed; }

private:
    std::vector<SOUND_MAP_REC> m_records;
    std::filesystem::path m_folder;
    int m_nRenamed = 0;
};
