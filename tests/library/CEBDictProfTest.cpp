// CEBDictProfTest.cpp -- reading profile.ini, matching records to
// dictionaries, and handing them to the dictionaries of a group.
#include "library/CEBDictProf.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include "library/CEBGroup.h"
#include "library/DictEntry.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace {

// Follows profile.ini records from text to the dictionaries that use them. The table parses a text
// with ParseText and asks FindProfile for the record that fits a directory name and type code.
// Later tests read the file from a folder and pass the records on to a CEBGroup, where
// ApplyProfiles fills in entries and their readers. Those tests share ProfileGroup, whose list
// holds TEST as dictionary 0 and EIWA as dictionary 1, and they parse the text before applying it.
struct ProfileCase
{
    const char* szName;
    std::string text;        // profile.ini contents
    const char* szDir;       // directory name of the dictionary looked up
    int nType;               // its type code (-1: any)
    bool bFound;
    // May be nullptr when a row is about being found or not; it runs on a found record.
    std::function<void(const DICT_PROFILE&)> check;
};

// A record begun by a [section] has type 3 until a key changes it, and 3 fits whatever type is
// asked for. A DICT line ahead of the first section makes a record of type 0, which does not fit
// type 1. Later keys act on the current record: a second VERTICAL that does not parse leaves the 2
// read before it, and "VERTICAL = 1" leaves 0 because the blank stands between key and '='.
const ProfileCase kCases[] = {
    {"DICT before any section is type 0", "DICT=EIWA\n", "EIWA", 0, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nProfType, 0); }},
    {"DICT before any section does not fit EPWING", "DICT=EIWA\n", "EIWA", 1, false, nullptr},
    {"section with TYPE and STOP", "[x]\nDICT=EIWA\nTYPE=EPWING\nSTOP=1F411F02\n", "eiwa", 1, true,
     [](const DICT_PROFILE& p) {
         // The eight hex digits split into two 16-bit codes, 1F41 and 1F02.
         EXPECT_EQ(p.stopCode[0], 0x1F41);
         EXPECT_EQ(p.stopCode[1], 0x1F02);
         EXPECT_EQ(p.nProfType, 1);
     }},
    {"section record fits every type", "[x]\nDICT=EIWA\n", "EIWA", 7, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nProfType, 3); }},
    {"key is the directory name up to its first blank", "[x]\nDICT=EIWA\n", "EIWA    ", 1, true, nullptr},
    {"longer directory name does not match", "[x]\nDICT=EIWA\n", "EIWAX", 1, false, nullptr},
    {"record without DICT is not kept", "[x]\nSTOP=1F411F02\n[y]\nDICT=A\n", "A", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.stopCode[0], 0); }},
    {"first record whose type fits wins",
     "[a]\nDICT=D\nTYPE=PDIC\nVERTICAL=1\n[b]\nDICT=D\nVERTICAL=2\n[c]\nDICT=D\nVERTICAL=3\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nVertical, 2); }},
    {"SKIPCODE gives a skip rule", "[x]\nDICT=D\nSKIPCODE=1F09,2\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         ASSERT_EQ(p.nCodeRules, 1);
         EXPECT_EQ(p.codeRules[0].code, 0x1F09);
         EXPECT_EQ(p.codeRules[0].value, 2);
         EXPECT_EQ(p.codeRules[0].kind, 0);
         // The slot behind the last rule has code 0, so the list can also be walked up to a zero
         // code.
         EXPECT_EQ(p.codeRules[1].code, 0);
     }},
    {"REPCODE gives a replace rule", "[x]\nDICT=D\nREPCODE=A121,2121\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         ASSERT_EQ(p.nCodeRules, 1);
         EXPECT_EQ(p.codeRules[0].code, 0xA121);
         // Both sides of REPCODE are read as hex: A121 is the code looked for, 2121 the value put
         // in the rule.
         EXPECT_EQ(p.codeRules[0].value, 0x2121);
         EXPECT_EQ(p.codeRules[0].kind, 1);
     }},
    {"SKIPCODE without a count is skipped", "[x]\nDICT=D\nSKIPCODE=1F09\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nCodeRules, 0); }},
    {"32nd rule is ignored", [] {
         // Lines "SKIPCODE=1,1" to "SKIPCODE=32,1", one more than the record keeps.
         std::string s = "[x]\nDICT=D\n";
         for (int i = 1; i <= 32; ++i)
             s += "SKIPCODE=" + std::to_string(i) + ",1\n";
         return s;
     }(), "D", 1, true,
     [](const DICT_PROFILE& p) {
         EXPECT_EQ(p.nCodeRules, 31);
         // The 31st line holds the text "31", and since codes are hex it is stored as 0x31, not as
         // decimal 31.
         EXPECT_EQ(p.codeRules[30].code, 0x31);
         // Slot 31 must stay zero to end the list, which is why 31 rules are the limit.
         EXPECT_EQ(p.codeRules[31].code, 0);
     }},
    {"index information, most significant byte first", "[x]\nDICT=D\nHINDEXINFO=415540\nKINDEXINFO=000102\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         // 415540 is cut into the bytes 41, 55 and 40 in the order written.
         EXPECT_EQ(p.hIndexInfo[0], 0x41);
         EXPECT_EQ(p.hIndexInfo[1], 0x55);
         EXPECT_EQ(p.hIndexInfo[2], 0x40);
         EXPECT_EQ(p.kIndexInfo[0], 0x00);
         EXPECT_EQ(p.kIndexInfo[2], 0x02);
     }},
    {"TYPE=EBG sets EBG mode and type 0", "[x]\nDICT=D\nTYPE=ebg\n", "D", 0, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nProfEBG, 1); }},
    {"TYPE=EBXA-C sets the EBXA-C flag", "[x]\nDICT=D\nTYPE=EBXA-C\n", "D", 0, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.bProfEBXAC, 1); }},
    {"unknown TYPE changes nothing", "[x]\nDICT=D\nTYPE=FOO\n", "D", 6, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nProfType, 3); }},
    {"EBG key sets type 0", "[x]\nDICT=D\nEBG=0\n", "D", 1, false, nullptr},
    {"PHONETIC names a gaiji map, type 4", "[x]\nDICT=D\nPHONETIC=PHON\n", "D", 4, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.szGaijiMap, "PHON"); }},
    {"keys compare without regard to case", "[x]\ndict=D\nvertical=1\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nVertical, 1); }},
    {"value may hold blanks and '=' up to '|'", "[x]\nDICT=D\nGAIJIMAP=a b=c|rest\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.szGaijiMap, "a b=c"); }},
    {"KEY = value reads the value from the '='", "[x]\nDICT=D\nVERTICAL = 1\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nVertical, 0); }},
    {"number that does not parse leaves the field", "[x]\nDICT=D\nVERTICAL=2\nVERTICAL=x\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nVertical, 2); }},
    {"comment lines are skipped", "[x]\n#DICT=D\nDICT=E\n", "E", 1, true, nullptr},
    {"GAIJIMAP cut to 14 bytes, DICT to 8", "[x]\nDICT=ABCDEFGHIJ\nGAIJIMAP=0123456789ABCDEF\n", "ABCDEFGH", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.szGaijiMap, "0123456789ABCD"); }},
    {"ABBREV is Shift_JIS, cut to 30 units", "[x]\nDICT=D\nABBREV=\x89\x70\x98\x61" + std::string(40, 'z') + "\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         // The four Shift_JIS bytes become two UTF-16 units, so 28 of the 40 z follow before the
         // cut at 30.
         ASSERT_EQ(p.szAbbrev.size(), 30u);
         EXPECT_EQ(p.szAbbrev.substr(0, 2), u"英和");
     }},
    {"CR LF line ends", "[x]\r\nDICT=D\r\nSTOPCOUNT=2\r\n", "D", 1, true,
     [](const DICT_PROFILE& p) { EXPECT_EQ(p.nStopCount, 2); }},
    {"empty directory name matches nothing", "[x]\nDICT=D\n", "", 1, false, nullptr},
    {"STOP reads at most 8 digits", "[x]\nDICT=D\nSTOP=1F411F0299\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         // Ten digits are given; the trailing 99 is dropped and does not shift the two codes.
         EXPECT_EQ(p.stopCode[0], 0x1F41);
         EXPECT_EQ(p.stopCode[1], 0x1F02);
     }},
    {"HINDEXINFO reads at most 6 digits", "[x]\nDICT=D\nHINDEXINFO=4155407\n", "D", 1, true,
     [](const DICT_PROFILE& p) {
         // The seventh digit, 7, is dropped; the three bytes are the same as for 415540.
         EXPECT_EQ(p.hIndexInfo[0], 0x41);
         EXPECT_EQ(p.hIndexInfo[1], 0x55);
         EXPECT_EQ(p.hIndexInfo[2], 0x40);
     }},
};

