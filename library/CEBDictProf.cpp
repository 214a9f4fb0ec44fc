// CEBDictProf.cpp -- reading profile.ini and handing its records to the
// dictionaries of a group.
//
// profile.ini: text read line by line, at most 259 bytes a line (a longer
// line is read on as a line of its own).
//   # comment              a line starting with '#'
//   [anything]             starts a record; the one read so far is kept when
//                          its DICT is not empty and fewer than 128 are kept;
//                          then every field returns to its default, type 3
//   KEY=value              leading blanks, '=', tabs, CR, LF skipped; the key
//                          runs to the next blank, '=', tab, CR or LF; the
//                          value starts right after that one character
//                          (leading '|', tabs, CR, LF skipped) and runs to the
//                          next '|', tab, CR or LF, so it may hold blanks and
//                          '='. A line without a value is ignored.
// Keys compare without regard to case; values that do not parse leave the
// record as it was. Lines before the first '[' fill a record of type 0.
// At the end the last record is kept under the same condition.
//   DICT name        GAIJIMAP name     PHONETIC name (type of the PDIC row)
//   STOP %08X        STOPCOUNT %d      ABBREV text (Shift_JIS)
//   EBXA-C / EBXAC %d (type 0)        EBG %d (type 0)
//   TYPE EBG|EBXAC|EBXA-C|EBXA|EB|EPWING, or a format row's profile name
//        (PDIC, USER, STAR, MDICT)
//   SEION %d  VERTICAL %d  HANKAKU %d
//   HINDEXINFO %06X  KINDEXINFO %06X  (three bytes, most significant first)
//   SKIPCODE %X,%d  REPCODE %X,%X    (at most 31 rules a record)
#include "library/CEBDictProf.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "library/CEBGroup.h"
#include "library/DictEntry.h"
#include "library/TextLines.h"
#include "reader/FormatTable.h"
#include "text/JCode.h"

static constexpr size_t kStopDigits = 8;        // STOP: two 16-bit codes
static constexpr size_t kIndexInfoDigits = 6;   // HINDEXINFO, KINDEXINFO: three bytes

static bool IsKeySeparator(char c)
{
    return c == ' ' || c == '=' || c == '\t' || c == '\r' || c == '\n';
}

static bool IsValueEnd(char c)
{
    return c == '|' || c == '\t' || c == '\r' || c == '\n';
}

// A number in the given base at the start of s (leading blanks and a sign
// allowed, as the C library reads it): true and v set when digits were read.
// nWidth > 0 reads at most that many characters after the leading blanks,
// as a field of that width does ("%08X" reads 8).
static bool ParseNumber(const char* s, int nBase, long long& v, const char** ppEnd = nullptr,
                        size_t nWidth = 0)
{
    char* pEnd = nullptr;
    errno = 0;
    unsigned long long u = 0;
    long long n = 0;
    if (nWidth > 0) {
        while (std::isspace((unsigned char)*s))
            ++s;
        std::string field(s, strnlen(s, nWidth));
        return ParseNumber(field.c_str(), nBase, v);
    }
    if (nBase == 16) {
        u = std::strtoull(s, &pEnd, 16);
        n = (long long)(uint32_t)u;   // read into 32 bits as a %X field is
    } else {
        n = std::strtoll(s, &pEnd, 10);
        if (n > 0x7FFFFFFF || n < -0x7FFFFFFFLL - 1)
            n = (long long)(int32_t)(uint32_t)(unsigned long long)n;
    }
    if (pEnd == s)
        return false;
    v = n;
    if (ppEnd)
        *ppEnd = pEnd;
    return true;
}

// Two numbers separated by a comma ("%X,%d" or "%X,%X").
static bool ParsePair(const char* s, int nBase2, long long& a, long long& b)
{
    const char* p = nullptr;
    if (!ParseNumber(s, 16, a, &p))
        return false;
    if (*p != ',')
        return false;
    return ParseNumber(p + 1, nBase2, b);
}

static void ResetProfile(DICT_PROFILE& prof, int nType)
{
    prof = DICT_PROFILE();
    prof.nProfType = nType;
}

static void AddRule(DICT_PROFILE& prof, long long code, long long value, uint8_t kind)
{
    if (prof.nCodeRules >= int(DICT_PROFILE::kMaxRules))
        return;
    CODE_RULE& r = prof.codeRules[prof.nCodeRules++];
    r.code = uint16_t(code);
    r.value = uint16_t(value);
    r.kind = kind;
}

