// DictBackendPoolTest.cpp -- the DICT server's backend over a pool of
// engines on one group of real dictionaries: definitions and matches asked
// on many threads at once are the ones one thread gets alone.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CDictBackend.h"
#include "CEnginePool.h"
#include "PoolEngines.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

// Compares a backend shared by many threads with the same backend asked by one. Answer turns what
// the backend gives for a word, definitions and then prefix matches for each database in turn,
// into one string, so a single comparison catches a lost, mixed or reordered result. The expected
// strings are computed before the threads start, and the pool and backend are gone before the
// engines under them are finalized.
std::string Answer(CDictBackend& b, const std::string& word)
{
    std::string out;
    for (size_t n = 0; n < b.Databases().size(); ++n) {
        for (const DICT_DEFINITION& d : b.Define(int(n), word))
            out += d.szWord + "\n" + d.szText + "\n";
        for (const std::string& m : b.Match(int(n), *CDictBackend::FindStrategy("prefix"), word))
            out += m + ",";
    }
    return out;
}

TEST(DictBackendPool, AnswersOnManyThreadsAreThoseOfOneThread)
{
    for (const char* rel : {"stardict/latin-francais", "mdict/en-de-v20-zlib.mdx", "pdic/Sample.dic"})
        QX_REQUIRE_FIXTURE(rel);
    qxtest::CTempDir dir;
    const fs::path latin = dir.CopyIn(qxtest::FixturePath("stardict/latin-francais")) / "latin-francais.ifo";
    const std::vector<fs::path> files = {latin, qxtest::FixturePath("mdict/en-de-v20-zlib.mdx"),
                                         qxtest::FixturePath("pdic/Sample.dic")};
    std::vector<std::unique_ptr<Quillex::Dictionary>> engines;
    std::vector<Quillex::Dictionary*> pointers;
    // Four engines for the eight threads below, so the threads have to share them.
    ASSERT_TRUE(qxtest::MakePoolEngines(4, dir.Path() / "data", files, engines, pointers));
    {
        CEnginePool pool(pointers);
        CDictBackend backend(&pool);
        ASSERT_EQ(backend.Databases().size(), 3u);
        const std::vector<std::string> words = {"amo", "aqua", "color", "logist", "Arabic", "vir", "ab", "able"};
        std::vector<std::string> expected;
        for (const std::string& w : words)
            expected.push_back(Answer(backend, w));
        // Without this, a backend that finds nothing would pass by comparing empty strings.
        EXPECT_NE(expected[0].find("amo"), std::string::npos) << expected[0];
        std::atomic<int> nWrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                for (int k = 0; k < 20; ++k) {
                    // The threads start at different words (0, 3, 6, 1, 4, 7, 2, 5), so different
                    // words are asked at the same time; 20 rounds take each thread through all
                    // eight.
                    const size_t i = size_t(t * 3 + k) % words.size();
                    if (Answer(backend, words[i]) != expected[i])
                        ++nWrong;
                }
            });
        for (std::thread& th : threads)
            th.join();
        EXPECT_EQ(nWrong.load(), 0);
    }
    for (auto& d : engines)
        d->FinalizeDictionary();
}

}  // namespace
