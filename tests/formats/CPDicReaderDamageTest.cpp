// CPDicReaderDamageTest.cpp -- damaged PDIC files: each damage, one row,
// must give a failure result or a shorter read, never a read outside the
// file or a buffer, a huge allocation or a hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/CPDicReader.h"
#include "formats/PDicBuilder.h"
#include "formats/PDicTestDic.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

using qxtest::CBuiltDic;
using qxtest::PDIC_BUILD_RECORD;
using qxtest::Options;
using qxtest::ReadAll;
using qxtest::Words;

// Each row carries its damage as a plain function pointer, so the lambdas in the table cannot
// capture anything and work on the file bytes alone.
struct DAMAGE
{
    const char* szName;
    int nOpen;              // expected Open result
    size_t nReadable;       // records that sequential reading still yields
    void (*damage)(std::vector<uint8_t>& f);
};

// Writes the low byte first: 1025 at 146 becomes 0x01, 0x04. Bytes of v above nBytes are dropped.
// The range must lie inside f, as nothing here checks it.
void SetLE(std::vector<uint8_t>& f, size_t nAt, uint32_t v, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        f[nAt + i] = uint8_t(v >> (8 * i));
}

// Position of the first record of data block 0.
size_t FirstRecord(const std::vector<uint8_t>& f)
{
    // The two bytes skipped are the block's count word, which some rows reach again as
    // FirstRecord(f) - 2.
    return size_t(qxtest::PDicBlockOffset(f, 0)) + 2;
}

// The eight words lie four to a block. Damage to a record costs its block and leaves the other 4,
// while a bad count or index entry for the first block ends reading at 0. Where Open is expected
// to give 0, the damage comes to light only in reading.
const DAMAGE kDamage[] = {
    {"shorter than a header", -1, 0, [](std::vector<uint8_t>& f) { f.resize(200); }},
    {"no signature", -1, 0, [](std::vector<uint8_t>& f) { f[20] = 'x'; f[30] = 'x'; }},
    {"major version 3", -1, 0, [](std::vector<uint8_t>& f) { f[141] = 3; }},
    {"block size 0", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 146, 0, 2); }},
    {"block size 1025", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 146, 1025, 2); }},
    {"header size 0", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 150, 0, 2); }},
    {"header size 1025", -1, 0, [](std::vector<uint8_t>& f) { SetLE(f, 150, 1025, 2); }},
    {"index entries claimed 4 billion", 0, 8, [](std::vector<uint8_t>& f) { SetLE(f, 192, 0xFFFFFFFF, 4); }},
    {"index area far past the file", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 148, 0x7FFF, 2); }},
    {"negative index area", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 148, 0x8000, 2); }},
    {"extended header past the file", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, 184, 0xFFFFFFF0, 4); }},
    {"block count 0", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f) - 2, 0, 2); }},
    {"block count 32767", 0, 0, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f) - 2, 0x7FFF, 2); }},
    // A damaged record ends its block; reading goes on with the next one.
    {"record length past the block", 0, 4, [](std::vector<uint8_t>& f) { SetLE(f, FirstRecord(f), 0xFFFF, 2); }},
    {"prefix longer than the previous headword", 0, 4,
     [](std::vector<uint8_t>& f) { f[FirstRecord(f) + 2] = 9; }},
    {"headword without its NUL", 0, 4, [](std::vector<uint8_t>& f) {
         const size_t p = FirstRecord(f);
         // The record length is stored low byte first and does not count the two length bytes or
         // the two bytes after them.
         const size_t nLen = f[p] | (f[p + 1] << 8);
         // Filling starts after those four bytes and covers the whole record, so no NUL is left
         // for the headword to end at.
         std::fill(f.begin() + long(p + 4), f.begin() + long(p + 4 + nLen), uint8_t('a'));
     }},
    {"index names a block past the end", 0, 0,
     [](std::vector<uint8_t>& f) { SetLE(f, 256, 0xFFFF, 2); }},
    {"cut in the last block", 0, 4, [](std::vector<uint8_t>& f) { f.resize(f.size() - 100); }},
    {"index entry without its NUL", 0, 0, [](std::vector<uint8_t>& f) {
         // The index entries start at 256 and data block 0 follows them, so this fill removes
         // every NUL in between.
         std::fill(f.begin() + 256, f.begin() + long(qxtest::PDicBlockOffset(f, 0)), uint8_t('z'));
     }},
};

TEST(CPDicReaderDamaged, FailsCleanlyAndNeverReadsOutside)
{
    std::vector<PDIC_BUILD_RECORD> recs = Words({u"aa", u"ab", u"ac", u"ad", u"ba", u"bb", u"bc", u"bd"});
    // One extended record with a binary field and an example sends the reads through the field
    // code as well.
    recs[1].bExtended = true;
    recs[1].nBinaryField = 10;
    recs[1].example = u"ex";
    for (const DAMAGE& c : kDamage) {
        // The damage changes the bytes in place, so each row starts from a freshly built file.
        std::vector<uint8_t> file = qxtest::BuildPDic(recs, Options(6, true));
        c.damage(file);
        CBuiltDic d(file);
        EXPECT_EQ(d.OpenResult(), c.nOpen) << c.szName;
        CPDicReader& r = d.Reader();
        // This and the searches below also run when Open has failed. A reader that is not open
        // must give 0 records and still return from each call.
        EXPECT_EQ(ReadAll(r, 100).size(), c.nReadable) << c.szName;
        // Four words start with "a", one is "bd" and there are eight in all. Damage may lower
        // these counts but must not raise them, for instance by reading a block twice.
        EXPECT_LE(r.Search(u"a", false, 0, nullptr), 4) << c.szName;
        EXPECT_LE(r.Search(u"bd", true, 0, nullptr), 1) << c.szName;
        EXPECT_LE(r.FullTextSearch(u"tr", 0, nullptr, nullptr, nullptr, nullptr, 7), 8) << c.szName;
    }
}

TEST(CPDicReaderDamaged, BinaryFieldLongerThanItsRecordEndsTheFields)
{
    PDIC_BUILD_RECORD rec = qxtest::Rec(u"a", u"t");
    rec.bExtended = true;
    rec.nBinaryField = 4;
    rec.example = u"ex";
    std::vector<uint8_t> file = qxtest::BuildPDic({rec, qxtest::Rec(u"b", u"u")}, Options(6, true));
    // record: L(2) c attr "a"(1) NUL | trans "t" NUL | 0x14 len(2) ...
    const size_t nLenAt = FirstRecord(file) + 2 + 2 + 2 + 2 + 1;
    // Confirms the sum above on the built file before anything is overwritten. A change in the
    // builder's layout would stop the test here.
    ASSERT_EQ(file[nLenAt - 1], 0x14);
    // The field held 4 bytes and now claims 65535, far more than its record. The record's own
    // length stays as it was.
    SetLE(file, nLenAt, 0xFFFF, 2);
    CBuiltDic d(file);
    ASSERT_EQ(d.OpenResult(), 0);
    const std::vector<PDIC_ENTRY> all = ReadAll(d.Reader());
    ASSERT_EQ(all.size(), 2u);
    // The translation comes before the damaged field and survives, while the example after it is
    // lost. The next record is still found, because the step to it uses the record length and not
    // the field length.
    EXPECT_EQ(all[0].trans, u"t");
    EXPECT_TRUE(all[0].example.empty());
    EXPECT_EQ(all[1].head, u"b");
}

}  // namespace
