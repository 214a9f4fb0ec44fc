// CEBGroupTest.cpp -- the dictionary list: adding books, the group file
// through a save and a load, removing and moving entries with their
// readers, opening books on first use, scanning folders, display names.
// Books are written by the test tree's book builder; the real EPWING books
// of the fixtures are read from temporary copies.
#include "library/CEBGroup.h"
#include <csignal>
#include <strings.h>
#include <cstdlib>
#include <sys/resource.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "library/DictEntry.h"
#include "reader/BookLayout.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "storage/ZioWriters.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using qxtest::CBookBuilder;
using qxtest::CTextBytes;

namespace {

// An EPWING book whose subbooks have these directory names (titles are the
// same names), written below root.
void WriteEpwing(const fs::path& root, const std::vector<std::string>& dirs,
                 CBookBuilder::NameStyle names = CBookBuilder::kNamesAsGiven)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    book.Names(names);
    // One short text area at 0x00 gives each subbook a text file that can be opened.
    for (const std::string& d : dirs)
        book.AddSubbook(d, d).Text().AddArea(0x00, CTextBytes().Ascii("TEXT").Data());
    // A failed ASSERT returns from this helper alone; the calling test carries on and fails at its
    // own checks.
    ASSERT_TRUE(book.Write(root));
}

std::u16string U16(const fs::path& p) { return p.u16string(); }

std::string ReadText(const fs::path& p)
{
    std::vector<uint8_t> b = qxtest::ReadFileBytes(p);
    return std::string(b.begin(), b.end());
}

void WriteText(const fs::path& p, const std::string& s)
{
    ASSERT_TRUE(qxtest::WriteFileBytes(p, std::vector<uint8_t>(s.begin(), s.end())));
}

// Directory names of the entries, in list order, joined.
std::string Order(const CEBGroup& g)
{
    // Names are joined without a separator, so tests use names that stay readable when run
    // together. PeekEntry keeps the books closed, which lets a test call this before it checks
    // bOpened.
    std::string s;
    for (int i = 0; i < g.GetCount(); ++i) {
        DICT_ENTRY* p = nullptr;
        g.PeekEntry(i, p);
        s += p->szDir;
    }
    return s;
}

TEST(CEBGroupTest, SaveAndLoadReproduceTheList)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A", "B", "C"});
    CEBGroup group;
    // The 1 says the catalog was read, not how many entries came of it; here three are added.
    ASSERT_EQ(group.AddCatalog(U16(dir.Path() / "CATALOGS")), 1);
    ASSERT_EQ(group.GetCount(), 3);
    DICT_ENTRY* p = nullptr;
    group.PeekEntry(1, p);
    // Set straight on the entry, so the abbreviation has to travel with B through the move and the
    // file.
    p->szAbbr = u"bee";
    // Takes C out of ABC and puts it first, giving CAB. Position and document number now differ,
    // so the file must keep both.
    group.Move(2, 0);
    fs::path file = dir.Path() / "TAVOLET.grp";
    EXPECT_EQ(group.Save(U16(file)), 1);
    EXPECT_FALSE(group.IsModified());

    CEBGroup again;
    EXPECT_EQ(again.Load(U16(file)), 1);
    EXPECT_FALSE(again.IsModified());
    ASSERT_EQ(again.GetCount(), 3);
    EXPECT_EQ(Order(again), "CAB");
    // Document numbers are places in the catalog, not in the list: C is 2, A is 0, B is 1.
    const int kDocIds[] = {2, 0, 1};
    const char16_t* kAbbrs[] = {u"", u"", u"bee"};
    for (int i = 0; i < 3; ++i) {
        again.PeekEntry(i, p);
        EXPECT_EQ(p->nDocId, kDocIds[i]) << i;
        EXPECT_EQ(p->szAbbr, kAbbrs[i]) << i;
        EXPECT_EQ(p->szPath, U16(dir.Path() / "CATALOGS")) << i;
    }
    std::string text = ReadText(file);
    // The marker line is 11 bytes long with its CR LF and must come first.
    EXPECT_EQ(text.substr(0, 11), "%%UTF-8=1\r\n");
    // -1 is what the three settings hold when nothing has set them; they are written all the same.
    EXPECT_NE(text.find("%%bWordInflect=-1\r\n%%searchType=-1\r\n%%bFindAllDict=-1\r\n"), std::string::npos);
}

