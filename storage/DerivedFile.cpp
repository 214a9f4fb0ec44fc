// DerivedFile.cpp -- the place of a file derived from a dictionary file:
// beside it, or in the cache folder under a name of the source's identity.
#include "storage/DerivedFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 64-bit FNV-1a over bytes.
uint64_t Fnv1a(uint64_t h, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Whether path lies below /usr: files the system's packages installed
// (/usr/share/dictd, /usr/share/stardict/dic), which the package manager
// owns. Root may write there, but files made from them go to the cache
// folder, never beside them.
bool InSystemFolder(const fs::path& path)
{
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec).lexically_normal();
    auto it = p.begin();
    return !ec && it != p.end() && *it == "/" && ++it != p.end() && *it == "usr";
}

}  // namespace

int FolderTakesFiles(const fs::path& folder)
{
    static std::atomic<uint32_t> s_nTry{0};
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const fs::path probe = dir / (".quillex-probe-" + std::to_string(long(getpid())) + "-" +
                                  std::to_string(s_nTry.fetch_add(1)));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return 1;
}

fs::path CacheFolderOf(const fs::path& configured)
{
    if (!configured.empty())
        return configured;
    const char* szCache = std::getenv("XDG_CACHE_HOME");
    if (szCache && *szCache == '/')
        return fs::path(szCache) / "quillex";
    const char* szHome = std::getenv("HOME");
    if (szHome && *szHome == '/')
        return fs::path(szHome) / ".cache" / "quillex";
    return {};
}

fs::path CachedFileOf(const fs::path& beside, const fs::path& source, const fs::path& configured)
{
    const fs::path root = CacheFolderOf(configured);
    struct stat st{};
    if (root.empty() || ::stat(source.c_str(), &st) != 0)
        return {};
    std::error_code ec;
    fs::path abs = fs::absolute(source, ec);
    if (ec)
        abs = source;
    const std::string s = abs.lexically_normal().native();
    uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv1a(h, s.data(), s.size());
    const int64_t id[] = {int64_t(st.st_dev), int64_t(st.st_ino), int64_t(st.st_size),
                          int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
    h = Fnv1a(h, id, sizeof(id));
    char szKey[20];
    std::snprintf(szKey, sizeof(szKey), "%016llx", static_cast<unsigned long long>(h));
    return root / (std::string(szKey) + "-" + beside.filename().string());
}

fs::path DerivedFileOf(const fs::path& beside, const fs::path& source, const fs::path& configured,
                       bool bForceCache)
{
    if (!bForceCache && !InSystemFolder(beside)) {
        // One made beside it already (or shipped with the dictionary) and
        // not older than the source is used without asking the folder.
        struct stat b{};
        struct stat s{};
        if (::stat(beside.c_str(), &b) == 0 && ::stat(source.c_str(), &s) == 0 &&
            (b.st_mtim.tv_sec > s.st_mtim.tv_sec ||
             (b.st_mtim.tv_sec == s.st_mtim.tv_sec && b.st_mtim.tv_nsec >= s.st_mtim.tv_nsec)))
            return beside;
        if (FolderTakesFiles(beside.parent_path()))
            return beside;
    }
    return CachedFileOf(beside, source, configured);
}

int MakeFolderOf(const fs::path& path)
{
    const fs::path dir = path.parent_path();
    if (dir.empty())
        return 1;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return 1;
    fs::create_directories(dir, ec);
    if (ec)
        return 0;
    ::chmod(dir.c_str(), 0700);
    return fs::is_directory(dir, ec) ? 1 : 0;
}
