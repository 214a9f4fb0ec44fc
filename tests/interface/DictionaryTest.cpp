// DictionaryTest.cpp -- the public class as a host sees it: empty strings
// everywhere, the navigation history, outputs left alone on failure, the
// lifecycle, and the compression methods on real EBZip files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace {

using Quillex::Dictionary;

// An engine with a data folder of its own, ready for a group.
class DictionaryTest : public ::testing::Test
{
protected:
    // A Dictionary has no engine until InitializeDictionary runs, so that call comes before the
    // data path is set. No group is selected here, and a test that needs one selects it itself.
    void SetUp() override
    {
        d.InitializeDictionary();
        d.SetDataPath(tmp.Path().u16string());
    }
    void TearDown() override { d.FinalizeDictionary(); }

    // Members are destroyed in reverse order, so the folder outlives the engine that has it as its
    // data path. The order matters because destroying a Dictionary with a changed group writes the
    // group file there.
    qxtest::CTempDir tmp;
    Dictionary d;
};

TEST_F(DictionaryTest, EveryStringMethodAcceptsTheEmptyString)
{
    const std::u16string e;
    // The lambdas below capture these variables by reference, and the rows share them along with
    // the one engine. A value written by one call is still there when the next row runs.
    int n = 5, m = 6;
    std::u16string s = u"x";
    int64_t a = 7, b = 8;
    struct Case
    {
        const char* szName;
        // Wrapping the call defers it: nothing runs while the table is built, and the calls happen
        // one after another in the loop at the end.
        std::function<int()> call;
        int nExpect;
    };
    // Most rows compare the return value, but zCompress needs two: it returns 0 even when the
    // input cannot be read, and only the error output, here n, turns to 1. SetDataPath comes last,
    // so the rows before it still run with the temporary folder as data path.
    const Case kCases[] = {
        {"SetDictionaryPath", [&] { return d.SetDictionaryPath(e); }, 0},
        {"SetDictionaryPath2", [&] { return d.SetDictionaryPath2(e); }, 0},
        {"SelectGroup", [&] { return d.SelectGroup(e, true); }, 0},
        {"ReloadGroup", [&] { return d.ReloadGroup(e); }, 0},
        {"SaveGroup", [&] { d.SaveGroup(e); return d.GetDictionaryCount(); }, 0},
        {"SetShortName", [&] { d.SetShortName(0, e); return int(d.GetShortName(0).size()); }, 0},
        {"AddCatalog", [&] { return d.AddCatalog(e); }, 0},
        {"AddDictionary", [&] { return d.AddDictionary(e, 0); }, 0},
        {"SearchWord", [&] { return d.SearchWord(e); }, 0},
        {"ComplexSearch", [&] { return d.ComplexSearch(0, 0, e, e, e, e, e); }, 0},
        {"SearchByID", [&] { return d.SearchByID(e, n); }, -1},
        {"CreateUserDictionary",
         [&] { return d.CreateUserDictionary(e, e, e, e, e, e, e, e, e, e, e, e, 0, 0); }, -1},
        {"SQLOpen", [&] { return d.SQLOpen(e); }, -1},
        {"SQLUpdateHeader", [&] { return d.SQLUpdateHeader(e, e, e, e, e, e, e, e, e, e, e, 0, 0); }, -1},
        {"SQLInsert", [&] { return d.SQLInsert(e, e, e, e, e, e, e, 0, 0, n); }, -1},
        {"SQLUpdate", [&] { return d.SQLUpdate(1, e, e, e, e, e, e, e, 0, 0); }, -1},
        {"SQLInsertIndex", [&] { return d.SQLInsertIndex(1, 1, e, e); }, -1},
        {"CreateDSLIndex", [&] { return d.CreateDSLIndex(e, 0, 0); }, -1},
        {"zCompress result", [&] { return d.zCompress(e, e, 0, 0, 1, 0, 0, n, s, a, b); }, 0},
        {"zCompress outcome: cannot read", [&] { d.zCompress(e, e, 0, 0, 1, 0, 0, n, s, a, b); return n; }, 1},
        {"zUncompress outcome: cannot read", [&] { d.zUncompress(e, e, 0, 1, 0, n, s, a, b); return n; }, 1},
        {"GetEPWINGVer", [&] { return d.GetEPWINGVer(e); }, 0},
        {"zCheckCRC", [&] { return d.zCheckCRC(e); }, -1},
        {"zGetInfo", [&] { return d.zGetInfo(e, 0, n, m, a, b); }, -1},
        {"fts_makeIndex", [&] { return d.fts_makeIndex(e, e, 0); }, -1},
        {"fts_removeIndex", [&] { d.fts_removeIndex(e); return 0; }, 0},
        {"fts_open", [&] { return d.fts_open(e); }, 0},
        {"fts_search", [&] { return d.fts_search(e, 10); }, 0},
        {"SetDataPath", [&] { return d.SetDataPath(e); }, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.call(), c.nExpect) << c.szName;
}

TEST_F(DictionaryTest, SearchByIdWithoutUserDictionaryGivesMinusOneRow)
{
    // 42 is neither a plausible default nor the expected value, so the check on row proves that
    // the failing call writes -1 and does not leave the caller's value in place.
    int row = 42;
    EXPECT_EQ(d.SearchByID(u"id", row), -1);
    EXPECT_EQ(row, -1);
}

TEST_F(DictionaryTest, SqlGetHeaderWithoutUserDictionaryGivesEmptyFields)
{
    // Every output starts with stale content, because a failing SQLGetHeader has to clear the
    // eleven strings and zero both numbers instead of leaving what an earlier call put there.
    std::u16string f[11];
    for (auto& s : f)
        s = u"old";
    int mask = 3, type = 4;
    EXPECT_EQ(d.SQLGetHeader(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                             mask, type),
              -1);
    for (const auto& s : f)
        EXPECT_TRUE(s.empty());
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(type, 0);
}

// The lifecycle tests use this same number as the sign of a live engine and 0 as the sign of none,
// so a change to the default has to be made there too.
TEST_F(DictionaryTest, TextBufferSizeWithDefaultOptions) { EXPECT_EQ(d.GetMaxTextBufSize(), 393216); }

TEST_F(DictionaryTest, OptionSettersReturnTheirArgument)
{
    struct Case
    {
        const char* szName;
        // The pointer type fixes the signature: a setter fits the table only if it takes one int
        // and returns int.
        int (Dictionary::*set)(int);
    };
    const Case kCases[] = {
        {"SetMaxHit", &Dictionary::SetMaxHit},
        {"SetContinuousMode", &Dictionary::SetContinuousMode},
        {"SetPDicPhonetic", &Dictionary::SetPDicPhonetic},
        {"SetSearchAllDict", &Dictionary::SetSearchAllDict},
        {"SelectSearchMethod", &Dictionary::SelectSearchMethod},
        {"SetIncrementalSearch", &Dictionary::SetIncrementalSearch},
        {"SetRomakana", &Dictionary::SetRomakana},
        {"SetUseUnicode", &Dictionary::SetUseUnicode},
        {"SetWordInflect", &Dictionary::SetWordInflect},
        {"SetUnaccentedString", &Dictionary::SetUnaccentedString},
        {"SetHighlight", &Dictionary::SetHighlight},
        {"SetWikipedia", &Dictionary::SetWikipedia},
        {"SetFontSize", &Dictionary::SetFontSize},
    };
    for (const Case& c : kCases) {
        // Two values are needed. A setter that returned the previous value would give 37 on the
        // second call, and one that returned a constant would fail one of the two. 37 also comes
        // back unchanged from on/off options and from SelectSearchMethod, so the return value is
        // not clamped.
        EXPECT_EQ((d.*c.set)(37), 37) << c.szName;
        EXPECT_EQ((d.*c.set)(0), 0) << c.szName;
    }
}

// ---- history ----

struct HistAdd
{
    int dicNo;
    int page;
    short offs;
    int x;
    int y;
};

// Adds the records, then makes the moves (-1 back, +1 forward); checks the
// result and page of the last move and the position and count at the end.
struct HistCase
{
    const char* szName;
    std::vector<HistAdd> adds;
    std::vector<int> moves;
    // This and nLastPage are compared only when moves is not empty; rows without moves carry 0 as
    // filler.
    int nLastResult;
    int nLastPage;
    // The position equals the count right after an add. A step back lowers it by one and then
    // reads the record there, so after three adds one step back gives position 2, which holds page
    // 3.
    int nPos;
    int nCount;
    // True while the position is above 0.
    bool bBack;
    // True only if a record follows the current one, that is, position + 1 < count. With three
    // records, position 1 gives true and position 2 gives false, although a forward move from 2
    // still advances to 3 and finds no page there.
    bool bForward;
};

// Both ends are included, and each page gets its own y, so neighbouring records differ and none is
// merged with the one before. Page 17, for example, becomes offset 3, x 17, y 170.
std::vector<HistAdd> Pages(int nFirst, int nLast)
{
    std::vector<HistAdd> v;
    for (int p = nFirst; p <= nLast; ++p)
        v.push_back({0, p, short(p % 7), p, p * 10});
    return v;
}

TEST_F(DictionaryTest, HistoryWalks)
{
    // The rows fix three limits. The history holds 16 records, and a 17th add pushes out the
    // oldest, so 16 steps back end on page 2. An add that matches the previous one in dictionary,
    // page, offset and y makes no second record, whatever its x. A result of 0 does not mean that
    // the position stood still: stepping back onto a record of page 0 moves to position 0 and
    // still returns 0.
    const HistCase kCases[] = {
        {"empty history, back", {}, {-1}, 0, 0, 0, 0, false, false},
        {"empty history, forward", {}, {1}, 0, 0, 0, 0, false, false},
        {"forward right after add", Pages(1, 1), {1}, 0, 0, 1, 1, true, false},
        {"direction 0", Pages(1, 2), {0}, 0, 0, 2, 2, true, false},
        {"back reads the last record", Pages(1, 3), {-1}, 1, 3, 2, 3, true, false},
        {"back twice", Pages(1, 3), {-1, -1}, 1, 2, 1, 3, true, true},
        {"back past the first", Pages(1, 2), {-1, -1, -1}, 0, 0, 0, 2, false, true},
        {"back twice, forward", Pages(1, 3), {-1, -1, 1}, 1, 3, 2, 3, true, false},
        {"forward onto the zero record", Pages(1, 3), {-1, 1}, 0, 0, 3, 3, true, false},
        {"17 adds keep 16", Pages(1, 17), {}, 0, 0, 16, 16, true, false},
        {"17 adds: oldest left is page 2", Pages(1, 17), std::vector<int>(16, -1), 1, 2, 0, 16,
         false, true},
        {"17 adds: nothing before page 2", Pages(1, 17), std::vector<int>(17, -1), 0, 0, 0, 16,
         false, true},
        {"same page, other x: one record", {{0, 5, 10, 1, 2}, {0, 5, 10, 99, 2}}, {}, 0, 0, 1, 1,
         true, false},
        {"same page, other y: two records", {{0, 5, 10, 1, 2}, {0, 5, 10, 1, 3}}, {}, 0, 0, 2, 2,
         true, false},
        {"same address, other dictionary: two records", {{0, 5, 10, 1, 2}, {1, 5, 10, 1, 2}}, {},
         0, 0, 2, 2, true, false},
        {"same page, other offset: two records", {{0, 5, 10, 1, 2}, {0, 5, 11, 1, 2}}, {}, 0, 0,
         2, 2, true, false},
        {"a record of page 0 reads as no page", {{3, 0, 0, 0, 0}}, {-1}, 0, 0, 0, 1, false, false},
    };
    for (const HistCase& c : kCases) {
        // The cases share one engine, so each has to start from an empty history or its count
        // would include the records of the case before.
        d.initHistory();
        for (const HistAdd& a : c.adds)
            d.addHistory(a.dicNo, a.page, a.offs, a.x, a.y);
        // The outputs start at -5, so an expected page of 0 can only come from getHistory having
        // written it.
        int nResult = 0, dicNo = -5, page = -5, x = -5, y = -5;
        short offs = -5;
        for (int dir : c.moves)
            nResult = d.getHistory(dir, dicNo, page, offs, x, y);
        // Without a move getHistory is not called and page is still -5, which would not match the
        // filler 0 in the table.
        if (!c.moves.empty()) {
            EXPECT_EQ(nResult, c.nLastResult) << c.szName;
            EXPECT_EQ(page, c.nLastPage) << c.szName;
        }
        EXPECT_EQ(d.getHistPos(), c.nPos) << c.szName;
        EXPECT_EQ(d.getHistCount(), c.nCount) << c.szName;
        EXPECT_EQ(d.canGoBack(), c.bBack) << c.szName;
        EXPECT_EQ(d.canGoForward(), c.bForward) << c.szName;
    }
}

TEST_F(DictionaryTest, HistoryRecordComesBackWhole)
{
    // The values test the width and sign of the stored fields: 70000 does not fit in 16 bits, and
    // -3 is lost if the offset is kept unsigned. All five values differ, so swapped fields show up
    // as well.
    d.addHistory(2, 70000, -3, 11, 22);
    int dicNo = 0, page = 0, x = 0, y = 0;
    short offs = 0;
    EXPECT_EQ(d.getHistory(-1, dicNo, page, offs, x, y), 1);
    EXPECT_EQ(dicNo, 2);
    EXPECT_EQ(page, 70000);
    EXPECT_EQ(offs, -3);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 22);
}

