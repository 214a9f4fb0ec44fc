// FormatTableTest.cpp -- the rows of the formats that are not books: which
// file names each claims (as the group, the catalog scan and the tool's
// --dicts walk see them), the profile TYPE names, the name suffix of user
// dictionaries, that every row can serve an open dictionary, and the
// host's page, offset and row id that a hit's place in a side list reads as.
#include "reader/FormatTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "quillex/Dictionary.h"
#include "formats/PDicHit.h"
#include "reader/CFormatMDict.h"
#include "reader/CFormatDictd.h"
#include "reader/CFormatStarDict.h"
#include "reader/CFormatUserDict.h"
#include "reader/COtherFormats.h"

namespace {

TEST(FormatTableTest, FileNamesFindTheirFormat)
{
    struct Case {
        const char* szPath;
        int nType;    // -1: no format
    };
    static const Case kCases[] = {
        {"/d/gcide/gcide.ifo", kDictTypeStarDict},
        {"/d/GCIDE.IFO", kDictTypeStarDict},
        {"/d/cd/WORDS.IFO;1", kDictTypeStarDict},     // a CD-ROM copy's version suffix
        {"/d/cd/WORDS.IFO.", kDictTypeStarDict},
        {"/d/eijiro.DIC", kDictTypePDIC},
        {"/d/mine.ebd", kDictTypeUser},
        {"/d/de-en.dsl.ebd", kDictTypeUser},
        {"/d/oald.mdx", kDictTypeMDict},
        {"/d/oald.MDX", kDictTypeMDict},
        {"/d/oald.mdd", -1},                          // resources, not a dictionary
        {"/d/gcide.idx", -1},                         // StarDict's index and S-EBXA's: not here
        {"/d/gcide.dict.dz", -1},
        {"/d/de-en.dsl", kDictTypeUser},              // a source, indexed at its first open
        {"/d/de-en.DSL.DZ", kDictTypeUser},
        {"/usr/share/dictd/gcide.index", kDictTypeDictd},
        {"/d/WN.INDEX", kDictTypeDictd},
        {"/d/wn.dict", -1},                           // a dictd database's bodies
        {"/d/BOOK/CATALOGS", -1},
        {"/d/ifo", -1},
        {"/d/x.ifo/", -1},
        {"", -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szPath);
        const FORMAT_ROW* pRow = FindFormatOfFile(c.szPath);
        EXPECT_EQ(pRow ? pRow->nType : -1, c.nType);
        const std::string path = c.szPath;
        EXPECT_EQ(Quillex::Dictionary::IsDictionaryFile(std::u16string(path.begin(), path.end())),
                  c.nType < 0 ? 0 : 1);
    }
    EXPECT_EQ(Quillex::Dictionary::IsDictionaryFile(std::u16string(u"/d/\xD800.ifo")), 0)
        << "a lone surrogate names no file";
}

TEST(FormatTableTest, EveryRowServesAnOpenDictionary)
{
    std::set<int> types;
    for (const FORMAT_ROW& row : FormatRows()) {
        SCOPED_TRACE(row.nType);
        EXPECT_FALSE(IsBookType(row.nType));
        EXPECT_TRUE(types.insert(row.nType).second) << "one row per type code";
        EXPECT_EQ(FindFormat(row.nType), &row);
        EXPECT_EQ(COtherFormats::Serves(row.nType), 1);
        ASSERT_NE(row.szKind, nullptr);
        EXPECT_NE(row.szKind[0], u'\0');
        ASSERT_NE(row.aszExtensions, nullptr);
        ASSERT_NE(row.aszExtensions[0], nullptr);
        for (const char* const* p = row.aszExtensions; *p; ++p) {
            EXPECT_EQ((*p)[0], '.');
            EXPECT_EQ(FindFormatOfFile(std::string("/d/name") + *p), &row);
        }
        EXPECT_EQ(FindFormatByProfileType(row.szProfileType), &row);
        const FORMAT_OPS& o = row.ops;
        for (const void* pfn : {(const void*)o.pfnCreate, (const void*)o.pfnDestroy, (const void*)o.pfnOpen,
                                (const void*)o.pfnClose, (const void*)o.pfnWordSearch,
                                (const void*)o.pfnFullTextSearch, (const void*)o.pfnIsTruncated,
                                (const void*)o.pfnDeliverHits, (const void*)o.pfnGetTitle,
                                (const void*)o.pfnGetInformation,
                                (const void*)o.pfnGetMenu, (const void*)o.pfnHaveSearchMethod,
                                (const void*)row.pfnReadCatalogRecord, (const void*)row.pfnNameSuffix,
                                (const void*)row.pfnHostPage, (const void*)row.pfnHostOffs,
                                (const void*)row.pfnRowId})
            EXPECT_NE(pfn, nullptr);
        // Entry text either as text or as pieces for the page builder, never both.
        EXPECT_EQ(o.pfnGetHitText != nullptr, o.pfnGetTextAt != nullptr);
        EXPECT_EQ(o.pfnGetHitEntries != nullptr, o.pfnGetEntriesAt != nullptr);
        EXPECT_NE(o.pfnGetHitText != nullptr, o.pfnGetHitEntries != nullptr);
        EXPECT_NE(o.pfnGetCopyright != nullptr, o.pfnGetCopyrightEntries != nullptr);
        void* pPart = o.pfnCreate();
        ASSERT_NE(pPart, nullptr);
        EXPECT_EQ(o.pfnOpen(pPart, "/nonexistent/x"), 0);
        EXPECT_EQ(o.pfnIsTruncated(pPart), 0);
        o.pfnDestroy(pPart);
    }
    for (int nType : {int(kDictTypeEB), int(kDictTypeEPWING), int(kDictTypeGaiji), int(kDictTypeData), -1, 99})
        EXPECT_EQ(FindFormat(nType), nullptr) << nType;
}

// The optional operations come from the parts' member functions when their
// signatures match: a part whose member drifts from the table's signature
// would lose the operation without a word, and its option or row access
// would no longer reach it.
TEST(FormatTableTest, OptionalOperationsOfTheFourParts)
{
    struct Case {
        int nType;
        bool bTextOptions, bResourceFolder, bRowAccess, bPieces;
    };
    static const Case kCases[] = {
        {kDictTypePDIC, true, false, false, false},
        {kDictTypeUser, false, false, true, true},
        {kDictTypeStarDict, true, false, false, true},
        {kDictTypeMDict, false, true, false, true},
        {kDictTypeDictd, true, false, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nType);
        const FORMAT_ROW* pRow = FindFormat(c.nType);
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->ops.pfnSetTextOptions != nullptr, c.bTextOptions);
        EXPECT_EQ(pRow->ops.pfnSetResourceFolder != nullptr, c.bResourceFolder);
        EXPECT_EQ(pRow->ops.pfnSearchById != nullptr, c.bRowAccess);
        EXPECT_EQ(pRow->ops.pfnGetRowEntries != nullptr, c.bRowAccess);
        EXPECT_EQ(pRow->ops.pfnGetHitEntries != nullptr, c.bPieces) << "entries as pieces for the page builder";
    }
}