TEST(CEBDictProfTest, ReadsAndMatchesRecords)
{
    for (const ProfileCase& c : kCases) {
        CEBDictProf prof;
        prof.ParseText(c.text.data(), c.text.size());
        const DICT_PROFILE* p = prof.FindProfile(c.szDir, c.nType);
        // ASSERT, so a mismatch ends the test here and the rows after it do not run.
        ASSERT_EQ(p != nullptr, c.bFound) << c.szName;
        if (p && c.check) {
            // The lambdas' own checks do not print the row, so the trace adds its name to their
            // failures.
            SCOPED_TRACE(c.szName);
            c.check(*p);
        }
    }
}

TEST(CEBDictProfTest, KeepsAtMost128Records)
{
    std::string text;
    // 130 sections, D0 to D129. The 128 kept are D0 to D127, which makes D128 the first one lost.
    for (int i = 0; i < 130; ++i)
        text += "[s]\nDICT=D" + std::to_string(i) + "\n";
    CEBDictProf prof;
    prof.ParseText(text.data(), text.size());
    EXPECT_EQ(prof.GetCount(), 128);
    EXPECT_NE(prof.FindProfile("D127", 1), nullptr);
    EXPECT_EQ(prof.FindProfile("D128", 1), nullptr);
}

TEST(CEBDictProfTest, ReadsProfileIniFromFolder)
{
    qxtest::CTempDir dir;
    std::string text = "[a]\nDICT=TEST\nVERTICAL=1\n";
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "profile.ini", std::vector<uint8_t>(text.begin(), text.end())));
    CEBDictProf prof(dir.Path().u16string());
    EXPECT_EQ(prof.GetCount(), 1);
    // The folder comes back with a '/' added, ready for a file name to be appended.
    EXPECT_EQ(prof.GetFolder(), dir.Path().u16string() + u"/");
    // A folder without profile.ini gives an object with no records rather than an error.
    CEBDictProf none((dir.Path() / "nothing").u16string());
    EXPECT_EQ(none.GetCount(), 0);
}

