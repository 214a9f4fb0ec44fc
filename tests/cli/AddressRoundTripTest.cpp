// AddressRoundTripTest.cpp -- every address a search hands out opens again,
// in every format: through the viewer's /api/entry (CViewerApi) and through
// `quillex show --addr`, for real dictionaries of each kind. StarDict and
// PDIC give page 0 for their first records and StarDict offsets (record
// sizes) beyond a book page's 2047; addresses no search gave are refused
// or found empty, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EntryText.h"
#include "ToolRun.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "viewer/CViewerApi.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct FORMAT
{
    const char* szName;
    const char* szFixture;   // file or folder below the fixtures
    const char* szOpen;      // the file added to the group, below the copy
    const char* szQuery;     // forward search
};

const FORMAT kFormats[] = {
    {"EPWING", "epwing/basic", "CATALOGS", "t"},
    {"PDIC", "pdic/Sample.dic", "", "a"},
    {"StarDict", "stardict/latin-francais", "latin-francais.ifo", "a"},
    {"StarDict dictzip", "stardict/latin-francais-dz", "latin-francais.ifo", "ab"},
    {"StarDict field types", "stardict/stardict-mixed-types-1.sd", "stardict-mixed-types-1.ifo", "Entry"},
    {"StarDict HTML", "stardict/100-en-de-v4.sd", "100-en-de-v4.ifo", "log"},
    {"MDict", "mdict", "en-de-v20-zlib.mdx", "col"},
    {"DSL", "dsl/set1/utf8_lf_el.dsl", "utf8_lf_el.dsl.ebd", "Ja"},
};

// The file added to the group, in the copy of the fixture.
fs::path OpenPath(const FORMAT& f, const fs::path& copy)
{
    if (!*f.szOpen)
        return copy;
    return fs::is_directory(copy) ? copy / f.szOpen : copy.parent_path() / f.szOpen;
}

TEST(AddressRoundTrip, EveryHitsAddressOpensAgainThroughTheViewerAndTheTool)
{
    for (const FORMAT& f : kFormats) {
        SCOPED_TRACE(f.szName);
        if (!fs::exists(qxtest::FixturePath(f.szFixture))) {
            std::printf("skipped %s: fixture not available\n", f.szName);
            continue;
        }
        qxtest::CTempDir dir;
        fs::path copy = dir.CopyIn(qxtest::FixturePath(f.szFixture));
        if (std::string(f.szName) == "DSL") {
            const qxtest::RunResult r = qxtest::RunTool({"dsl", "index", copy.string()}, dir.Path());
            ASSERT_EQ(r.nStatus, 0) << r.err;
        }
        const fs::path file = OpenPath(f, copy);
        ASSERT_TRUE(fs::exists(file)) << file;

        Quillex::Dictionary d;
        d.InitializeDictionary();
        d.SetDataPath(ToU16Path(dir.Path() / "data"));
        d.SelectGroup(u"TAVOLET.grp", false);
        ASSERT_GE(d.AddCatalog(ToU16Path(file)), 1);
        CViewerApi api(&d, (dir.Path() / "data").string(), "TAVOLET.grp");
        int nStatus = 200;
        const json found = api.Search(f.szQuery, 0, true, 0, 0, false, &nStatus);
        ASSERT_EQ(nStatus, 200) << found.dump();
        ASSERT_FALSE(found["hits"].empty()) << found.dump();

        for (const json& h : found["hits"]) {
            const int nDict = h["dict"];
            const unsigned nPage = h["page"];
            const int nOffs = h["offset"];
            const std::string where = std::to_string(nDict) + ":" + std::to_string(nPage) + ":" + std::to_string(nOffs);
            int nHitStatus = 200, nAddrStatus = 200;
            const json byHit = api.EntryByHit(h["hit"], &nHitStatus);
            const json byAddr = api.EntryByAddress(nDict, nPage, nOffs, &nAddrStatus);
            ASSERT_EQ(nHitStatus, 200) << where << byHit.dump();
            ASSERT_EQ(nAddrStatus, 200) << where << " " << h.dump() << byAddr.dump();
            // The same entry: the hit's page may carry its headword on top
            // (and marks the query's words, which the text leaves out).
            const std::string text = HtmlToText(byHit["html"]);
            const std::string addrText = HtmlToText(byAddr["html"]);
            EXPECT_FALSE(addrText.empty()) << where;
            EXPECT_NE(text.find(addrText), std::string::npos) << where << "\n" << text << "\n--\n" << addrText;

            const qxtest::RunResult r = qxtest::RunTool(
                {"show", "--data", (dir.Path() / "tooldata").string(), "--dict", file.string(), "--addr", where},
                dir.Path());
            EXPECT_EQ(r.nStatus, 0) << where << ": " << r.err;
            EXPECT_EQ(r.out, addrText + "\n") << where;
        }
        d.FinalizeDictionary();
    }
}

TEST(AddressRoundTrip, AddressesNoSearchGaveAreRefusedOrEmptyNeverACrash)
{
    const struct
    {
        unsigned nPage;
        int nOffs;
    } kAddresses[] = {
        {0, 0}, {0, -1}, {0, 0x7FFFFFFF}, {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0x7FFFFFFF}, {1, -0x7FFFFFFF - 1},
        {12345, 2048}, {1, 1},
    };
    for (const FORMAT& f : kFormats) {
        SCOPED_TRACE(f.szName);
        if (!fs::exists(qxtest::FixturePath(f.szFixture)))
            continue;
        qxtest::CTempDir dir;
        fs::path copy = dir.CopyIn(qxtest::FixturePath(f.szFixture));
        if (std::string(f.szName) == "DSL") {
            ASSERT_EQ(qxtest::RunTool({"dsl", "index", copy.string()}, dir.Path()).nStatus, 0);
        }
        Quillex::Dictionary d;
        d.InitializeDictionary();
        d.SetDataPath(ToU16Path(dir.Path() / "data"));
        d.SelectGroup(u"TAVOLET.grp", false);
        ASSERT_GE(d.AddCatalog(ToU16Path(OpenPath(f, copy))), 1);
        CViewerApi api(&d, (dir.Path() / "data").string(), "TAVOLET.grp");
        const bool bBook = d.GetEBType(0) == 0 || d.GetEBType(0) == 1;
        for (const auto& a : kAddresses) {
            int nStatus = 200;
            const json j = api.EntryByAddress(0, a.nPage, a.nOffs, &nStatus);
            const bool bBookRange = a.nPage >= 1 && a.nOffs >= 0 && a.nOffs <= 2047;
            if (bBook && !bBookRange)
                EXPECT_EQ(nStatus, 400) << a.nPage << ":" << a.nOffs;
            else
                EXPECT_TRUE(nStatus == 200 || nStatus == 404) << a.nPage << ":" << a.nOffs << " " << nStatus;
            EXPECT_TRUE(nStatus == 200 ? j.contains("html") : j.contains("error")) << j.dump();
        }
        d.FinalizeDictionary();
    }
}

}  // namespace
