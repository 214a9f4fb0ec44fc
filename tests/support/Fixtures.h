// Fixtures.h -- where tests find real dictionaries and their own data, and
// temporary folders for tests that write.
// Real dictionaries live outside the project (QX_FIXTURES_DIR, usually
// ../shared/fixtures); a test that needs one calls QX_REQUIRE_FIXTURE, which
// skips the test with a message when the file is absent.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include <cstdint>
#include <gtest/gtest.h>

namespace qxtest {

// Full path of a file below the real-fixtures folder (may not exist).
std::filesystem::path FixturePath(const std::string& relative);
// Full path of a file below tests/data.
std::filesystem::path TestDataPath(const std::string& relative);
// Whole file as bytes; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// Writes bytes to a file, creating parent folders; true on success.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& data);

// A fresh folder under the system temporary folder, removed with the object.
class CTempDir
{
public:
    CTempDir();
    virtual ~CTempDir();
    const std::filesystem::path& Path() const { return m_path; }
    // Copies a file or a whole folder into this folder; returns the copy's path.
    std::filesystem::path CopyIn(const std::filesystem::path& source);
private:
    std::filesystem::path m_path;
};

}  // namespace qxtest

// Skips the current test when the real fixture at `rel` is missing.
#define QX_REQUIRE_FIXTURE(rel)                                                    \
    do {                                                                           \
        if (!std::filesystem::exists(qxtest::FixturePath(rel)))                    \
            GTEST_SKIP() << "fixture not available: " << qxtest::FixturePath(rel); \
    } while (0)
