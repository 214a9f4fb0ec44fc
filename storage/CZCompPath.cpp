// CZCompPath.cpp -- file-system helpers of the EBZip compressor.
// Paths arrive as UTF-16 and go to the file system as UTF-8. The folder
// separator is '/'. "The output lies on a CD-ROM" means the file system
// holding it reports the ISO 9660 or UDF magic number through statfs.
#include "storage/CZCompPath.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/statfs.h>
#include <system_error>

#include "text/PathText.h"
#include "text/AsciiCase.h"

namespace zcomppath {

namespace fs = std::filesystem;

namespace {

constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;
constexpr char16_t kSep = u'/';

}  // namespace

std::u16string FolderOf(const std::u16string& path)
{
    const size_t nSep = path.rfind(kSep);
    if (nSep == std::u16string::npos)
        return std::u16string();
    // A separator at index 0 is the root itself and is kept: "/a" gives "/", while "/a/b" gives
    // "/a". An empty result would read as a bare name.
    return path.substr(0, nSep == 0 ? 1 : nSep);
}

std::u16string FileNameOf(const std::u16string& path)
{
    const size_t nSep = path.rfind(kSep);
    // A path that ends in a separator has an empty last part.
    return nSep == std::u16string::npos ? path : path.substr(nSep + 1);
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b)
{
    return EqualsNoCaseAscii<char16_t>(a, b);
}

std::u16string BuildOutputPath(const std::u16string& in, const char16_t* outFolder, bool bTree,
                               bool bSebxa)
{
    std::u16string out;
    if (!outFolder || !*outFolder) {
        out = in;
    } else {
        out = outFolder;
        if (out.back() != kSep)
            out += kSep;
        // A relative input has no root to repeat below, so it falls to the file-name branch even
        // with bTree set.
        if (bTree && !in.empty() && in[0] == kSep) {
            // Normalised first, so that ".." cannot climb out of the output folder.
            const std::u16string norm = ToU16Path(ToFsPath(in).lexically_normal());
            // Leading separators are dropped because out already ends in one: "/a/../b/c"
            // normalises to "/b/c" and adds "b/c". An input of separators alone adds nothing.
            out += norm.substr(norm.find_first_not_of(kSep) == std::u16string::npos
                                   ? norm.size()
                                   : norm.find_first_not_of(kSep));
        } else {
            out += FileNameOf(in);
        }
    }
    if (bSebxa) {
        const size_t nSep = out.rfind(kSep);
        // The cut keeps the separator: "/out/START" becomes "/out/HONMON", and a bare "START"
        // becomes "HONMON".
        out = (nSep == std::u16string::npos ? std::u16string() : out.substr(0, nSep + 1)) + u"HONMON";
    }
    return out;
}

std::u16string ReplaceExtension(const std::u16string& path, const char16_t* ext)
{
    const size_t nSep = path.rfind(kSep);
    const size_t nDot = path.rfind(u'.');
    std::u16string out = path;
    // A dot before the last separator belongs to a folder name, so "/d.1/START" is not cut. ext is
    // appended unchanged and must bring its own dot.
    if (nDot != std::u16string::npos && (nSep == std::u16string::npos || nDot > nSep))
        out.resize(nDot);
    return out + ext;
}

bool IsOnCdrom(const std::string& path)
{
    std::error_code ec;
    // Made absolute so that the climb through the parents of a relative path can reach the root.
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        return false;
    while (!p.empty()) {
        // The output may not exist yet, so the nearest existing ancestor answers for it.
        if (fs::exists(p, ec)) {
            struct statfs st;
            if (statfs(p.c_str(), &st) != 0)
                return false;
            return long(st.f_type) == kIso9660Magic || long(st.f_type) == kUdfMagic;
        }
        // The root is its own parent; without this test the loop would not end there.
        if (p == p.parent_path())
            break;
        p = p.parent_path();
    }
    return false;
}

bool CreateParentFolders(const std::string& path)
{
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty())
        return true;
    fs::create_directories(parent, ec);
    // The folder test decides, since create_directories also returns false when nothing had to be
    // created.
    return fs::is_directory(parent, ec);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // An empty folder, as FolderOf gives for a bare name, means the current one.
    const fs::path pa = a.empty() ? fs::path(".") : fs::path(a);
    const fs::path pb = b.empty() ? fs::path(".") : fs::path(b);
    if (fs::exists(pa, ec) && fs::exists(pb, ec))
        return fs::equivalent(pa, pb, ec) && !ec;
    // Separate codes keep a success on the second path from clearing an error of the first.
    std::error_code ec1, ec2;
    const fs::path fa = fs::weakly_canonical(fs::absolute(pa, ec1), ec1);
    const fs::path fb = fs::weakly_canonical(fs::absolute(pb, ec2), ec2);
    return !ec1 && !ec2 && fa == fb;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

bool CopyFile(const std::string& from, const std::string& to, const struct timespec& mtime)
{
    std::error_code ec;
    if (!fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing, ec) || ec)
        return false;
    // The time is set after the copy, because writing the data changes it. If this fails, the
    // result is false but the copy remains.
    return SetWriteTime(to, mtime);
}

bool SetWriteTime(const std::string& path, const struct timespec& mtime)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Entry 0 is the access time, which UTIME_OMIT leaves untouched.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = mtime;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace zcomppath