TEST_F(DictionaryTest, GetHistoryWithoutRecordZeroesAllButDictionary)
{
    struct Case
    {
        const char* szName;
        int nAdds;
        int direction;
    };
    const Case kCases[] = {
        {"back, empty", 0, -1},
        {"forward at the end", 2, 1},
        {"direction 0", 2, 0},
    };
    for (const Case& c : kCases) {
        d.initHistory();
        for (int i = 1; i <= c.nAdds; ++i)
            d.addHistory(1, i, 1, 1, i);
        // The dictionary number is the exception among the outputs: it keeps the caller's 9 when
        // there is no record, while page, offset, x and y become 0. A caller must therefore test
        // the result or the page, not dicNo.
        int dicNo = 9, page = 9, x = 9, y = 9;
        short offs = 9;
        EXPECT_EQ(d.getHistory(c.direction, dicNo, page, offs, x, y), 0) << c.szName;
        EXPECT_EQ(dicNo, 9) << c.szName;
        EXPECT_EQ(page, 0) << c.szName;
        EXPECT_EQ(offs, 0) << c.szName;
        EXPECT_EQ(x, 0) << c.szName;
        EXPECT_EQ(y, 0) << c.szName;
    }
}

TEST_F(DictionaryTest, AddAfterGoingBackForgetsLaterRecords)
{
    for (int i = 1; i <= 4; ++i)
        d.addHistory(0, i, 0, 0, 0);
    int dicNo, page, x, y;
    short offs;
    // The two steps back take the position from 4 to 2, reading page 4 and then page 3.
    d.getHistory(-1, dicNo, page, offs, x, y);
    d.getHistory(-1, dicNo, page, offs, x, y);
    // The add goes in at position 2 and cuts off what follows, so the count is 3, not 5. Page 50
    // takes the place of page 3, the record just read, and page 4 is gone too.
    d.addHistory(0, 50, 0, 0, 0);
    EXPECT_EQ(d.getHistCount(), 3);
    EXPECT_FALSE(d.canGoForward());
    EXPECT_EQ(d.getHistory(1, dicNo, page, offs, x, y), 0);
    EXPECT_EQ(d.getHistory(-1, dicNo, page, offs, x, y), 1);
    EXPECT_EQ(page, 50);
}