// One KEY=value pair into the record.
static void ApplyKey(DICT_PROFILE& prof, const std::string& key, const std::string& value)
{
    const char* k = key.c_str();
    const char* v = value.c_str();
    long long n = 0, m = 0;
    if (!strcasecmp(k, "DICT")) {
        prof.szDict = value.substr(0, DICT_PROFILE::kMaxDict);
    } else if (!strcasecmp(k, "GAIJIMAP")) {
        prof.szGaijiMap = value.substr(0, DICT_PROFILE::kMaxGaijiMap);
    } else if (!strcasecmp(k, "PHONETIC")) {
        // A phonetic map belongs to a PDIC dictionary.
        prof.szGaijiMap = value.substr(0, DICT_PROFILE::kMaxGaijiMap);
        if (const FORMAT_ROW* pRow = FindFormatByProfileType("PDIC"))
            prof.nProfType = pRow->nType;
    } else if (!strcasecmp(k, "STOP")) {
        if (ParseNumber(v, 16, n, nullptr, kStopDigits)) {
            prof.stopCode[0] = uint16_t(uint32_t(n) >> 16);
            prof.stopCode[1] = uint16_t(uint32_t(n) & 0xFFFF);
        }
    } else if (!strcasecmp(k, "STOPCOUNT")) {
        if (ParseNumber(v, 10, n))
            prof.nStopCount = uint16_t(n);
    } else if (!strcasecmp(k, "ABBREV")) {
        std::u16string w(value.size() + 1, u'\0');
        int nLen = _mbstowcs(w.data(), value.c_str(), int(value.size()));
        w.resize(size_t(nLen < 0 ? 0 : nLen));
        if (w.size() > DICT_PROFILE::kMaxAbbrev)
            w.resize(DICT_PROFILE::kMaxAbbrev);
        prof.szAbbrev = w;
    } else if (!strcasecmp(k, "EBXA-C") || !strcasecmp(k, "EBXAC")) {
        if (ParseNumber(v, 10, n)) {
            prof.bProfEBXAC = uint8_t(n);
            prof.nProfType = 0;
        }
    } else if (!strcasecmp(k, "TYPE")) {
        // The book kinds here; the other formats by their rows' names.
        struct TypeName { const char* szName; int nType; int nEBG; int bEBXAC; };
        static const TypeName kTypes[] = {
            {"EBG", 0, 1, 0}, {"EBXAC", 0, -1, 1}, {"EBXA-C", 0, -1, 1},
            {"EBXA", 0, -1, 0}, {"EB", 0, -1, 0}, {"EPWING", 1, -1, 0},
        };
        if (const FORMAT_ROW* pRow = FindFormatByProfileType(v))
            prof.nProfType = pRow->nType;
        for (const TypeName& t : kTypes) {
            if (!strcasecmp(v, t.szName)) {
                prof.nProfType = t.nType;
                if (t.nEBG >= 0)
                    prof.nProfEBG = int8_t(t.nEBG);
                if (t.bEBXAC)
                    prof.bProfEBXAC = 1;
                break;
            }
        }
    } else if (!strcasecmp(k, "EBG")) {
        if (ParseNumber(v, 10, n)) {
            prof.nProfEBG = int8_t(n);
            prof.nProfType = 0;
        }
    } else if (!strcasecmp(k, "SEION")) {
        if (ParseNumber(v, 10, n))
            prof.nSeion = int(n);
    } else if (!strcasecmp(k, "VERTICAL")) {
        if (ParseNumber(v, 10, n))
            prof.nVertical = int(n);
    } else if (!strcasecmp(k, "HANKAKU")) {
        if (ParseNumber(v, 10, n))
            prof.nHankaku = int(n);
    } else if (!strcasecmp(k, "HINDEXINFO") || !strcasecmp(k, "KINDEXINFO")) {
        if (ParseNumber(v, 16, n, nullptr, kIndexInfoDigits)) {
            uint8_t* p = (k[0] == 'H' || k[0] == 'h') ? prof.hIndexInfo : prof.kIndexInfo;
            p[0] = uint8_t(n >> 16);
            p[1] = uint8_t(n >> 8);
            p[2] = uint8_t(n);
        }
    } else if (!strcasecmp(k, "SKIPCODE")) {
        if (ParsePair(v, 10, n, m))
            AddRule(prof, n, m, 0);
    } else if (!strcasecmp(k, "REPCODE")) {
        if (ParsePair(v, 16, n, m))
            AddRule(prof, n, m, 1);
    }
}