TEST(CEBGroupTest, TitleDirAndFlagAreRewrittenFromTheBook)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    fs::path file = dir.Path() / "g.grp";
    std::string catalog = (dir.Path() / "CATALOGS").string();
    // The fields are path, document number, flag, title, directory and abbreviation. Flag, title
    // and directory are deliberately false here, while the number and the abbreviation are to be
    // kept.
    WriteText(file, "%%UTF-8=1\r\n" + catalog + "|0|G|wrong|WRONG|ab|\r\n%%searchType=2\r\n");
    CEBGroup group;
    ASSERT_EQ(group.Load(U16(file)), 1);
    ASSERT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.GetSearchType(), 2);
    group.SetModified(1);
    // Without a name, Save writes to the file that Load read.
    group.Save();
    std::string text = ReadText(file);
    // The flag turns from G to _, the title is the book's full-width A (three UTF-8 bytes), and
    // the directory is A padded with blanks to 8. The abbreviation "ab" comes from the old line
    // unchanged.
    EXPECT_NE(text.find(catalog + "|0|_|\xef\xbc\xa1|A       |ab|\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("%%searchType=2\r\n"), std::string::npos) << "settings read are written back";
}

TEST(CEBGroupTest, EmptyTitleKeepsItsAbbreviation)
{
    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBGroup group;
    group.AddDictionary(U16(dir.Path() / "CATALOGS"), 0, u"abbr");
    fs::path file = dir.Path() / "g.grp";
    group.Save(U16(file));
    // An underscore holds the place of the empty title, so the abbreviation stays in its own field
    // when the line is read again.
    EXPECT_NE(ReadText(file).find("|0|_|_|A       |abbr|"), std::string::npos) << ReadText(file);
    CEBGroup again;
    again.Load(U16(file));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(again.PeekEntry(0, p));
    EXPECT_EQ(p->szAbbr, u"abbr");
}

TEST(CEBGroupTest, MissingDictionariesAreDroppedOnLoad)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A", "B"});
    // The catalog still lists B, but its folder is gone.
    fs::remove_all(dir.Path() / "B");
    std::string catalog = (dir.Path() / "CATALOGS").string();
    fs::path file = dir.Path() / "g.grp";
    // Four lines, one of which survives: number 0 is there, 1 has lost its folder, 7 is past the
    // catalog's two subbooks, and the last catalog does not exist. Title "t" and directory "d"
    // play no part, as the order check finds A.
    WriteText(file, "%%UTF-8=1\r\n" + catalog + "|0|_|t|d|_|\r\n" + catalog + "|1|_|t|d|_|\r\n" +
                        catalog + "|7|_|t|d|_|\r\n" + (dir.Path() / "none" / "CATALOGS").string() + "|0|\r\n");
    CEBGroup group;
    ASSERT_EQ(group.Load(U16(file)), 1);
    EXPECT_EQ(Order(group), "A");
    // Dropping entries while loading does not count as a change by the user.
    EXPECT_FALSE(group.IsModified());
}

TEST(CEBGroupTest, RelativePathsResolveAgainstTheProgramFolder)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    // Built from the program's own folder, because relative lines are resolved from there and not
    // from the current directory or the group file's folder.
    fs::path rel = fs::relative(dir.Path() / "CATALOGS", fs::path(CEBGroup::ExecutableFolder()));
    // Makes sure that the line really is relative and climbs upward; otherwise the test would
    // prove nothing.
    ASSERT_EQ(rel.string().substr(0, 3), "../");
    fs::path file = dir.Path() / "g.grp";
    // A line may stop after the document number, and the UTF-8 marker may be absent.
    WriteText(file, rel.string() + "|0|\r\n");
    CEBGroup group;
    group.Load(U16(file));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.PeekEntry(0, p));
    // The entry holds the absolute path with the "../" steps worked out.
    EXPECT_EQ(p->szPath, U16(dir.Path() / "CATALOGS"));
}

TEST(CEBGroupTest, UnreadableGroupFileGivesAnEmptyGroup)
{
    qxtest::CTempDir dir;
    CEBGroup group;
    EXPECT_EQ(group.Load(U16(dir.Path() / "missing.grp")), 0);
    EXPECT_EQ(group.GetCount(), 0);
    // The name is kept although the load failed, so the group still knows its file.
    EXPECT_EQ(group.GetGroupFile(), U16(dir.Path() / "missing.grp"));
}

TEST(CEBGroupTest, SavingAnEmptiedGroupLeavesTheOldFile)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    fs::path file = dir.Path() / "g.grp";
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));
    group.Save(U16(file));
    std::string before = ReadText(file);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(group.Remove(0), 1);
    EXPECT_TRUE(group.IsModified());
    // An empty group returns 0 and writes nothing, even when it is marked as changed. An emptied
    // list therefore comes back on the next load of the old file.
    EXPECT_EQ(group.Save(), 0);
    EXPECT_EQ(ReadText(file), before);
}

TEST(CEBGroupTest, SaveReplacesTheFileWholeOrNotAtAll)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));

    // A longer old file is replaced entirely, and no temporary file stays.
    fs::path file = dir.Path() / "g.grp";
    // 5000 bytes are more than the new text needs, so writing over the file in place would leave
    // some x at its end.
    WriteText(file, std::string(5000, 'x'));
    EXPECT_EQ(group.Save(U16(file)), 1);
    std::string text = ReadText(file);
    EXPECT_EQ(text.find("xxxx"), std::string::npos);
    // The last setting line is 19 bytes long with its CR LF, and nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - 19), "%%bFindAllDict=-1\r\n");
    int nFiles = 0;
    for (auto& e : fs::directory_iterator(dir.Path()))
        nFiles += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(nFiles, 2) << "CATALOGS and the group file only";

    // A target that cannot be replaced stays as it was; the group still has
    // its unsaved changes.
    fs::path blocked = dir.Path() / "blocked.grp";
    // A directory with something in it stands where the file should go, so a file cannot be put in
    // its place.
    fs::create_directories(blocked / "inside");
    group.SetModified(1);
    // Save returns 1 although nothing was replaced. Whether the write succeeded shows in
    // IsModified, which stays set after a failure.
    EXPECT_EQ(group.Save(U16(blocked)), 1);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_TRUE(group.IsModified());
    nFiles = 0;
    for (auto& e : fs::directory_iterator(dir.Path()))
        nFiles += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(nFiles, 2) << "no temporary file left behind";

    // A write that fails half-way (the file size limit stands in for a full
    // disk) leaves the old file as it was.
    fs::path kept = dir.Path() / "kept.grp";
    const std::string old = "%%UTF-8=1\r\n";
    WriteText(kept, old);
    group.SetModified(1);
    // The limit belongs to the whole process, so the old one is kept to be put back.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error that Save has to handle.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 40 bytes let the write begin but not finish, as the settings lines alone are longer.
    // Changing the soft limit and not the hard one allows it to be raised again afterwards.
    small.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &small);
    int nResult = group.Save(U16(kept));
    // Put back before the checks, so that reading and reporting run without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(ReadText(kept), old);
    EXPECT_TRUE(group.IsModified());
    fs::remove(kept);

    // A folder that does not exist: nothing is written.
    EXPECT_EQ(group.Save(U16(dir.Path() / "no" / "g.grp")), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "no"));
}

