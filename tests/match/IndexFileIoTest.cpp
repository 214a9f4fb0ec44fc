// IndexFileIoTest.cpp -- index files written whole under a name of the
// writer's own: threads of one process writing the same index at once
// leave one writer's image, never a mixture, and no temporary file.
#include "match/IndexFileIo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

TEST(IndexFileIo, ThreadsWritingOneIndexLeaveOneWholeImage)
{
    qxtest::CTempDir dir;
    const fs::path path = dir.Path() / "words.qxfold";
    // Images of different sizes and bytes: a mixture of two shows as a
    // size or a byte of neither.
    constexpr int kThreads = 8;
    std::vector<std::string> images;
    for (int i = 0; i < kThreads; ++i)
        images.push_back(std::string(size_t(40000 + 7919 * i), char('a' + i)));
    for (int nRound = 0; nRound < 20; ++nRound) {
        std::vector<std::thread> threads;
        std::vector<int> results(kThreads, 0);
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] { results[size_t(i)] = WriteIndexFile(path, images[size_t(i)]); });
        for (std::thread& t : threads)
            t.join();
        for (int r : results)
            EXPECT_EQ(r, 1);
        size_t nSize = 0;
        std::shared_ptr<const char> image = MapIndexFile(path, 1, &nSize);
        ASSERT_TRUE(image);
        const std::string got(image.get(), nSize);
        bool bOne = false;
        for (const std::string& s : images)
            bOne = bOne || got == s;
        ASSERT_TRUE(bOne) << "round " << nRound << ": " << nSize << " bytes, not one writer's image";
    }
    int nFiles = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        nFiles += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(nFiles, 1);
}

TEST(IndexFileIo, FilesThatCannotBeMapped)
{
    qxtest::CTempDir dir;
    size_t nSize = 7;
    EXPECT_FALSE(MapIndexFile(dir.Path() / "missing", 0, &nSize));
    EXPECT_EQ(nSize, 0u);
    EXPECT_FALSE(MapIndexFile(dir.Path(), 0, &nSize));   // a folder
    ASSERT_EQ(WriteIndexFile(dir.Path() / "short", "abc"), 1);
    EXPECT_FALSE(MapIndexFile(dir.Path() / "short", 4, &nSize));
    EXPECT_TRUE(MapIndexFile(dir.Path() / "short", 3, &nSize));
    EXPECT_EQ(nSize, 3u);
    // No folder to write into: 0, nothing left.
    EXPECT_EQ(WriteIndexFile(dir.Path() / "none" / "x", "abc"), 0);
}

}  // namespace
