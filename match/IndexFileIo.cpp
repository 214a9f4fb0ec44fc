// IndexFileIo.cpp -- writing and mapping the matching layer's index files.
#include "match/IndexFileIo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

namespace {

// path + a name no other writer uses at the same time: engines of one
// process on several threads may write the same index at once, so the
// process id alone is not enough.
std::filesystem::path TempName(const std::filesystem::path& path)
{
    static std::atomic<unsigned> s_nNext{0};
    char szTail[64];
    std::snprintf(szTail, sizeof szTail, ".tmp%ld-%zx-%u", long(::getpid()),
                  std::hash<std::thread::id>{}(std::this_thread::get_id()), s_nNext.fetch_add(1));
    std::filesystem::path tmp = path;
    tmp += szTail;
    return tmp;
}

}  // namespace

int WriteIndexFile(const std::filesystem::path& path, const std::string& bytes)
{
    const std::filesystem::path tmp = TempName(path);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return 0;
        f.write(bytes.data(), std::streamsize(bytes.size()));
        f.close();
        if (!f.good()) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return 0;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return 0;
    }
    return 1;
}

std::shared_ptr<const char> MapIndexFile(const std::filesystem::path& path, size_t nMinimum, size_t* pnSize)
{
    *pnSize = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(nMinimum) || st.st_size == 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t nSize = size_t(st.st_size);
    void* p = ::mmap(nullptr, nSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return nullptr;
    *pnSize = nSize;
    return std::shared_ptr<const char>(static_cast<const char*>(p),
                                       [nSize](const char* q) { ::munmap(const_cast<char*>(q), nSize); });
}

std::shared_ptr<const char> CopyIndexImage(const std::string& bytes)
{
    // new[] gives memory aligned for any record type, as a mapping is.
    std::shared_ptr<char> copy(new char[bytes.size() + 1], std::default_delete<char[]>());
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}