TEST(CEBGroupTest, LongPathLineReadsBack)
{
    qxtest::CTempDir dir;
    // Split into two names because Linux file systems commonly limit one name to 255 bytes, and a
    // single long one would come close to that.
    fs::path root = dir.Path() / std::string(100, 'p') / std::string(90, 'q');
    WriteEpwing(root, {"A"});
    CEBGroup group;
    group.AddDictionary(U16(root / "CATALOGS"), 0, u"abbr");
    ASSERT_EQ(group.GetCount(), 1);
    fs::path file = dir.Path() / "g.grp";
    group.Save(U16(file));
    std::string text = ReadText(file);
    // Steps from line end to line end and measures each line with its '\n'. None may exceed 254
    // bytes, although the path alone takes over 190 of them, and the abbreviation must still fit
    // behind it.
    for (size_t nPos = 0, nEnd; (nEnd = text.find('\n', nPos)) != std::string::npos; nPos = nEnd + 1)
        EXPECT_LE(nEnd + 1 - nPos, 254u);
    CEBGroup again;
    again.Load(U16(file));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(again.PeekEntry(0, p));
    EXPECT_EQ(p->szPath, U16(root / "CATALOGS"));
    EXPECT_EQ(p->szAbbr, u"abbr");
}

TEST(CEBGroupTest, PathsLongerThan260UnitsAreKeptWhole)
{
    // A book below a deep folder: the catalog path is longer than 260 units,
    // and so is the path of a relative group-file line once resolved.
    qxtest::CTempDir dir;
    // Two folder names, since 300 characters in one would be more than a file system usually
    // takes.
    const fs::path root = dir.Path() / std::string(200, 'a') / std::string(100, 'b');
    WriteEpwing(root, {"A"});
    const std::u16string catalog = U16(root / "CATALOGS");
    // 200 + 100 + 8 for CATALOGS, plus separators, is above 300 whatever the temp folder is
    // called. This guards the test's own premise.
    ASSERT_GT(catalog.size(), 300u);
    CEBGroup group;
    ASSERT_EQ(group.AddCatalog(catalog), 1);
    DICT_ENTRY* p = nullptr;
    // GetEntry opens the book, so the long path has to reach the file calls uncut as well as being
    // stored.
    ASSERT_TRUE(group.GetEntry(0, p)) << "the book opens from its whole path";
    EXPECT_EQ(p->szPath, catalog);
}

TEST(CEBGroupTest, PathsThatCannotNameAFileAreRefused)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    // A UTF-8 group file line holding an encoded surrogate, relative and
    // absolute; a folder whose name is Shift_JIS, not UTF-8.
    fs::path file = dir.Path() / "g.grp";
    // ED A0 80 would be U+D800 and ED B0 80 would be U+DC00. Surrogates are not allowed in UTF-8,
    // so neither line names a file.
    WriteText(file, "%%UTF-8=1\r\n../\xed\xa0\x80/CATALOGS|0|\r\n/\xed\xb0\x80|0|\r\n");
    // The bytes 8E AB are no UTF-8 sequence, yet Linux accepts them as a folder name. The folder
    // holds a working book, B, which makes a wrong match visible.
    fs::path sjis = dir.Path() / std::string("\x8e\xab");
    WriteEpwing(sjis, {"B"});
    CEBGroup group;
    // The file itself is readable, so Load reports 1 even though both of its lines are refused.
    EXPECT_EQ(group.Load(U16(file)), 1);
    EXPECT_EQ(group.GetCount(), 0);
    // A lone surrogate is refused where paths come in as UTF-16; converted
    // without that check it names U+FFFD, which names no book either.
    const fs::path lone = ToFsPath(u"/x/" + std::u16string(1, char16_t(0xD800)) + u"/CATALOGS");
    EXPECT_EQ(group.AddCatalog(lone), 0);
    // AddDictionary reports failure as -1, unlike AddCatalog, which uses 0.
    EXPECT_EQ(group.AddDictionary(lone, 0, u""), -1);
    group.ScanFolder(lone, 3);
    // The scan meets the Shift_JIS folder, passes over it and still adds A from the top.
    group.ScanFolder(U16(dir.Path()), 3);
    EXPECT_EQ(Order(group), "A");
}

// One call of Move on the list ABC. nTo is the place the entry has afterwards, so moving 0 to 2
// takes A out, closes the gap and gives BCA. Both numbers must lie between 0 and 2; otherwise the
// result is 0 and the order stays. Moving an entry onto itself is accepted with 1.
struct MoveCase
{
    const char* szName;
    int nFrom, nTo;
    int nResult;
    const char* szOrder;
};

