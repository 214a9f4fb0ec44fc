// PDicTestDic.h -- helpers of the PDIC reader tests: a built dictionary
// written to a temporary folder and opened, reading every record in order,
// and simple records from a list of headwords.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace qxtest {

// Every record from index entry 0 on, at most nMax.
inline std::vector<PDIC_ENTRY> ReadAll(CPDicReader& r, size_t nMax = 100000)
{
    std::vector<PDIC_ENTRY> all;
    if (r.SeekIndex(0) != 0)
        return all;
    PDIC_ENTRY e;
    while (all.size() < nMax && r.ReadNext(&e) == 0)
        all.push_back(e);
    return all;
}

// A dictionary file in a temporary folder, opened.
class CBuiltDic
{
public:
    explicit CBuiltDic(const std::vector<uint8_t>& bytes)
    {
        m_path = m_dir.Path() / "TEST.DIC";
        qxtest::WriteFileBytes(m_path, bytes);
        m_nOpen = m_reader.Open(ToU16Path(m_path));
    }
    virtual ~CBuiltDic() = default;
    CPDicReader& Reader() { return m_reader; }
    int OpenResult() const { return m_nOpen; }

private:
    qxtest::CTempDir m_dir;
    std::filesystem::path m_path;
    CPDicReader m_reader;
    int m_nOpen = -1;
};

// Simple records with translations "tr " + headword.
inline std::vector<PDIC_BUILD_RECORD> Words(std::initializer_list<const char16_t*> heads)
{
    std::vector<PDIC_BUILD_RECORD> v;
    for (const char16_t* h : heads)
        v.push_back(Rec(h, std::u16string(u"tr ") + h));
    return v;
}

// Options of a dictionary of this version and encoding, the rest as default.
inline PDIC_BUILD_OPTIONS Options(int nMajor, bool bBocu)
{
    PDIC_BUILD_OPTIONS o;
    o.nMajor = nMajor;
    o.bBocu = bBocu;
    return o;
}

}  // namespace qxtest
