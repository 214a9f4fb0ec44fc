// MDictResourceFileTest.cpp -- resources written beside the data folder by
// engines on several threads at once: the same resource written by many
// writers at the same moment ends whole, and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "formats/MDictResources.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

TEST(MDictResourceFile, WritersOnManyThreadsLeaveTheWholeFileAndNoTemporary)
{
    qxtest::CTempDir dir;
    std::vector<uint8_t> data(256 * 1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + i / 251);
    std::vector<std::thread> writers;
    std::vector<int> results(8, 0);
    for (size_t t = 0; t < results.size(); ++t)
        writers.emplace_back([&, t] {
            int n = 0;
            for (int k = 0; k < 20; ++k)
                n += MDictWriteFile(dir.Path(), "sound.wav", data.data(), data.size());
            results[t] = n;
        });
    for (std::thread& w : writers)
        w.join();
    for (int n : results)
        EXPECT_EQ(n, 20);
    EXPECT_EQ(qxtest::ReadFileBytes(dir.Path() / "sound.wav"), data);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"sound.wav"});
    EXPECT_EQ(fs::status(dir.Path() / "sound.wav").permissions() & fs::perms::others_read, fs::perms::others_read);
}