const MoveCase kMoveCases[] = {
    {"last to first", 2, 0, 1, "CAB"},
    {"first to last", 0, 2, 1, "BCA"},
    {"to the neighbour", 0, 1, 1, "BAC"},
    {"onto itself", 1, 1, 1, "ABC"},
    {"from past the end", 3, 0, 0, "ABC"},
    {"to past the end", 0, 3, 0, "ABC"},
    {"negative", -1, 0, 0, "ABC"},
};

TEST(CEBGroupTest, MoveKeepsEveryReaderWithItsEntry)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A", "B", "C"});
    for (const MoveCase& c : kMoveCases) {
        // A new group for each row, because a move changes the order the next row starts from.
        CEBGroup group;
        group.AddCatalog(U16(dir.Path() / "CATALOGS"));
        // Adding a catalog marks the group as changed; cleared here so that the flag checked below
        // comes from Move.
        group.SetModified(0);
        // Only B is opened, so an opened flag left behind at position 1 would show up under
        // another name.
        ASSERT_TRUE(group.OpenEntry(1)) << c.szName;
        // Remembers which reader belongs to which directory name. The comparison after the move
        // goes by name, since the positions are what changes.
        std::vector<std::pair<std::string, const CEBReader*>> before;
        for (int i = 0; i < 3; ++i) {
            DICT_ENTRY* p = nullptr;
            group.PeekEntry(i, p);
            before.push_back({p->szDir, p->pReader.get()});
        }
        EXPECT_EQ(group.Move(c.nFrom, c.nTo), c.nResult) << c.szName;
        EXPECT_EQ(Order(group), c.szOrder) << c.szName;
        // The flag follows the result: a refused move leaves the group unmodified, while a move
        // onto itself still marks it.
        EXPECT_EQ(group.IsModified(), c.nResult) << c.szName;
        for (int i = 0; i < 3; ++i) {
            DICT_ENTRY* p = nullptr;
            group.PeekEntry(i, p);
            for (auto& b : before)
                if (b.first == p->szDir) {
                    EXPECT_EQ(p->pReader.get(), b.second) << c.szName << " " << b.first;
                }
            EXPECT_EQ(p->bOpened, p->szDir == "B" ? 1 : 0) << c.szName;
        }
    }
}

TEST(CEBGroupTest, RemoveKeepsTheOtherReadersWithTheirEntries)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A", "B", "C"});
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));
    // Opens the last entry, which has to slide down a place when B goes.
    ASSERT_TRUE(group.OpenEntry(2));
    DICT_ENTRY* pA = nullptr;
    DICT_ENTRY* pC = nullptr;
    group.PeekEntry(0, pA);
    group.PeekEntry(2, pC);
    // The reader addresses are taken before anything is removed. Afterwards the entries are
    // fetched again by position, because pA and pC need not point at the same entries any more.
    const CEBReader* pReaderA = pA->pReader.get();
    const CEBReader* pReaderC = pC->pReader.get();

    EXPECT_EQ(group.Remove(3), 0);
    EXPECT_EQ(group.Remove(-1), 0);
    EXPECT_EQ(group.Remove(1), 1);
    EXPECT_EQ(Order(group), "AC");
    DICT_ENTRY* p = nullptr;
    group.PeekEntry(0, p);
    EXPECT_EQ(p->pReader.get(), pReaderA);
    // C has moved from 2 to 1 and is still open with the same reader, so it was moved and not
    // opened anew.
    group.PeekEntry(1, p);
    EXPECT_EQ(p->pReader.get(), pReaderC);
    EXPECT_EQ(p->bOpened, 1);
    EXPECT_EQ(group.Remove(0), 1);
    // Position 0 again: after the first removal C has moved up into it.
    EXPECT_EQ(group.Remove(0), 1);
    EXPECT_EQ(group.GetCount(), 0);
}

TEST(CEBGroupTest, GroupsOfMoreThan256Dictionaries)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A", "B", "C"});
    CEBGroup group;
    // Entry i refers to subbook i % 3 and is marked with its last digit, so both can be worked out
    // from the position. The same subbook may be in the list many times.
    for (int i = 0; i < 300; ++i)
        group.AddDictionary(U16(dir.Path() / "CATALOGS"), i % 3, u"n" + std::u16string(1, char16_t(u'0' + i % 10)));
    ASSERT_EQ(group.GetCount(), 300);
    fs::path file = dir.Path() / "g.grp";
    group.Save(U16(file));
    CEBGroup again;
    again.Load(U16(file));
    ASSERT_EQ(again.GetCount(), 300);
    // The last entry goes to the front and pushes the others down by one. Position 0 then has
    // number 299 % 3 = 2 and "n9", and position 299 holds the former 298, with number 1.
    EXPECT_EQ(again.Move(299, 0), 1);
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(again.GetEntry(0, p));
    EXPECT_EQ(p->nDocId, 299 % 3);
    EXPECT_EQ(p->szAbbr, u"n9");
    ASSERT_TRUE(again.GetEntry(299, p));
    EXPECT_EQ(p->nDocId, 298 % 3);
}