TEST_F(DictionaryTest, GroupOperationsEmptyTheHistory)
{
    struct Case
    {
        const char* szName;
        std::function<void()> op;
    };
    const Case kCases[] = {
        {"ClearGroup", [&] { d.ClearGroup(); }},
        {"SelectGroup", [&] { d.SelectGroup(u"none.grp", false); }},
        {"initHistory", [&] { d.initHistory(); }},
    };
    for (const Case& c : kCases) {
        // Records are added afresh for each case, since the operation before has emptied the
        // history and a later one that did nothing would otherwise pass.
        d.addHistory(0, 1, 0, 0, 0);
        d.addHistory(0, 2, 0, 0, 0);
        c.op();
        EXPECT_EQ(d.getHistCount(), 0) << c.szName;
        EXPECT_EQ(d.getHistPos(), 0) << c.szName;
        EXPECT_FALSE(d.canGoBack()) << c.szName;
    }
}

// ---- lifecycle ----

TEST(DictionaryLifecycle, DisposeWithoutFinalizeKeepsTheEngine)
{
    qxtest::CTempDir tmp;
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath(tmp.Path().u16string());
    d.addHistory(0, 3, 0, 0, 0);
    // Neither form of Dispose ends the engine: the buffer size and the history record survive
    // both. Only FinalizeDictionary brings the size to 0.
    d.Dispose();
    d.Dispose(false);
    EXPECT_EQ(d.GetMaxTextBufSize(), 393216);
    EXPECT_EQ(d.getHistCount(), 1);
    d.FinalizeDictionary();
    EXPECT_EQ(d.GetMaxTextBufSize(), 0);
}

