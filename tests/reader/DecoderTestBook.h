// DecoderTestBook.h -- a book file built for decoder tests: one text file
// (EB START or EPWING HONMON) whose areas hold the bytes a test gives, opened
// in a reader, and a helper that decodes from an address into a string.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace decodertest {

enum Family { kEB, kEPWING };

class CTestBook
{
public:
    // The text file holds an area of nAreaId with text; more() may add areas
    // (after the text area) before the file is written.
    CTestBook(Family family, const std::vector<uint8_t>& text, uint8_t nAreaId = 0x00,
              const std::function<void(qxtest::CTextFileBuilder&)>& more = nullptr)
    {
        qxtest::CTextFileBuilder file;
        m_nTextPage = file.AddArea(nAreaId, text);
        if (more)
            more(file);
        std::filesystem::path path = m_dir.Path() / (family == kEB ? "A/START" : "A/DATA/HONMON");
        m_bOpen = qxtest::WriteFileBytes(path, file.Build()) &&
                  m_reader.OpenBook(path.u16string(), 1, 0) == 1;
    }
    virtual ~CTestBook() = default;

    bool IsOpen() const { return m_bOpen; }
    CEBReader& Reader() { return m_reader; }
    uint32_t TextPage() const { return m_nTextPage; }
    ADDRPTR At(int nOffset) const
    {
        ADDRPTR a;
        a.page = m_nTextPage + uint32_t(nOffset / 2048);
        a.offs = int16_t(nOffset % 2048);
        return a;
    }

private:
    qxtest::CTempDir m_dir;
    CEBReader m_reader;
    uint32_t m_nTextPage = 0;
    bool m_bOpen = false;
};

inline void Position(CEBReader& r, const ADDRPTR& at)
{
    r.Cursor().SetPage(at.page);
    if (at.offs > 0)
        r.Cursor().SetOffset(at.offs);
}

// Decodes at `at` into a buffer of nCapacity bytes and checks that the
// returned length, the stored length and the NUL agree.
inline std::string Decode(CEBReader& r, const ADDRPTR& at, size_t nCapacity = 8192,
                          int bStopAtEntryEnd = 1, uint32_t nPageLimit = 0, bool bHeading = false)
{
    Position(r, at);
    std::vector<char> buf(nCapacity + 1, '#');
    size_t nOut = 12345;
    size_t n = bHeading ? r.Decoder().ReadHeading(buf.data(), nCapacity, &nOut)
                        : r.Decoder().ReadText(buf.data(), nCapacity, &nOut, bStopAtEntryEnd, nPageLimit);
    EXPECT_EQ(n, nOut);
    EXPECT_EQ(buf[nCapacity], '#') << "wrote past the capacity";
    if (nCapacity == 0)
        return std::string();
    EXPECT_LT(n, nCapacity);
    EXPECT_EQ(buf[n], '\0');
    EXPECT_EQ(std::strlen(buf.data()), n) << "a NUL inside the text";
    return std::string(buf.data(), n);
}

inline std::string Heading(CEBReader& r, const ADDRPTR& at, size_t nCapacity = 2048)
{
    return Decode(r, at, nCapacity, 1, 0, true);
}

}  // namespace decodertest