TEST(CEBGroupTest, EpwingBooksOpenAtFirstUseAndRetryAfterFailure)
{
    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    book.AddSubbook("B", "B").NoTextFile();
    ASSERT_TRUE(book.Write(dir.Path()));
    // B's folder has to be there, or the subbook would count as missing; what it lacks is its text
    // file.
    fs::create_directories(dir.Path() / "B" / "DATA");
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));
    ASSERT_EQ(group.GetCount(), 2) << "EPWING books are kept without opening";
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.PeekEntry(0, p));
    EXPECT_EQ(p->bOpened, 0);
    ASSERT_TRUE(group.GetEntry(0, p));
    EXPECT_EQ(p->bOpened, 1);
    // GetEntry tries to open the book. On failure it returns 0 and also clears the pointer, so the
    // earlier entry cannot be used by mistake.
    EXPECT_EQ(group.GetEntry(1, p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(group.GetEntry(2, p), 0);

    // The missing text file appears: the next access opens the book.
    CBookBuilder later(CBookBuilder::kEPWING);
    later.AddSubbook("A", "A").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    later.AddSubbook("B", "B").TextFileName("DATA/HONMON2").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    ASSERT_TRUE(later.Write(dir.Path()));
    // The failure was not remembered: this call tries again, and the new file name shows that the
    // book was read afresh from disk.
    ASSERT_TRUE(group.GetEntry(1, p));
    EXPECT_EQ(p->pReader->GetPath().filename(), "HONMON2");
}

struct NameCase
{
    const char* szName;
    CBookBuilder::NameStyle style;
};

const NameCase kNameCases[] = {
    {"upper case", CBookBuilder::kNamesAsGiven},
    {"lower case", CBookBuilder::kNamesLower},
    {"version suffix", CBookBuilder::kNamesVersion},
    {"trailing dot", CBookBuilder::kNamesDot},
};

TEST(CEBGroupTest, BookFilesAreFoundWhateverTheirCase)
{
    for (const NameCase& c : kNameCases) {
        qxtest::CTempDir dir;
        WriteEpwing(dir.Path(), {"A"}, c.style);
        CEBGroup group;
        // Depth 0 looks in the given folder itself. A scan is used because the test then names no
        // book file and the group must find them in each style.
        group.ScanFolder(U16(dir.Path()), 0);
        ASSERT_EQ(group.GetCount(), 1) << c.szName;
        DICT_ENTRY* p = nullptr;
        EXPECT_TRUE(group.GetEntry(0, p)) << c.szName;
    }
}

TEST(CEBGroupTest, EbBooksOpenWhenAdded)
{
    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEB);
    book.AddSubbook("A", "A").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    // An EB book is opened as it is added, so the missing text file shows at once and B is left
    // out. The same gap in an EPWING book appears at first use.
    book.AddSubbook("B", "B").NoTextFile();
    book.AddSubbook("ZHONG_RI", "Z").Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBGroup group;
    // One failing subbook does not fail the catalog: the result is still 1 and the two others are
    // added.
    EXPECT_EQ(group.AddCatalog(U16(dir.Path() / "CATALOG")), 1);
    EXPECT_EQ(Order(group), "AZHONG_RI") << "a book whose START is missing is not added";
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.PeekEntry(0, p));
    EXPECT_EQ(p->bOpened, 1);
    EXPECT_EQ(p->nType, 0);
    EXPECT_EQ(p->bEBXAC, 0);
    ASSERT_TRUE(group.PeekEntry(1, p));
    // ZHONG_RI gets the flag without any profile being applied; A, from the same catalog, does
    // not.
    EXPECT_EQ(p->bEBXAC, 1);
}

TEST(CEBGroupTest, EbgBookUsesItsRawTitle)
{
    // LANGUAGE marks the book EBG and it has no narrow font: the reader is
    // switched to EBG mode, and the raw title bytes name the book.
    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEB);
    std::vector<uint8_t> language(16, 0);
    language[1] = 1;
    book.Language(language);
    // The title bytes are plain ASCII, one byte a letter, which makes sense when the title is
    // taken raw and not as two-byte JIS codes.
    book.AddSubbook("A", "").TitleJis({'E', 'b', 'g', ' ', 'b', 'k'}).Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOG"));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.PeekEntry(0, p));
    EXPECT_EQ(p->pReader->IsEBG(), 1);
    char16_t buf[260];
    int n = group.GetDisplayName(0, buf, 260);
    // GetDisplayName returns the length, and the string is built from that.
    EXPECT_EQ(std::u16string(buf, size_t(n)), u"Ebg bk");
    fs::path file = dir.Path() / "g.grp";
    group.Save(U16(file));
    // The flag field is now G, and the title is saved in ASCII instead of full-width letters. The
    // last underscore stands for the empty abbreviation.
    EXPECT_NE(ReadText(file).find("|0|G|Ebg bk|A       |_|"), std::string::npos) << ReadText(file);
}

TEST(CEBGroupTest, FontGraphicsAndSoundFilesOpenWithTheBook)
{
    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("A", "A");
    sb.Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    sb.Font(kFontNarrow16, "GA16HALF", qxtest::MakeFontData(8, 16, 0xA121, 2, {}));
    sb.Font(kFontWide24, "GA24FULL", qxtest::MakeFontData(24, 24, 0xA121, 2, {}));
    sb.Font(kFontNarrow24, "MISSING", {});
    sb.File("DATA/HONMONG", std::vector<uint8_t>(4096, 0));
    sb.File("DATA/HONMONS", std::vector<uint8_t>(2048, 0));
    ASSERT_TRUE(book.Write(dir.Path()));
    // The book goes on naming this font, but its file is gone. Opening must still succeed and
    // leave that one font reader null.
    fs::remove(dir.Path() / "A" / "GAIJI" / "MISSING");
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.GetEntry(0, p));
    EXPECT_NE(p->pFontReader[kFontNarrow16], nullptr);
    EXPECT_NE(p->pFontReader[kFontWide24], nullptr);
    EXPECT_EQ(p->pFontReader[kFontNarrow24], nullptr);
    EXPECT_EQ(p->nFontSlot, 0);
    EXPECT_EQ(p->pReader->GetFont(0).height, 16);
    // There is no 16-dot wide font in this book, so the wide font in use is the 24-dot one, while
    // the narrow one is 16 high.
    EXPECT_EQ(p->pReader->GetFont(1).width, 24);
    ASSERT_NE(p->pGraphicReader, nullptr);
    EXPECT_EQ(p->pGraphicReader->GetType(), 3);
    ASSERT_NE(p->pSoundReader, nullptr);
    EXPECT_EQ(p->pSoundReader->GetType(), 3);
}