TEST(FormatTableTest, ProfileTypeNamesIgnoreCase)
{
    struct Case {
        const char* szName;
        int nType;
    };
    static const Case kCases[] = {
        {"PDIC", kDictTypePDIC}, {"user", kDictTypeUser}, {"Star", kDictTypeStarDict},
        {"mdict", kDictTypeMDict}, {"EPWING", -1},       {"STARDICT", -1},
        {"DICTD", kDictTypeDictd},
        {"", -1},
    };
    for (const Case& c : kCases) {
        const FORMAT_ROW* pRow = FindFormatByProfileType(c.szName);
        EXPECT_EQ(pRow ? pRow->nType : -1, c.nType) << c.szName;
    }
    EXPECT_EQ(FindFormatByProfileType(nullptr), nullptr);
}

TEST(FormatTableTest, UserDictionariesAreMarkedButIndexedDslIsNot)
{
    const FORMAT_ROW* pUser = FindFormat(kDictTypeUser);
    ASSERT_NE(pUser, nullptr);
    EXPECT_EQ(std::u16string(pUser->pfnNameSuffix("/d/mine.ebd")), u" [User]");
    EXPECT_EQ(std::u16string(pUser->pfnNameSuffix("/d/de-en.dsl.ebd")), u"");
    EXPECT_EQ(std::u16string(pUser->pfnNameSuffix("/d/DE-EN.DSL.EBD")), u"");
    EXPECT_EQ(std::u16string(pUser->pfnNameSuffix(".dsl.ebd")), u" [User]") << "no name before it";
    EXPECT_EQ(std::u16string(FindFormat(kDictTypeStarDict)->pfnNameSuffix("/d/x.dsl.ebd")), u"");
}

// The host's page and offset of a hit are words of its side record; a place
// outside the side list reads as 0 (row id -1).
TEST(FormatTableTest, HitPlacesReadAsTheHostsPageAndOffset)
{
    CItemList list;
    PDIC_HIT pdic{};
    pdic.nIndex = 11;
    pdic.nBlock = 99;
    pdic.nPos = 70000;
    USER_HIT user{};
    user.rowId = 42;
    const STAR_HIT star = {3, 200, 123456, 789};
    const MDICT_HIT mdict = {1, 2, 3, 0x100000005ull};
    const DICTD_HIT dictd = {3, 200};
    const uint8_t pool[1] = {0};
    list.AppendSide(kDictTypePDIC, &pdic, 1, pool, 1, &PDIC_HIT::nHeadOffs);
    list.AppendSide(kDictTypeUser, &user, 1, pool, 1, &USER_HIT::poolOffset);
    list.AppendSide(kDictTypeStarDict, &star, 1);
    list.AppendSide(kDictTypeMDict, &mdict, 1);
    list.AppendSide(kDictTypeDictd, &dictd, 1);

    struct Case {
        int nType;
        uint32_t nPage;
        int nOffs;
        int nRowId;
    };
    static const Case kCases[] = {
        {kDictTypePDIC, 11, 70000, -1},
        {kDictTypeUser, 42, 0, 42},
        {kDictTypeStarDict, 123456, 789, -1},
        {kDictTypeMDict, 5, 0, -1},    // the low 32 bits of the record offset
        {kDictTypeDictd, 201, 0, -1},  // the entry number + 1
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nType);
        const FORMAT_ROW* pRow = FindFormat(c.nType);
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->pfnHostPage(list, 0), c.nPage);
        EXPECT_EQ(pRow->pfnHostOffs(list, 0), c.nOffs);
        EXPECT_EQ(pRow->pfnRowId(list, 0), c.nRowId);
        EXPECT_EQ(pRow->pfnHostPage(list, 1), 0u);
        EXPECT_EQ(pRow->pfnHostOffs(list, 1), 0);
        EXPECT_EQ(pRow->pfnRowId(list, 1), -1);
    }
}

}  // namespace
