// Fixtures.cpp -- fixture paths, whole-file helpers and temporary folders.
#include "support/Fixtures.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace qxtest {

// Supplies tests with paths below QX_FIXTURES_DIR and QX_TEST_DATA_DIR, whole-file reading and
// writing, and a scratch folder tied to a CTempDir object. The constructor creates the folder,
// CopyIn fills it with writable copies, and the destructor deletes everything in it, so a path
// from CopyIn is of use only while the object lives.
std::filesystem::path FixturePath(const std::string& relative)
{
    return std::filesystem::path(QX_FIXTURES_DIR) / relative;
}

std::filesystem::path TestDataPath(const std::string& relative)
{
    return std::filesystem::path(QX_TEST_DATA_DIR) / relative;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty one both give an empty vector; the caller cannot tell them apart
    // from the result.
    if (!in)
        return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the file
    // below fails and the result is false.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

CTempDir::CTempDir()
{
    static std::atomic<unsigned> nCounter{0};
    std::random_device rd;
    for (;;) {
        // The process id separates test processes running side by side, the counter separates
        // objects within one process.
        std::filesystem::path candidate = std::filesystem::temp_directory_path() /
            ("qxtest-" + std::to_string(getpid()) + "-" + std::to_string(nCounter++) + "-" +
             std::to_string(rd() & 0xFFFFFF));
        std::error_code ec;
        // create_directory is true only when it made the folder itself, so a folder that already
        // exists is never adopted; the loop tries another name.
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
}

CTempDir::~CTempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path CTempDir::CopyIn(const std::filesystem::path& source)
{
    std::filesystem::path target = m_path / source.filename();
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
    // Fixtures are read-only; the copies must be writable.
    if (std::filesystem::is_directory(target))
        for (auto it = std::filesystem::recursive_directory_iterator(target);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    // The recursive iterator does not visit its starting folder, so the target gets its write
    // permission here; this also covers a single copied file.
    std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return target;
}

}  // namespace qxtest
