// CEBDictProf.h -- dictionary profiles read from profile.ini in the data
// folder: per-book corrections (end-of-entry codes, index information, escape
// code rules, gaiji map name, abbreviation, vertical display).
// Owns its records; readers are handed copies of the values, so nothing
// refers into this object after ApplyProfiles returns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/CodeRule.h"

class CEBGroup;

struct DICT_PROFILE
{
    static constexpr size_t kMaxDict = 8;
    static constexpr size_t kMaxGaijiMap = 14;
    static constexpr size_t kMaxAbbrev = 30;
    static constexpr size_t kMaxRules = 31;
    static constexpr int kAnyType = 3;   // nProfType that fits every dictionary type

    std::string szDict;          // DICT: subbook directory name it applies to
    std::string szGaijiMap;      // GAIJIMAP or PHONETIC: gaiji map name
    std::u16string szAbbrev;     // ABBREV
    uint16_t stopCode[2] = {0, 0};  // STOP: end-of-entry code, 0 = none
    uint16_t nStopCount = 0;     // STOPCOUNT
    int nProfType = kAnyType;    // dictionary type it applies to
    uint8_t bProfEBXAC = 0;
    int8_t nProfEBG = -1;        // -1 = leave the reader's EBG mode alone
    uint8_t hIndexInfo[3] = {0xFF, 0xFF, 0xFF};
    uint8_t kIndexInfo[3] = {0xFF, 0xFF, 0xFF};
    int nCodeRules = 0;
    CODE_RULE codeRules[kMaxRules + 1];   // always followed by a rule of zeros
    int nSeion = 0;
    int nHankaku = 0;
    int nVertical = 0;
};

class CEBDictProf
{
public:
    static constexpr size_t kMaxProfiles = 128;
    static constexpr size_t kMaxLine = 259;   // longest line read in one piece

    CEBDictProf() = default;
    // Reads folder + "/profile.ini"; a missing file gives no records.
    explicit CEBDictProf(const std::u16string& folder);
    virtual ~CEBDictProf() = default;

    // Replaces the records by those of a profile text already in memory.
    void ParseText(const char* pText, size_t nSize);

    int GetCount() const { return int(m_profiles.size()); }
    // The record n, or null for an invalid n.
    const DICT_PROFILE* GetProfile(int n) const;
    // The first record whose DICT equals the profile key of dirName (up to its
    // first blank, at most 8 bytes; case ignored) and whose type is any type
    // or nType; nType < 0 accepts every record. Null when none matches.
    const DICT_PROFILE* FindProfile(const char* dirName, int nType) const;

    // Hands every matching record to its dictionary of the group, without
    // opening any dictionary. Returns the number of dictionaries changed.
    int ApplyProfiles(CEBGroup* pGroup) const;
    // VERTICAL of the first record matching dictionary dictno whatever its
    // type; 0 without a group, for an invalid dictno or when none matches.
    int GetVertical(CEBGroup* pGroup, int dictno) const;

    const std::u16string& GetFolder() const { return m_folder; }

private:
    std::u16string m_folder;   // the folder read from, ending in '/'
    std::vector<DICT_PROFILE> m_profiles;
};