// A group of two EPWING subbooks, TEST and EIWA, written below a temp folder.
class ProfileGroup
{
public:
    ProfileGroup()
    {
        // Books of this kind have type code 1, so records of type 1 or 3 fit both subbooks.
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        for (const char* szDir : {"TEST", "EIWA"}) {
            qxtest::CSubbookBuilder& sb = book.AddSubbook(szDir, szDir);
            sb.Text().AddArea(0x00, qxtest::CTextBytes().Ascii("A").Data());
        }
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(book.Write(dir.Path()));
        group.AddCatalog((dir.Path() / "CATALOGS").u16string());
    }
    // Declared before group, so it is built first and destroyed last: the folder object outlives
    // the readers that work on its files.
    qxtest::CTempDir dir;
    CEBGroup group;
};

TEST(CEBDictProfTest, ApplyProfilesSetsGaijiNameAbbreviationAndFlags)
{
    ProfileGroup g;
    ASSERT_EQ(g.group.GetCount(), 2);
    // The closing TYPE=EPWING leaves the EIWA record at type 1, which fits the book. TEST's record
    // is PDIC and does not fit.
    std::string text = "[a]\nDICT=EIWA\nTYPE=EPWING\nGAIJIMAP=EIWAMAP\nABBREV=ew\nEBXA-C=1\nTYPE=EPWING\n"
                       "[b]\nDICT=TEST\nTYPE=PDIC\nABBREV=no\n";
    CEBDictProf prof;
    prof.ParseText(text.data(), text.size());
    // The result counts the dictionaries that received a record: EIWA here, not TEST.
    EXPECT_EQ(prof.ApplyProfiles(&g.group), 1);
    DICT_ENTRY* pTest = nullptr;
    DICT_ENTRY* pEiwa = nullptr;
    // PeekEntry hands out the entry without opening the book. GetEntry would open it and spoil the
    // bOpened check below.
    ASSERT_TRUE(g.group.PeekEntry(0, pTest));
    ASSERT_TRUE(g.group.PeekEntry(1, pEiwa));
    EXPECT_EQ(pEiwa->szGaijiName, "EIWAMAP");
    EXPECT_EQ(pEiwa->szAbbr, u"ew");
    EXPECT_EQ(pEiwa->bEBXAC, 1);
    EXPECT_EQ(pEiwa->bOpened, 0) << "profiles are applied without opening";
    EXPECT_TRUE(pTest->szAbbr.empty()) << "a PDIC record does not fit an EPWING book";
}