TEST(DictionaryLifecycle, MethodsWithoutEngineFail)
{
    Dictionary d;
    int dicNo = 4, page = 4, x = 4, y = 4;
    short offs = 4;
    EXPECT_EQ(d.GetDictionaryCount(), 0);
    EXPECT_EQ(d.SelectGroup(u"g.grp", true), 0);
    EXPECT_EQ(d.SelectItem(0), -1);
    EXPECT_EQ(d.GetDocID(0), -1);
    EXPECT_TRUE(d.GetText().empty());
    EXPECT_TRUE(d.GetDictionaryName(0).empty());
    EXPECT_EQ(d.getHistory(-1, dicNo, page, offs, x, y), 0);
    EXPECT_EQ(dicNo, 4);
    // Finalizing an object that never had an engine does no harm, and the object can still be
    // initialized afterwards.
    d.FinalizeDictionary();
    d.InitializeDictionary();
    EXPECT_EQ(d.GetMaxTextBufSize(), 393216);
    d.FinalizeDictionary();
}

TEST(DictionaryLifecycle, ChangedGroupIsSavedWithoutFinalize)
{
    struct Case
    {
        const char* szName;
        // The pointer is passed by reference so that a case can destroy the object itself. After
        // the call p may be null, so the loop must not use it again.
        std::function<void(std::unique_ptr<Dictionary>&)> end;
        bool bSaved;
    };
    const Case kCases[] = {
        {"object destroyed", [](std::unique_ptr<Dictionary>& p) { p.reset(); }, true},
        {"initialized again", [](std::unique_ptr<Dictionary>& p) { p->InitializeDictionary(); }, true},
        // The end of a process: the group is written, the engine is gone.
        {"finalized for the exit",
         [](std::unique_ptr<Dictionary>& p) {
             p->FinalizeForExit(true);
             EXPECT_EQ(p->GetMaxTextBufSize(), 0);
             EXPECT_EQ(p->GetDictionaryCount(), 0);
         },
         true},
        {"finalized for the exit, the group dropped", [](std::unique_ptr<Dictionary>& p) { p->FinalizeForExit(false); },
         false},
    };
    for (const Case& c : kCases) {
        // Declared before p, so both folders still exist when p is destroyed at the end of the
        // pass, which matters for the cases that leave the object alive.
        qxtest::CTempDir data, books;
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        book.AddSubbook("SUB", "Sub").Text().AddArea(0x00, qxtest::CTextBytes().Ascii("X").Data());
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        auto p = std::make_unique<Dictionary>();
        p->InitializeDictionary();
        p->SetDataPath(data.Path().u16string());
        p->SetDictionaryPath(books.Path().u16string());
        ASSERT_EQ(p->SelectGroup(u"g.grp", true), 1) << c.szName;
        // Any group file written so far is removed, so one found after the end step must have been
        // written by that step. Removing a file that does not exist is not an error.
        std::filesystem::remove(data.Path() / "g.grp");
        // This change makes the group differ from its saved state, and the name also serves as the
        // mark that is looked for when the file is read back.
        p->SetShortName(0, u"AB");
        c.end(p);
        EXPECT_EQ(std::filesystem::exists(data.Path() / "g.grp"), c.bSaved) << c.szName;
        if (!c.bSaved)
            continue;
        Dictionary again;
        again.InitializeDictionary();
        again.SetDataPath(data.Path().u16string());
        // No dictionary path is set on this object and the second argument is false, so the one
        // dictionary has to come from the group file alone.
        ASSERT_EQ(again.SelectGroup(u"g.grp", false), 1) << c.szName;
        EXPECT_EQ(again.GetShortName(0), u"AB") << c.szName;
        again.FinalizeDictionary();
    }
}