CEBDictProf::CEBDictProf(const std::u16string& folder)
{
    m_folder = folder;
    if (m_folder.empty() || m_folder.back() != u'/')
        m_folder += u'/';
    std::string data;
    if (ReadWholeFile(m_folder + u"profile.ini", data))
        ParseText(data.data(), data.size());
}

void CEBDictProf::ParseText(const char* pText, size_t nSize)
{
    m_profiles.clear();
    DICT_PROFILE cur;
    ResetProfile(cur, 0);
    auto keep = [&]() {
        if (!cur.szDict.empty() && m_profiles.size() < kMaxProfiles)
            m_profiles.push_back(cur);
    };
    ForEachTextLine(std::string_view(pText, pText ? nSize : 0), kMaxLine, [&](const std::string& line) {
        if (line.empty() || line[0] == '#')
            return;
        if (line[0] == '[') {
            keep();
            ResetProfile(cur, DICT_PROFILE::kAnyType);
            return;
        }
        size_t i = 0;
        while (i < line.size() && IsKeySeparator(line[i]))
            ++i;
        size_t nKey = i;
        while (i < line.size() && !IsKeySeparator(line[i]))
            ++i;
        if (i == nKey || i >= line.size())
            return;
        std::string key = line.substr(nKey, i - nKey);
        ++i;   // the one separator after the key
        while (i < line.size() && (line[i] == '|' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
        size_t nValue = i;
        while (i < line.size() && !IsValueEnd(line[i]))
            ++i;
        if (i == nValue)
            return;
        ApplyKey(cur, key, line.substr(nValue, i - nValue));
    });
    keep();
}

const DICT_PROFILE* CEBDictProf::GetProfile(int n) const
{
    if (n < 0 || n >= int(m_profiles.size()))
        return nullptr;
    return &m_profiles[size_t(n)];
}

const DICT_PROFILE* CEBDictProf::FindProfile(const char* dirName, int nType) const
{
    if (!dirName)
        return nullptr;
    size_t nKey = 0;
    while (nKey < DICT_PROFILE::kMaxDict && dirName[nKey] && dirName[nKey] != ' ')
        ++nKey;
    if (nKey == 0)
        return nullptr;
    for (const DICT_PROFILE& prof : m_profiles) {
        if (prof.szDict.size() != nKey || strncasecmp(prof.szDict.c_str(), dirName, nKey) != 0)
            continue;
        if (nType < 0 || prof.nProfType == DICT_PROFILE::kAnyType || prof.nProfType == nType)
            return &prof;
    }
    return nullptr;
}

int CEBDictProf::ApplyProfiles(CEBGroup* pGroup) const
{
    if (!pGroup || m_profiles.empty())
        return 0;
    int nChanged = 0;
    for (int n = 0; n < pGroup->GetCount(); ++n) {
        DICT_ENTRY* pEntry = nullptr;
        if (!pGroup->PeekEntry(n, pEntry))
            continue;
        const DICT_PROFILE* pProf = FindProfile(pEntry->subbook.dirName, pEntry->nType);
        if (!pProf)
            continue;
        // The reader copies what it is given: nothing refers into the
        // profiles, which ReloadProfile destroys and reads again.
        if (CEBReader* pReader = pEntry->pReader.get()) {
            pReader->Decoder().SetStopCode(pProf->stopCode[0], pProf->stopCode[1]);
            pReader->Decoder().SetStopCount(pProf->nStopCount == 0 ? 1 : pProf->nStopCount);
            pReader->SetIndexStyle(pProf->hIndexInfo, pProf->kIndexInfo);
            pReader->Decoder().SetCodeRules(pProf->codeRules);
            pReader->Index().SetLooseMatch(pProf->nSeion);
            if (pProf->nProfEBG != -1)
                pReader->SetEBG(pProf->nProfEBG);
            pReader->Decoder().SetHalfWidth(pProf->nHankaku);
        }
        if (!pProf->szGaijiMap.empty())
            pEntry->szGaijiName = pProf->szGaijiMap;
        pEntry->bEBXAC = pProf->bProfEBXAC;
        if (pEntry->szAbbr.empty() && !pProf->szAbbrev.empty())
            pEntry->szAbbr = pProf->szAbbrev;
        ++nChanged;
    }
    return nChanged;
}

int CEBDictProf::GetVertical(CEBGroup* pGroup, int dictno) const
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup || m_profiles.empty() || !pGroup->PeekEntry(dictno, pEntry))
        return 0;
    const DICT_PROFILE* pProf = FindProfile(pEntry->subbook.dirName, -1);
    return pProf ? pProf->nVertical : 0;
}