TEST(CEBDictProfTest, ApplyProfilesHandsCodesToTheReader)
{
    ProfileGroup g;
    // TYPE=EPWING has to come after EBG=1, because the EBG key sets the record to type 0 and EIWA,
    // of type 1, would then get nothing. TEST's record has no TYPE, stays at 3 and fits.
    std::string text = "[a]\nDICT=EIWA\nSTOP=1F411F02\nHANKAKU=1\nEBG=1\nSEION=1\nTYPE=EPWING\n"
                       "[b]\nDICT=TEST\nSTOP=1F090001\nSTOPCOUNT=2\n";
    CEBDictProf prof;
    prof.ParseText(text.data(), text.size());
    EXPECT_EQ(prof.ApplyProfiles(&g.group), 2);
    prof = CEBDictProf();   // the profiles go; the readers keep their copies
    DICT_ENTRY* pTest = nullptr;
    DICT_ENTRY* pEiwa = nullptr;
    ASSERT_TRUE(g.group.PeekEntry(0, pTest));
    ASSERT_TRUE(g.group.PeekEntry(1, pEiwa));
    CEBDecoder& eiwa = pEiwa->pReader->Decoder();
    EXPECT_EQ(eiwa.GetStopCode(0), 0x1F41);
    EXPECT_EQ(eiwa.GetStopCode(1), 0x1F02);
    // The EIWA record has no STOPCOUNT line, so its count is 0.
    EXPECT_EQ(eiwa.GetStopCount(), 1) << "a count of 0 counts as 1";
    EXPECT_EQ(eiwa.GetHalfWidth(), 1);
    EXPECT_EQ(pEiwa->pReader->IsEBG(), 1);
    EXPECT_EQ(pTest->pReader->Decoder().GetStopCount(), 2);
    EXPECT_EQ(pTest->pReader->IsEBG(), 0);
    EXPECT_EQ(pEiwa->pReader->Index().GetLooseMatch(), 1) << "SEION is the index scan's loose match";
    EXPECT_EQ(pTest->pReader->Index().GetLooseMatch(), 0);
}

TEST(CEBDictProfTest, ApplyProfilesKeepsAnAbbreviationTheEntryHas)
{
    ProfileGroup g;
    // Drops the two entries the fixture added, so that EIWA, subbook 1 of the catalog, becomes
    // entry 0 and carries an abbreviation from the start.
    g.group.Clear();
    g.group.AddDictionary((g.dir.Path() / "CATALOGS").u16string(), 1, u"mine");
    std::string text = "[a]\nDICT=EIWA\nABBREV=theirs\n";
    CEBDictProf prof;
    prof.ParseText(text.data(), text.size());
    prof.ApplyProfiles(&g.group);
    DICT_ENTRY* p = nullptr;
    ASSERT_TRUE(g.group.PeekEntry(0, p));
    // ABBREV fills an empty abbreviation and does not replace one already there.
    EXPECT_EQ(p->szAbbr, u"mine");
}

TEST(CEBDictProfTest, GetVerticalTakesFirstMatchWhateverType)
{
    ProfileGroup g;
    // FindProfile would pass over the PDIC record for an EPWING book and reach VERTICAL=1.
    // GetVertical ignores the type, so the first EIWA record answers with 5.
    std::string text = "[a]\nDICT=EIWA\nTYPE=PDIC\nVERTICAL=5\n[b]\nDICT=EIWA\nVERTICAL=1\n";
    CEBDictProf prof;
    prof.ParseText(text.data(), text.size());
    struct Case { const char* szName; CEBGroup* pGroup; int nDict; int nExpect; };
    // Whatever cannot be resolved gives 0, the same value as a record without VERTICAL, so callers
    // cannot tell the two apart.
    const Case cases[] = {
        {"matching record of another type", &g.group, 1, 5},
        {"no record matches", &g.group, 0, 0},
        {"dictionary number past the end", &g.group, 2, 0},
        {"negative dictionary number", &g.group, -1, 0},
        {"no group", nullptr, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prof.GetVertical(c.pGroup, c.nDict), c.nExpect) << c.szName;
    CEBDictProf empty;
    EXPECT_EQ(empty.GetVertical(&g.group, 1), 0) << "no profiles";
}

}  // namespace