// ---- book compression ----

TEST(DictionaryCompression, GetInfoOfAMissingFileLeavesOutputs)
{
    qxtest::CTempDir tmp;
    Dictionary d;
    // Four different start values show not only that the outputs are untouched but also that none
    // was copied into another. The compression methods run here on an object that was never
    // initialized.
    int type = 77, level = 78;
    int64_t fileSize = 79, orgSize = 80;
    EXPECT_NE(d.zGetInfo((tmp.Path() / "missing").u16string(), 0, type, level, fileSize, orgSize), 0);
    EXPECT_EQ(type, 77);
    EXPECT_EQ(level, 78);
    EXPECT_EQ(fileSize, 79);
    EXPECT_EQ(orgSize, 80);
}

TEST(DictionaryCompression, RealEbzipFiles)
{
    QX_REQUIRE_FIXTURE("epwing/ebzip/test/DATA/HONMON.ebz");
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    struct Case
    {
        const char* szName;
        const char* szRel;
        int nType;
    };
    const Case kCases[] = {
        {"ebzip test", "epwing/ebzip/test/DATA/HONMON.ebz", 1},
        {"ebzip chimei", "epwing/ebzip/chimei/DATA/HONMON.ebz", 1},
        {"plain test", "epwing/basic/test/DATA/HONMON", 0},
    };
    Dictionary d;
    for (const Case& c : kCases) {
        std::filesystem::path p = qxtest::FixturePath(c.szRel);
        // The chimei file is not among the required fixtures above, so it is passed over when
        // absent instead of failing the test.
        if (!std::filesystem::exists(p))
            continue;
        int type = -1, level = -1;
        int64_t fileSize = -1, orgSize = -1;
        ASSERT_EQ(d.zGetInfo(p.u16string(), 0, type, level, fileSize, orgSize), 0) << c.szName;
        EXPECT_EQ(type, c.nType) << c.szName;
        EXPECT_EQ(fileSize, int64_t(std::filesystem::file_size(p))) << c.szName;
        // A plain file is a valid input for zGetInfo, with type 0 and equal sizes, but zCheckCRC
        // answers -1 for it. Only a compressed file can give 0.
        if (c.nType == 0) {
            EXPECT_EQ(orgSize, fileSize) << c.szName;
            EXPECT_EQ(d.zCheckCRC(p.u16string()), -1) << c.szName;
        } else {
            EXPECT_GT(orgSize, 0) << c.szName;
            // Books are made of 2048-byte blocks, so the uncompressed size has to be a whole
            // number of them.
            EXPECT_EQ(orgSize % 2048, 0) << c.szName;
            EXPECT_EQ(d.zCheckCRC(p.u16string()), 0) << c.szName;
        }
        EXPECT_EQ(d.GetEPWINGVer(p.u16string()) >= 0, true) << c.szName;
    }
}