TEST(CEBGroupTest, NamesFromTheCatalogStayInsideTheBook)
{
    // A directory or font name that climbs out of the book names nothing,
    // even where a subbook or font of that name exists outside.
    struct Case { const char* szName; const char* szDir; int nEntries; };
    // Each directory name fills its 8-byte catalog field exactly, padded with blanks, because that
    // many bytes are copied from it.
    const Case cases[] = {
        {"plain directory name", "A       ", 1},
        {"directory one level up", "../A    ", 0},
        {"directory of the catalog's parent", "..      ", 0},
        {"absolute directory", "/tmp    ", 0},
    };
    for (const Case& c : cases) {
        qxtest::CTempDir dir;
        WriteEpwing(dir.Path(), {"A"});
        fs::create_directory(dir.Path() / "inner");
        std::vector<uint8_t> catalog = qxtest::ReadFileBytes(dir.Path() / "CATALOGS");
        // Offset of the first subbook's directory name: the catalog header, then the field's place
        // within the subbook record.
        const size_t nDir = BookLayout::kCatalogHeaderSize + BookLayout::kEpwDirName;
        ASSERT_GE(catalog.size(), nDir + BookLayout::kDirNameSize) << c.szName;
        std::copy(c.szDir, c.szDir + BookLayout::kDirNameSize, catalog.begin() + long(nDir));
        // The altered catalogs go into "inner", one level below the real book. From there "../A"
        // would lead to a subbook that exists, so an empty list means that the name was refused
        // and not merely missing.
        fs::path inner = c.szDir[0] == 'A' ? dir.Path() / "CATALOGS" : dir.Path() / "inner" / "CATALOGS";
        ASSERT_TRUE(qxtest::WriteFileBytes(inner, catalog)) << c.szName;
        CEBGroup group;
        // The catalog itself can be read in each row, so the result is 1 even where no entry comes
        // of it.
        EXPECT_EQ(group.AddCatalog(U16(inner)), 1) << c.szName;
        EXPECT_EQ(group.GetCount(), c.nEntries) << c.szName;
        DICT_ENTRY* p = nullptr;
        if (c.nEntries) {
            EXPECT_TRUE(group.GetEntry(0, p)) << c.szName;
        }
    }

    qxtest::CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("A", "A");
    sb.Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
    // The builder follows the name as given, so the font file lands in A itself, one level above
    // GAIJI.
    sb.Font(kFontNarrow16, "../F16", qxtest::MakeFontData(8, 16, 0xA121, 2, {}));
    sb.Font(kFontWide16, "F16W", qxtest::MakeFontData(16, 16, 0xA121, 2, {}));
    ASSERT_TRUE(book.Write(dir.Path()));
    // Proves that the file exists; the null reader below is then due to the name.
    ASSERT_TRUE(fs::exists(dir.Path() / "A" / "F16"));
    CEBGroup group;
    group.AddCatalog(U16(dir.Path() / "CATALOGS"));
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(group.GetEntry(0, p));
    EXPECT_EQ(p->pFontReader[kFontNarrow16], nullptr) << "font name that climbs out of GAIJI";
    // The second font, with an ordinary name, shows that fonts of this book do open.
    EXPECT_NE(p->pFontReader[kFontWide16], nullptr);
}

TEST(CEBGroupTest, SebxaIndexFilesAreFoundWhateverTheirCase)
{
    const char* const kNames[] = {"BOOK.IDX", "book.idx", "BOOK.IDX;1", "BOOK.IDX."};
    for (const char* szName : kNames) {
        qxtest::CTempDir dir;
        qxtest::SebxaComponent text;
        text.name = "HONMON.DAT";
        text.indexId = 0x00;
        text.firstPage = 2;
        // A single page of text is enough for the book to open.
        text.pages = {qxtest::Page(2048, 0x21)};
        fs::path idx = qxtest::WriteSebxa(dir.Path() / "sub", szName, {text});
        ASSERT_TRUE(fs::exists(idx)) << szName;
        CEBGroup group;
        // The index file lies one level down in "sub", so the scan has to descend to reach it.
        group.ScanFolder(U16(dir.Path()), CEBGroup::kScanDepth);
        ASSERT_EQ(group.GetCount(), 1) << szName;
        DICT_ENTRY* p = nullptr;
        ASSERT_TRUE(group.GetEntry(0, p)) << szName;
        EXPECT_EQ(p->nType, kDictTypeEPWING) << szName;
        EXPECT_EQ(p->bSingleFile, 1) << szName;
        // The directory name comes from the index file's name without extension, ";1" or final
        // dot. Case is ignored because the lower-case file may give "book".
        EXPECT_EQ(strcasecmp(p->szDir.c_str(), "BOOK"), 0) << szName << ": " << p->szDir;
    }
}

