// IndexTestBook.h -- helpers of the index-search tests: Shift_JIS strings
// from UTF-8 source text, and a book file with index areas written by the
// test-tree builders and opened in a reader.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/CEBReader.h"
#include "common/CItemList.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "support/IndexBuilder.h"
#include "text/JCode.h"
#include "text/jclib.h"
#include "text/CharBytes.h"

namespace indextest {

// UTF-8 -> Shift_JIS through the engine's tables.
inline std::string Sjis(const std::string& utf8)
{
    int n = Utf8ToUtf16(utf8.data(), int(utf8.size()), nullptr);
    std::u16string u(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0)
        Utf8ToUtf16(utf8.data(), int(utf8.size()), u.data());
    std::string out(u.size() * 2 + 1, '\0');
    int m = _wcstombs(out.data(), u.data(), int(u.size()));
    out.resize(size_t(m));
    return out;
}

// Shift_JIS -> UTF-8, for messages.
inline std::string Utf8(const std::string& sjis)
{
    std::u16string u(sjis.size() + 1, u'\0');
    int n = _mbstowcs(u.data(), sjis.data(), int(sjis.size()));
    std::string out(size_t(n) * 3, '\0');
    out.resize(size_t(Utf16ToUtf8(u.data(), n, out.data())));
    return out;
}

// The JIS key of UTF-8 text as a book stores it (ASCII made full-width).
inline std::vector<uint8_t> Key(const std::string& utf8)
{
    std::string sjis = Sjis(utf8), wide;
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t b = uint8_t(sjis[i]);
        bool bLead = IsSjisLead(b);
        if (bLead && i + 1 < sjis.size()) {
            wide += sjis.substr(i++, 2);
            continue;
        }
        uint16_t c = jclib::ToFullWidth(b);
        wide += char(c >> 8);
        wide += char(c & 0xFF);
    }
    return qxtest::JisKey(wide);
}

inline qxtest::BOOK_ADDR Addr(uint32_t page, uint16_t offset)
{
    qxtest::BOOK_ADDR a;
    a.page = page;
    a.offset = offset;
    return a;
}

// A book text file (EPWING HONMON or EB START) built by the test, then
// opened in a reader.
class CIndexBook
{
public:
    explicit CIndexBook(bool bEB = false) : m_bEB(bEB) {}
    virtual ~CIndexBook() = default;

    qxtest::CTextFileBuilder& File() { return m_file; }
    bool Open()
    {
        std::filesystem::path path = m_dir.Path() / (m_bEB ? "A/START" : "A/DATA/HONMON");
        return qxtest::WriteFileBytes(path, m_file.Build()) && m_reader.OpenBook(path.u16string(), 1, 0) == 1;
    }
    CEBReader& Reader() { return m_reader; }
    const qxtest::CTempDir& Dir() const { return m_dir; }

private:
    bool m_bEB;
    qxtest::CTempDir m_dir;
    qxtest::CTextFileBuilder m_file;
    CEBReader m_reader;
};

// Shared by the index-search tests.
inline constexpr std::array<uint8_t, 3> kWordStyle = {0x41, 0x55, 0x40};
inline constexpr std::array<uint8_t, 3> kKanaStyle = {0x00, 0x00, 0x00};

inline ADDRPTR Ptr(qxtest::BOOK_ADDR a)
{
    ADDRPTR p;
    p.page = a.page;
    p.offs = int16_t(a.offset);
    return p;
}

// Text address of word n of a generated index.
inline qxtest::BOOK_ADDR TextOf(int n)
{
    return Addr(uint32_t(1000 + n / 100), uint16_t((n % 100) * 20));
}

inline qxtest::BOOK_ADDR HeadOf(int n)
{
    return Addr(uint32_t(5000 + n / 100), uint16_t((n % 100) * 20));
}

inline std::string WordOf(int n)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "W%04d", n);
    return sz;
}

// The text pages of the delivered hits.
inline std::vector<ADDRPTR> Delivered(CEBReader& r, int nLastCond = 0)
{
    CItemList list;
    int n = r.Index().DeliverHits(&list, 0, nLastCond);
    std::vector<ADDRPTR> out;
    for (int i = 0; i < n; ++i)
        out.push_back(list.GetHits()[i].text);
    return out;
}

inline void AddWords(qxtest::CIndexBuilder& ix, int nWords)
{
    for (int i = 0; i < nWords; ++i)
        ix.Add(Key(WordOf(i)), TextOf(i), HeadOf(i));
}

}  // namespace indextest
