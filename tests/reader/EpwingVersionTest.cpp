// EpwingVersionTest.cpp -- the EPWING compression version of a book's text
// file, taken from the book's catalog: books written by the test tree's
// builder and the real books of the fixtures.
#include "reader/EpwingVersion.h"

#include <gtest/gtest.h>

#include "storage/CZCompTestUtil.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

using namespace zcomptest;
using qxtest::CTempDir;

TEST(EpwingVersionTest, FromTheCatalog)
{
    struct Case {
        const char* szName;
        uint8_t nCharCode;
        // The order matters when reading the table: extension kind, then data kind, then text
        // kind, as Extension() takes them.
        uint8_t nExtKind, nDataKind, nTextKind;
        const char* szFile;     // below the book root
        int nVersion;
    };
    // Kind 0x12 gives version 6 and 0x11 gives 4; with any other text kind, here 0x01, the
    // character code 2 is returned as it is. The graphics and sound rows give the kind they should
    // use a different value from the other two, so reading the wrong field would swap 6 and 4. A
    // result of 0 means that no version could be found for the path.
    static const Case kCases[] = {
        {"text kind 0x12", 2, 0, 0, 0x12, "TEST/DATA/HONMON", 6},
        {"text kind 0x11", 2, 0, 0, 0x11, "TEST/DATA/HONMON", 4},
        {"other text kind keeps the char code", 2, 0, 0, 0x01, "TEST/DATA/HONMON", 2},
        {"compressed copy", 2, 0, 0, 0x12, "TEST/DATA/HONMON.ebz", 6},
        {"graphics file takes the data kind", 2, 0x11, 0x12, 0x11, "TEST/DATA/HONMONG", 6},
        {"sound file takes the extension kind", 2, 0x11, 0x12, 0x12, "TEST/DATA/HONMONS", 4},
        {"folder names ignore case", 2, 0, 0, 0x12, "test/data/HONMON", 6},
        {"outside a DATA folder", 2, 0, 0, 0x12, "TEST/HONMON", 0},
        {"not a text file", 2, 0, 0, 0x12, "TEST/DATA/CATALOGS", 0},
        {"unknown subbook", 2, 0, 0, 0x12, "OTHER/DATA/HONMON", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // Each case writes its own book into a fresh folder, always with the single subbook TEST,
        // so "OTHER" has no entry in the catalog.
        CTempDir tmp;
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("TEST", "TEST");
        sb.CharCode(c.nCharCode).Extension("HONMONG", "HONMONS", "", c.nExtKind, c.nDataKind, c.nTextKind);
        sb.Text().AddArea(0x00, qxtest::CTextBytes().Ascii("ABC").Data());
        ASSERT_TRUE(book.Write(tmp.Path()));
        EXPECT_EQ(EpwingVersion(U16(tmp.Path() / c.szFile).c_str()), c.nVersion);
    }
    // An empty path has no folder to look for a catalog in and must give 0 rather than fail.
    EXPECT_EQ(EpwingVersion(std::filesystem::path()), 0);
    CTempDir empty;
    EXPECT_EQ(EpwingVersion(U16(empty.Path() / "TEST/DATA/HONMON").c_str()), 0) << "no catalog";
    std::u16string bad = U16(empty.Path() / "TEST/DATA/HONMON");
    // A high surrogate with nothing after it is not valid UTF-16, so the path has no proper
    // conversion to another encoding. The lookup has to answer 0 instead of letting an error
    // escape.
    bad += char16_t(0xD800);
    EXPECT_EQ(EpwingVersion(ToFsPath(bad)), 0) << "unpaired surrogate";
}

TEST(EpwingVersionTest, OfRealBooks)
{
    // One file is plain and the other compressed, so the lookup is tried with both spellings of
    // the file name.
    for (const char* file : {"epwing/basic/test/DATA/HONMON", "epwing/ebzip/chimei/DATA/HONMON.ebz"}) {
        QX_REQUIRE_FIXTURE(file);
        // Both books' records carry character code 1 and no extension record.
        EXPECT_EQ(EpwingVersion(U16(qxtest::FixturePath(file)).c_str()), 1) << file;
    }
}
