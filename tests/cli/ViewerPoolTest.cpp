// ViewerPoolTest.cpp -- the viewer's API over a pool of engines on one
// group of real dictionaries: many threads searching and reading entries
// at once get exactly the answers one thread gets alone, and a change of
// the dictionary list made meanwhile reaches every engine.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "CEnginePool.h"
#include "PoolEngines.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "viewer/CViewerApi.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test runs one CViewerApi over four engines that have the same three dictionaries open,
// copied into a temporary directory. SetUp builds from the engines up to the pool and then the
// API; TearDown takes them down in the opposite order, because the pool is built on raw pointers
// to the engines and the API on a raw pointer to the pool.
class ViewerPoolTest : public ::testing::Test
{
protected:
    static constexpr int kEngines = 4;
    void SetUp() override
    {
        // A skip in SetUp still leads to TearDown, which then meets a null api and pool and no
        // engines, and has nothing to do.
        for (const char* rel : {"stardict/latin-francais", "mdict", "pdic/Sample.dic"})
            if (!fs::exists(qxtest::FixturePath(rel)))
                GTEST_SKIP() << "fixture not available: " << rel;
        const fs::path latin = dir.CopyIn(qxtest::FixturePath("stardict/latin-francais"));
        const fs::path mdict = dir.CopyIn(qxtest::FixturePath("mdict"));
        const fs::path pdic = dir.CopyIn(qxtest::FixturePath("pdic/Sample.dic"));
        // The order here fixes the dictionary numbers the tests use: 0 is the Latin StarDict, 1
        // the MDict, 2 the PDIC file.
        files = {latin / "latin-francais.ifo", mdict / "en-de-v20-zlib.mdx", pdic};
        ASSERT_TRUE(qxtest::MakePoolEngines(kEngines, dir.Path() / "data", files, engines, pointers));
        pool = std::make_unique<CEnginePool>(pointers);
        api = std::make_unique<CViewerApi>(pool.get(), (dir.Path() / "data").string(), "TAVOLET.grp");
    }
    void TearDown() override
    {
        api.reset();
        pool.reset();
        for (auto& d : engines)
            d->FinalizeDictionary();
    }
    // What one lookup gives: the hits' headings and addresses, the page of
    // the first headword and the entry at the first hit's address.
    std::string Lookup(const std::string& word)
    {
        int nStatus = 200;
        const json found = api->Search(word, 0, true, 0, 50, false, &nStatus);
        std::string out = found.dump();
        if (found.contains("headwords") && !found["headwords"].empty()) {
            out += api->Word(word, 0, true, 0, 50, found["headwords"][0]["heading"], &nStatus).dump();
            // The address comes from this call's own result, so a search made by another thread in
            // between cannot change which entry is asked for.
            const json& h = found["hits"][0];
            out += api->EntryByAddress(h["dict"], h["page"], h["offset"], &nStatus).dump();
        }
        return out + std::to_string(nStatus);
    }

    qxtest::CTempDir dir;
    std::vector<fs::path> files;
    std::vector<std::unique_ptr<Quillex::Dictionary>> engines;
    std::vector<Quillex::Dictionary*> pointers;
    std::unique_ptr<CEnginePool> pool;
    std::unique_ptr<CViewerApi> api;
};

TEST_F(ViewerPoolTest, LookupsOnManyThreadsGiveWhatOneThreadGets)
{
    const std::vector<std::string> words = {"ab", "co", "amo", "Arab", "fr", "logi", "vir", "aqua", "de", "in"};
    std::vector<std::string> expected;
    for (const std::string& w : words)
        expected.push_back(Lookup(w));
    // The baseline must hold a real word page; otherwise the threads could agree with it merely by
    // failing in the same way.
    EXPECT_NE(expected[0].find("\"groups\""), std::string::npos) << expected[0];
    std::atomic<int> nWrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 30; ++k) {
                // Thread t starts at word 7t mod 10, so the eight threads start at 0, 7, 4, 1, 8,
                // 5, 2 and 9, and different words are looked up at the same time. Thirty steps
                // take each thread through the ten words three times.
                const size_t i = size_t(t * 7 + k) % words.size();
                if (Lookup(words[i]) != expected[i])
                    ++nWrong;
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(nWrong.load(), 0);
}

TEST_F(ViewerPoolTest, AChangeOfTheListMadeWhileOthersReadReachesEveryEngine)
{
    std::atomic<bool> bStop{false};
    std::atomic<int> nFailed{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!bStop) {
                int nStatus = 200;
                const json j = api->Search("ab", 0, true, 0, 20, false, &nStatus);
                // Renaming and moving leave the entries alone, so "ab" must have hits before,
                // between and after the changes.
                if (nStatus != 200 || j["hits"].empty())
                    ++nFailed;
            }
        });
    int nStatus = 200;
    // The last of the five names is "latin4". Moving dictionary 2 to the top then shifts the
    // renamed one from 0 to 1, which is where the checks below look for it.
    for (int k = 0; k < 5; ++k)
        api->RenameDictionary(0, "latin" + std::to_string(k), &nStatus);
    api->MoveDictionary(2, 0, &nStatus);
    bStop = true;
    for (std::thread& th : readers)
        th.join();
    EXPECT_EQ(nFailed.load(), 0);
    for (Quillex::Dictionary* d : pointers) {
        ASSERT_EQ(d->GetDictionaryCount(), 3);
        EXPECT_EQ(Utf16ToUtf8(d->GetShortName(1)), "latin4");
        EXPECT_EQ(d->GetEBType(0), 4) << "the PDIC dictionary moved to the top";
    }
    // Removing reaches every engine too, and a hit of the old list is gone.
    EXPECT_EQ(api->RemoveDictionary(0, &nStatus)["count"], 2);
    for (Quillex::Dictionary* d : pointers)
        EXPECT_EQ(d->GetDictionaryCount(), 2);
    api->EntryByHit(0, &nStatus);
    EXPECT_EQ(nStatus, 400) << "no search since the change";
}

TEST(EnginePoolTest, AChangeWaitsForTheEnginesLentAndLendsNoneMeanwhile)
{
    Quillex::Dictionary a, b;
    CEnginePool pool({&a, &b});
    // Acquire gives the number of the engine lent, and the same number goes back to Release.
    const int nFirst = pool.Acquire();
    std::atomic<int> nStep{0};
    std::thread changer([&] {
        // The two calls must find 1 and then 2: the first engine turns 1 into 2, the second turns
        // 2 into -1. A change that reached one engine only would leave 2.
        pool.Change([&](Quillex::Dictionary&, int) { nStep = nStep == 1 ? 2 : -1; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(nStep.load(), 0) << "the change ran while an engine was lent";
    std::atomic<bool> bGot{false};
    // One of the two engines is still free here, so what holds this reader back is the waiting
    // change and not a lack of engines. It has to start after the changer has had time to begin
    // waiting.
    std::thread reader([&] {
        const int n = pool.Acquire();
        bGot = true;
        pool.Release(n);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(bGot.load()) << "an engine was lent while a change waited";
    // Set before the release, since the change may run as soon as the engine is back.
    nStep = 1;
    pool.Release(nFirst);
    changer.join();
    reader.join();
    EXPECT_TRUE(bGot.load());
    EXPECT_EQ(nStep.load(), -1) << "the change ran on both engines, in turn";
}

}  // namespace