TEST(CEBGroupTest, ScanFindsCatalogsDownToThreeLevels)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"TOP"});
    WriteEpwing(dir.Path() / "1" / "2" / "3", {"L3"});
    // Four levels down, one more than the scan goes, so L4 must not appear.
    WriteEpwing(dir.Path() / "a" / "b" / "c" / "d", {"L4"});
    CEBGroup group;
    group.ScanFolder(U16(dir.Path()), CEBGroup::kScanDepth);
    // Books in subfolders are added before those of the folder itself, so L3 stands ahead of TOP.
    EXPECT_EQ(Order(group), "L3TOP");
    EXPECT_TRUE(group.IsModified());
    CEBGroup none;
    // A folder that is missing adds nothing.
    none.ScanFolder(U16(dir.Path() / "missing"), 3);
    EXPECT_EQ(none.GetCount(), 0);
}

struct DisplayCase
{
    const char* szName;
    std::vector<uint8_t> jisTitle;
    std::u16string expect;
};

// Titles are two-byte JIS codes. In the first row 23 54 is a full-width T, 23 65 an e, 21 21 a
// blank and 23 31 a 1; all four have ASCII forms, which gives "Te 1". One character without such a
// form, like the kanji 3C 2D, leaves even the A beside it full-width.
const DisplayCase kDisplayCases[] = {
    {"full-width letters become ASCII", {0x23, 0x54, 0x23, 0x65, 0x21, 0x21, 0x23, 0x31}, u"Te 1"},
    {"a kanji keeps the whole title full-width", {0x23, 0x41, 0x3C, 0x2D}, u"Ａ辞"},
    {"katakana are not converted back", {0x25, 0x22}, u"ア"},
    {"empty title", {}, u""},
};

