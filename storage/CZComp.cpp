// CZComp.cpp -- compression and uncompression of one book file.
// The input is read through a block reader, so any form it reads can be
// compressed or restored. What is written where:
//   compression:   <output path without extension>.ebz (EBZip), or a copy
//                  of the input for plain files of one page and for files
//                  in a MOVIE folder;
//   uncompression: <output path without extension>.org holding exactly the
//                  content, or a copy of a plain input.
// An S-EBXA book (index file and data files) becomes one file "HONMON".
// The input is deleted only after a successful operation without keep. The
// output gets the input's last-write time. No operation ever writes onto
// its own input.
#include "storage/CZComp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

#include <zlib.h>

#include "storage/CZCompIndexPage.h"
#include "storage/CZCompPath.h"
#include "storage/CZCompWriter.h"
#include "storage/CZio.h"
#include "storage/EbzipLayout.h"
#include "storage/FileFind.h"
#include "text/PathText.h"

namespace {

namespace zp = zcomppath;
constexpr uint32_t kPage = ebzip::kPageSize;
constexpr size_t kOutPathUnits = sizeof(ZCOMP_Info::outPath) / sizeof(char16_t);
// Pages written per call while restoring.
constexpr uint32_t kRestorePages = 256;

// The input file as found on disk (names are matched regardless of case and
// CD-ROM suffixes, as the block reader matches them) and its attributes.
struct SourceFile
{
    std::string path;
    struct stat st = {};
};

bool FindSource(const char16_t* infname, SourceFile& src)
{
    // A lone surrogate names no file: converted it would name another one,
    // which could then be deleted.
    if (!infname || !*infname || !IsValidUtf16(infname))
        return false;
    const std::filesystem::path found = ResolvePathNoCase(ToFsPath(infname));
    if (found.empty())
        return false;
    src.path = found.string();
    return stat(src.path.c_str(), &src.st) == 0 && S_ISREG(src.st.st_mode);
}

bool StoreOutPath(ZCOMP_Info& info, const std::u16string& path)
{
    if (path.size() >= kOutPathUnits)
        return false;
    std::memcpy(info.outPath, path.data(), path.size() * sizeof(char16_t));
    info.outPath[path.size()] = 0;
    return true;
}

bool InMovieFolder(const std::u16string& path)
{
    return zp::EqualNoCase(zp::FileNameOf(zp::FolderOf(path)), u"MOVIE");
}

bool IsIndexedTextFile(const std::u16string& path)
{
    std::u16string base = zp::FileNameOf(path);
    const size_t nDot = base.find(u'.');
    if (nDot != std::u16string::npos)
        base.resize(nDot);
    return zp::EqualNoCase(base, u"HONMON") || zp::EqualNoCase(base, u"HONMON2") ||
           zp::EqualNoCase(base, u"START");
}

// The output file, created empty; closed by Close or, on an early exit, by
// the destructor.
class COutputFile
{
public:
    explicit COutputFile(const std::string& path)
        : m_fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
    {
    }
    virtual ~COutputFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    int Fd() const { return m_fd; }
    // true when the file was open and closed without error.
    bool Close()
    {
        const bool bOk = m_fd >= 0 && close(m_fd) == 0;
        m_fd = -1;
        return bOk;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Output path, CD-ROM test and folders: kZCompDone or the outcome to stop
// with (kZCompOnCdrom stops with result 0, kZCompCannotWrite with -1).
int PrepareOutput(ZCOMP_Info& info, const std::u16string& out, bool bTree)
{
    if (!IsValidUtf16(out) || !StoreOutPath(info, out))
        return kZCompCannotWrite;
    const std::string native = ToFsPath(out).native();
    if (zp::IsOnCdrom(native))
        return kZCompOnCdrom;
    if (bTree && !zp::CreateParentFolders(native))
        return kZCompCannotWrite;
    return kZCompDone;
}

// Copies the input to out unless that would be the input itself.
int CopyInstead(ZCOMP_Info& info, const SourceFile& src, const std::u16string& in,
                const std::u16string& out)
{
    const std::string native = ToFsPath(out).native();
    if (zp::SameFolder(ToFsPath(zp::FolderOf(in)).native(), ToFsPath(zp::FolderOf(out)).native()) ||
        zp::SameFile(src.path, native)) {
        info.error = kZCompSameFile;
        return -1;
    }
    if (!zp::CopyFile(src.path, native, src.st.st_mtim)) {
        info.error = kZCompCannotWrite;
        return -1;
    }
    return 0;
}

void Finish(const SourceFile& src, const std::string& out, int nResult, int keep)
{
    if (nResult == 0 && !keep)
        unlink(src.path.c_str());
    zp::SetWriteTime(out, src.st.st_mtim);
}

}  // namespace

CZComp::CZComp() = default;

CZComp::~CZComp() = default;

ZCOMP_Info* CZComp::GetInfo()
{
    return &m_info;
}

void CZComp::SetThreadCount(int nThreads)
{
    m_nThreads = nThreads < 0 ? 0 : nThreads;
}

int CZComp::zCompress(const char16_t* infname, const char16_t* outfname, int level, int ver,
                      int keep, int copytree, int optimize)
{
    m_info = ZCOMP_Info{};
    m_info.level = uint8_t(level);
    if (level < 0 || level > ebzip::kMaxLevel) {
        m_info.error = kZCompBadLevel;
        return 0;
    }
    m_info.sliceSize = int32_t(ebzip::SliceSize(level));
    try {
        SourceFile src;
        if (!FindSource(infname, src)) {
            m_info.error = kZCompCannotRead;
            return 0;
        }
        const std::u16string in(infname);
        CZio reader;
        if (reader.zOpen(src.path, ver) != 0) {
            m_info.error = kZCompCannotRead;
            return 0;
        }
        m_info.orgSize = reader.zGetSize();
        reader.zSeek(1);
        const int nKind = reader.zGetInfo()->type;
        if (nKind == kZioEbzip || m_info.orgSize <= 0) {
            m_info.error = kZCompNothingToDo;
            return 0;
        }
        const bool bCopy = (nKind == kZioPlain && m_info.orgSize <= int64_t(kPage)) || InMovieFolder(in);
        std::u16string out = zp::BuildOutputPath(in, outfname, copytree != 0, nKind == kZioSebxa);
        if (!bCopy)
            out = zp::ReplaceExtension(out, u".ebz");
        m_info.error = PrepareOutput(m_info, out, copytree != 0);
        if (m_info.error != kZCompDone)
            return m_info.error == kZCompOnCdrom ? 0 : -1;
        if (bCopy) {
            m_info.fileSize = m_info.orgSize;
            reader.zClose();
            return CopyInstead(m_info, src, in, out);
        }

        const std::string native = ToFsPath(out).native();
        if (zp::SameFile(src.path, native)) {
            m_info.error = kZCompSameFile;
            return -1;
        }
        m_info.indexWidth = uint8_t(ebzip::IndexWidth(uint64_t(m_info.orgSize)));
        COutputFile output(native);
        if (output.Fd() < 0) {
            m_info.error = kZCompCannotWrite;
            return -1;
        }
        if (optimize != 0 && IsIndexedTextFile(in))
            m_info.nRanges = zcompindex::CollectKeepRanges(&reader, optimize, m_ranges);
        m_info.pRanges = m_ranges;
        const int nThreads = m_nThreads > 0 ? m_nThreads : int(std::max(1u, std::thread::hardware_concurrency()));
        CZCompWriter writer(level, nThreads, m_ranges, m_info.nRanges);
        m_info.error = writer.Write(&reader, m_info.orgSize, nKind == kZioEbxac,
                                    uint32_t(uint64_t(src.st.st_mtim.tv_sec) & 0xFFFFFFFFu),
                                    output.Fd(), &m_info.crc, &m_info.fileSize);
        const bool bClosed = output.Close();
        if (m_info.error == kZCompDone && !bClosed)
            m_info.error = kZCompCannotWrite;
        reader.zClose();
        const int nResult = m_info.error == kZCompDone ? 0 : -1;
        Finish(src, native, nResult, keep);
        return nResult;
    } catch (const std::bad_alloc&) {
        m_info.error = kZCompBadIndex;
        return -1;
    }
}

int CZComp::zUncompress(const char16_t* infname, const char16_t* outfname, int ver, int keep,
                        int tree)
{
    m_info = ZCOMP_Info{};
    try {
        SourceFile src;
        if (!FindSource(infname, src)) {
            m_info.error = kZCompCannotRead;
            return 0;
        }
        m_info.fileSize = int64_t(src.st.st_size);
        const std::u16string in(infname);
        CZio reader;
        if (reader.zOpen(src.path, ver) != 0) {
            m_info.error = kZCompCannotRead;
            return 0;
        }
        m_info.orgSize = reader.zGetSize();
        reader.zSeek(1);
        const int nKind = reader.zGetInfo()->type;
        const uint32_t nStoredCrc = reader.zGetInfo()->crc;
        const bool bCopy = nKind == kZioPlain || m_info.orgSize <= 0;
        std::u16string out = zp::BuildOutputPath(in, outfname, tree != 0, nKind == kZioSebxa);
        if (!bCopy)
            out = zp::ReplaceExtension(out, u".org");
        m_info.error = PrepareOutput(m_info, out, tree != 0);
        if (m_info.error != kZCompDone)
            return m_info.error == kZCompOnCdrom ? 0 : -1;
        if (bCopy) {
            m_info.orgSize = m_info.fileSize;
            reader.zClose();
            return CopyInstead(m_info, src, in, out);
        }

        const std::string native = ToFsPath(out).native();
        if (zp::SameFile(src.path, native)) {
            m_info.error = kZCompSameFile;
            return -1;
        }
        COutputFile output(native);
        if (output.Fd() < 0) {
            m_info.error = kZCompCannotWrite;
            return -1;
        }
        // The content is written exactly: pages whole, the last one cut at
        // the content's size.
        std::vector<uint8_t> buf(size_t(kRestorePages) * kPage);
        uint32_t nCrc = 1;
        uint64_t nDone = 0;
        const uint64_t nSize = uint64_t(m_info.orgSize);
        bool bReadOk = true;
        bool bWriteOk = true;
        while (nDone < nSize && bReadOk && bWriteOk) {
            size_t nFill = 0;
            for (uint32_t i = 0; i < kRestorePages && nDone + nFill < nSize; ++i) {
                uint8_t* p = buf.data() + nFill;
                if (reader.zRead(p) < 1) {
                    bReadOk = false;
                    break;
                }
                if (nKind == kZioEbxac && nDone + nFill == 0)
                    zcompindex::RemoveCompressedAreas(p);
                nFill += size_t(std::min<uint64_t>(kPage, nSize - nDone - nFill));
            }
            if (nKind == kZioEbzip)
                nCrc = uint32_t(adler32_z(nCrc, buf.data(), nFill));
            bWriteOk = WriteAll(output.Fd(), buf.data(), nFill);
            nDone += nFill;
        }
        const bool bClosed = output.Close();
        reader.zClose();
        if (nKind == kZioEbzip && nCrc != nStoredCrc)
            m_info.error = kZCompBadChecksum;
        else if (!bWriteOk || !bClosed)
            m_info.error = kZCompCannotWrite;
        else if (!bReadOk)
            m_info.error = kZCompCannotRead;
        const int nResult = m_info.error == kZCompDone ? 0 : -1;
        Finish(src, native, nResult, keep);
        return nResult;
    } catch (const std::bad_alloc&) {
        m_info.error = kZCompBadIndex;
        return -1;
    }
}

int CZComp::zCheckCRC(const char16_t* infname)
{
    m_info = ZCOMP_Info{};
    if (!infname || !IsValidUtf16(infname))
        return -1;
    try {
        CZio reader;
        if (reader.zOpen(ToFsPath(infname), 0) != 0 || reader.zGetInfo()->type != kZioEbzip)
            return -1;
        return reader.zVerifyCRC() == 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}