TEST(DictionaryCompression, RoundTripThroughThePublicClass)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    qxtest::CTempDir tmp;
    // The test works on a copy, so the shared fixture is not touched whatever the compression does
    // with its input.
    std::filesystem::path src = tmp.CopyIn(qxtest::FixturePath("epwing/basic/test/DATA/HONMON"));
    std::filesystem::path outDir = tmp.Path() / "out";
    std::filesystem::create_directories(outDir);
    Dictionary d;
    int error = -1;
    std::u16string outPath;
    int64_t fileSize = 0, orgSize = 0;
    // The first number, 2, is the compression level, which zGetInfo reports again below. The path
    // of the new file comes back in outPath, and the later steps use that instead of building the
    // name themselves.
    ASSERT_EQ(d.zCompress(src.u16string(), outDir.u16string(), 2, 0, 1, 0, 0, error, outPath,
                          fileSize, orgSize),
              0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(std::filesystem::path(outPath).filename(), "HONMON.ebz");
    EXPECT_EQ(orgSize, int64_t(std::filesystem::file_size(src)));
    EXPECT_EQ(fileSize, int64_t(std::filesystem::file_size(std::filesystem::path(outPath))));
    EXPECT_TRUE(std::filesystem::exists(src)) << "keep 1 keeps the input";
    EXPECT_EQ(d.zCheckCRC(outPath), 0);

    int type = -1, level = -1;
    int64_t zSize = 0, zOrg = 0;
    ASSERT_EQ(d.zGetInfo(outPath, 0, type, level, zSize, zOrg), 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(zOrg, orgSize);

    // A separate folder keeps the restored file apart from the source, which still exists and is
    // needed for the comparison.
    std::filesystem::path back = tmp.Path() / "back";
    std::filesystem::create_directories(back);
    std::u16string restored;
    ASSERT_EQ(d.zUncompress(outPath, back.u16string(), 0, 1, 0, error, restored, fileSize, orgSize),
              0);
    EXPECT_EQ(error, 0);
    std::vector<uint8_t> a = qxtest::ReadFileBytes(src);
    std::vector<uint8_t> b = qxtest::ReadFileBytes(std::filesystem::path(restored));
    // The size check has to come first and has to stop the test: std::equal reads as many bytes
    // from b as a holds and would run past the end of a shorter b. A longer b is accepted, and its
    // extra bytes are not compared.
    ASSERT_GE(b.size(), a.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
}

}  // namespace