TEST(CEBGroupTest, DisplayNames)
{
    for (const DisplayCase& c : kDisplayCases) {
        qxtest::CTempDir dir;
        CBookBuilder book(CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("A", "");
        sb.TitleJis(c.jisTitle);
        sb.Text().AddArea(0x00, CTextBytes().Ascii("T").Data());
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBGroup group;
        group.AddCatalog(U16(dir.Path() / "CATALOGS"));
        char16_t buf[260];
        int n = group.GetDisplayName(0, buf, 260);
        EXPECT_EQ(std::u16string(buf, size_t(n)), c.expect) << c.szName;
        EXPECT_EQ(group.GetDisplayName(1, buf, 260), 0) << c.szName;
        // Room for 2 units means one character and the closing zero, so a longer title is cut to
        // length 1.
        EXPECT_EQ(group.GetDisplayName(0, buf, 2), c.expect.empty() ? 0 : 1) << c.szName << ": capacity";
    }
}

TEST(CEBGroupTest, ClearEmptiesEntriesHistoryAndCacheButKeepsSettings)
{
    qxtest::CTempDir dir;
    WriteEpwing(dir.Path(), {"A"});
    fs::path file = dir.Path() / "g.grp";
    // bFindAllDict is set to 1 so that a reset to the unset value -1 would be noticed after Clear.
    WriteText(file, (dir.Path() / "CATALOGS").string() + "|0|\r\n%%bFindAllDict=1\r\n");
    CEBGroup group;
    group.Load(U16(file));
    // Filled by hand, with count, position and a record all non-zero, so that each must be reset
    // to pass.
    group.History().nCount = 3;
    group.History().nPos = 2;
    group.History().recs[0].dicNo = 5;
    group.Clear();
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(group.History().nCount, 0);
    EXPECT_EQ(group.History().nPos, 0);
    EXPECT_EQ(group.History().recs[0].dicNo, 0);
    // The settings and the file name belong to the group, not to its entries, and outlast Clear.
    EXPECT_EQ(group.GetFindAllDict(), 1);
    EXPECT_EQ(group.GetGroupFile(), U16(file));
}

TEST(CEBGroupTest, DefaultGroupFileFollowsTheUserConfigFolder)
{
    qxtest::CTempDir dir;
    // Copied into strings because later setenv and unsetenv calls may invalidate what getenv
    // returned.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    // Kept apart from the text, as an empty variable and an unset one have to be restored
    // differently.
    bool bHadHome = std::getenv("HOME") != nullptr;
    bool bHadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;

    setenv("HOME", dir.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    {
        CEBGroup group;
        // With no XDG_CONFIG_HOME the folder is .config below HOME. It is worked out when the
        // group is constructed, so the variables have to be set first.
        EXPECT_EQ(group.GetFolder(), U16(dir.Path() / ".config" / "Kandor") + u"/");
        EXPECT_EQ(group.GetGroupFile(), U16(dir.Path() / ".config" / "Kandor" / "TAVOLET.grp"));
    }

    setenv("XDG_CONFIG_HOME", (dir.Path() / "cfg").c_str(), 1);
    // XDG_CONFIG_HOME wins over HOME while both are set.
    EXPECT_EQ(CEBGroup::DefaultFolder(), U16(dir.Path() / "cfg" / "Kandor") + u"/");

    unsetenv("HOME");
    // XDG_CONFIG_HOME is still set at this point. Without HOME the program's folder is used all
    // the same.
    EXPECT_EQ(CEBGroup::DefaultFolder(), CEBGroup::ExecutableFolder());
    EXPECT_TRUE(fs::is_directory(fs::path(CEBGroup::ExecutableFolder())));

    // If HOME was unset at the start it is unset now, so nothing is left to do in that case.
    if (bHadHome)
        setenv("HOME", home.c_str(), 1);
    if (bHadConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(CEBGroupTest, DefaultFolderIsMadeOnlyWhenTheGroupFileIsWritten)
{
    qxtest::CTempDir dir;
    // The book lies outside "home", so a folder found there can have come from the group alone.
    WriteEpwing(dir.Path() / "book", {"A"});
    const char* szHome = std::getenv("HOME");
    const char* szConfig = std::getenv("XDG_CONFIG_HOME");
    std::string home = szHome ? szHome : "", config = szConfig ? szConfig : "";
    setenv("HOME", (dir.Path() / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const fs::path folder = dir.Path() / "home" / ".config" / "Kandor";

    // Two switches, adding a book and saving, and whether the folder should exist afterwards. It
    // takes both: constructing, adding, or saving an empty list leaves the disk untouched.
    struct Case { const char* szName; bool bAdd; bool bSave; bool bFolder; };
    const Case cases[] = {
        {"a group only constructed", false, false, false},
        {"an empty group saved", false, true, false},
        {"a group of one book, not saved", true, false, false},
        {"a group of one book saved", true, true, true},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Each row starts without a home folder. The error code form does not throw when there is
        // nothing to remove.
        fs::remove_all(dir.Path() / "home", ec);
        CEBGroup group;
        if (c.bAdd) {
            ASSERT_EQ(group.AddCatalog(U16(dir.Path() / "book" / "CATALOGS")), 1) << c.szName;
        }
        if (c.bSave)
            group.Save();
        EXPECT_EQ(fs::is_directory(folder), c.bFolder) << c.szName;
        EXPECT_EQ(fs::exists(folder / "TAVOLET.grp"), c.bFolder) << c.szName;
    }

    if (szHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    // The test itself unset this variable, so if it was unset before there is nothing to undo.
    if (szConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

// The real EPWING books, plain and EBZip-compressed, in one temporary folder.
class RealBooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
        QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
        // Both copies lie below dir, so one scan of dir finds the plain and the compressed book
        // together.
        basic = dir.CopyIn(qxtest::FixturePath("epwing/basic"));
        ebzip = dir.CopyIn(qxtest::FixturePath("epwing/ebzip"));
    }
    qxtest::CTempDir dir;
    fs::path basic, ebzip;
};

TEST_F(RealBooks, AddCatalogFindsBothSubbooks)
{
    // szText is the text file each copy should open; the name ending in .ebz shows that the
    // compressed file was really used.
    struct Case { const char* szName; fs::path* pRoot; const char16_t* szText; };
    const Case cases[] = {
        {"plain", &basic, u"HONMON"},
        {"EBZip", &ebzip, u"HONMON.ebz"},
    };
    for (const Case& c : cases) {
        CEBGroup group;
        ASSERT_EQ(group.AddCatalog(U16(*c.pRoot / "CATALOGS")), 1) << c.szName;
        EXPECT_EQ(Order(group), "testchimei") << c.szName;
        char16_t buf[260];
        int n = group.GetDisplayName(0, buf, 260);
        // The display name is upper-case TEST while the directory is "test", so it was taken from
        // the title.
        EXPECT_EQ(std::u16string(buf, size_t(n)), u"TEST") << c.szName;
        for (int i = 0; i < 2; ++i) {
            DICT_ENTRY* p = nullptr;
            ASSERT_TRUE(group.GetEntry(i, p)) << c.szName << " " << i;
            EXPECT_EQ(p->nType, 1);
            EXPECT_EQ(p->nDocId, i);
            EXPECT_EQ(fs::path(p->pReader->GetPath()).filename().u16string(), c.szText) << c.szName;
            // An opened reader must have found text areas, which for the EBZip copy means that its
            // data could be unpacked.
            EXPECT_GT(p->pReader->Areas().GetCount(), 0) << c.szName;
        }
    }
}

TEST_F(RealBooks, ScanSaveAndLoadGiveTheSameFourSubbooks)
{
    CEBGroup group;
    group.ScanFolder(U16(dir.Path()), CEBGroup::kScanDepth);
    // Two copies with two subbooks each. Equal books in different folders are kept as separate
    // entries.
    ASSERT_EQ(group.GetCount(), 4);
    EXPECT_EQ(Order(group), "testchimeitestchimei");
    fs::path file = dir.Path() / "TAVOLET.grp";
    group.Save(U16(file));
    CEBGroup again;
    again.Load(U16(file));
    ASSERT_EQ(again.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        DICT_ENTRY* a = nullptr;
        DICT_ENTRY* b = nullptr;
        group.PeekEntry(i, a);
        again.PeekEntry(i, b);
        // With the same directory names in both copies, the path is what tells their entries
        // apart.
        EXPECT_EQ(a->szPath, b->szPath);
        EXPECT_EQ(a->nDocId, b->nDocId);
        EXPECT_EQ(a->szDir, b->szDir);
        char16_t n1[260], n2[260];
        EXPECT_EQ(std::u16string(n1, size_t(group.GetDisplayName(i, n1, 260))),
                  std::u16string(n2, size_t(again.GetDisplayName(i, n2, 260))));
        // Opening uses the path and number read back from the file, which shows that the saved
        // line is enough to reach the book again.
        EXPECT_TRUE(again.OpenEntry(i)) << i;
    }
}

}  // namespace
