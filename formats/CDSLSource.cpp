// CDSLSource.cpp -- reading card bodies back from DSL sources.
// A plain source and a dictzip source go through CDictzip (a dictzip file
// inflates only the chunks a card touches); a ".dz" that is plain gzip,
// without a chunk table, is read through zlib's gzip stream, which seeks by
// inflating, so nothing bigger than a card is ever held.
// An 8-bit source in a Windows code page is decoded through iconv.
// Meanings: "[" offset ":" length [":" name] "]", decimal numbers.
#include "formats/DslText.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "formats/CDSLIndexer.h"
#include "formats/CDslCodePage.h"
#include "storage/CDictzip.h"
#include "storage/FileFind.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"
#include "text/PathText.h"

// Turns a card's stored byte range back into its text as UTF-16. OpenForIndex or Open sets up the
// main source; until then ReadMeaning and ReadCard return 0. Both end in ReadFrom, which fetches
// the bytes and decodes them by the source's encoding. Each open source is one of these structs,
// and a non-null gz is what sends a read through zlib instead of dz. DslSourceStamp stands apart:
// it fingerprints a file without decoding it.
struct CDSLSource::FILE_SOURCE
{
    CDictzip dz;              // plain or dictzip
    gzFile gz = nullptr;      // gzip without a chunk table
    int nEncoding = kDslUtf16;
    std::unique_ptr<CDslCodePage> pCodePage;   // kDslCodePage only

    ~FILE_SOURCE()
    {
        if (gz)
            gzclose(gz);
    }
};

namespace {

// Keeps a name read from an index or a meaning inside the source's folder: separators of either
// style and the dot names are refused. A NUL is refused because it would cut the path short in the
// system calls.
bool IsPlainName(std::u16string_view name)
{
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

// Reads a decimal number at s[*pi]; 1 and *pn on success.
int ReadNumber(std::u16string_view s, size_t* pi, uint64_t* pn)
{
    uint64_t n = 0;
    size_t i = *pi;
    const size_t nStart = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        // Tested before the multiplication, so n * 10 + 9 cannot wrap. The bound is rounded down,
        // which also refuses the six largest 64-bit values.
        if (n > (UINT64_MAX - 9) / 10)
            return 0;
        n = n * 10 + uint64_t(s[i] - u'0');
        ++i;
    }
    if (i == nStart)
        return 0;
    *pi = i;
    *pn = n;
    return 1;
}

}  // namespace

std::unique_ptr<CDSLSource::FILE_SOURCE> CDSLSource::OpenFile(const std::filesystem::path& path, int nEncoding,
                                                              const std::string& codePage)
{
    auto src = std::make_unique<CDSLSource::FILE_SOURCE>();
    src->nEncoding = nEncoding;
    if (nEncoding == kDslCodePage) {
        src->pCodePage = std::make_unique<CDslCodePage>(codePage);
        if (!src->pCodePage->IsOpen())
            return nullptr;
    }
    // A ".dz" that is not compressed at all is read as it is, as the
    // indexer's gzip stream reads it.
    if (!src->dz.Open(path, 1))
        return nullptr;
    // Without a chunk table the file is reopened through zlib, and gz being set marks that for
    // ReadFrom.
    if (src->dz.Kind() == kDzGzip) {
        src->dz.Close();
        src->gz = gzopen(path.c_str(), "rb");
        if (!src->gz)
            return nullptr;
    }
    return src;
}

CDSLSource::CDSLSource() = default;

CDSLSource::~CDSLSource() { Close(); }

// Splits the field at its last colon. "foo.dsl:CP1251" gives the name "foo.dsl", kDslCodePage and
// "CP1251"; "foo.dsl" alone is UTF-16, since only 8-bit sources are stored with a suffix. An
// unknown suffix such as ":ascii" falls to code page 932.
int CDSLSource::ParseFileName(std::u16string_view field, std::u16string* pName, std::string* pCodePage)
{
    if (pCodePage)
        pCodePage->clear();
    const size_t colon = field.rfind(u':');
    int nEncoding = kDslUtf16;
    if (colon != std::u16string_view::npos) {
        const std::u16string_view suffix = field.substr(colon + 1);
        std::u16string low(suffix);
        for (char16_t& c : low)
            c = ToLowerAscii(c);
        nEncoding = low == u"utf-16" ? kDslUtf16 : low == u"utf-8" ? kDslUtf8 : kDslCp932;
        // "cp" followed by one to five digits, nothing else.
        const bool bCodePage = low.size() > 2 && low.size() <= 7 && low.compare(0, 2, u"cp") == 0 &&
                               low.find_first_not_of(u"0123456789", 2) == std::u16string::npos;
        if (bCodePage) {
            nEncoding = kDslCodePage;
            if (pCodePage)
                *pCodePage = "CP" + Utf16ToUtf8(low.substr(2));
        }
        field = field.substr(0, colon);
    }
    if (pName)
        *pName = std::u16string(field);
    return nEncoding;
}

int CDSLSource::OpenForIndex(const std::filesystem::path& indexPath, std::u16string_view field)
{
    Close();
    std::u16string name;
    std::string codePage;
    const int nEncoding = ParseFileName(field, &name, &codePage);
    if (!IsPlainName(name))
        return 0;
    std::filesystem::path folder = indexPath.parent_path();
    if (folder.empty())
        folder = ".";
    // The stored name has lost any final ".dz", so the name as it stands is tried first and the
    // compressed file second, also when the first exists but does not open.
    std::filesystem::path file = FindFileNoCase(folder, Utf16ToUtf8(name));
    if (!file.empty() && Open(file, nEncoding, codePage))
        return 1;
    file = FindFileNoCase(folder, Utf16ToUtf8(name + u".dz"));
    return !file.empty() && Open(file, nEncoding, codePage) ? 1 : 0;
}

int CDSLSource::Open(const std::filesystem::path& path, int nEncoding, const std::string& codePage)
{
    Close();
    if (nEncoding < kDslUtf16 || nEncoding > kDslCodePage)
        return 0;
    m_pMain = OpenFile(path, nEncoding, codePage);
    if (!m_pMain)
        return 0;
    m_nEncoding = nEncoding;
    m_mainPath = path;
    m_folder = path.parent_path();
    if (m_folder.empty())
        m_folder = ".";
    return 1;
}

void CDSLSource::Close()
{
    m_pMain.reset();
    m_included.clear();
    m_mainPath.clear();
    m_nEncoding = kDslUtf16;
}

// "[1200:345]" gives offset 1200, length 345 and an empty name, meaning the main source;
// "[1200:345:abbr.dsl]" names an included file. The outputs are written only on success.
int CDSLSource::ParseMeaning(std::u16string_view meaning, uint64_t* pOffset, uint64_t* pLength,
                             std::u16string* pName)
{
    size_t i = 0;
    uint64_t nOffset = 0, nLength = 0;
    if (meaning.empty() || meaning[0] != u'[')
        return 0;
    ++i;
    if (!ReadNumber(meaning, &i, &nOffset) || i >= meaning.size() || meaning[i] != u':')
        return 0;
    ++i;
    if (!ReadNumber(meaning, &i, &nLength) || i >= meaning.size())
        return 0;
    std::u16string name;
    if (meaning[i] == u':') {
        const size_t e = meaning.find(u']', i + 1);
        if (e == std::u16string_view::npos)
            return 0;
        name = meaning.substr(i + 1, e - i - 1);
        if (!IsPlainName(name))
            return 0;
    } else if (meaning[i] != u']') {
        return 0;
    }
    *pOffset = nOffset;
    *pLength = nLength;
    if (pName)
        *pName = std::move(name);
    return 1;
}

// Returns a pointer owned by m_included, valid until Close. A failure is stored as a null entry,
// so a missing file is searched for only once while the source is open.
CDSLSource::FILE_SOURCE* CDSLSource::Included(const std::u16string& name)
{
    auto it = m_included.find(name);
    if (it != m_included.end())
        return it->second.get();
    std::unique_ptr<FILE_SOURCE> src;
    const std::filesystem::path file = FindFileNoCase(m_folder, Utf16ToUtf8(name));
    // An included file has its own encoding, which its header has to tell before it can be opened.
    CDSLIndexer probe;
    if (!file.empty() && probe.ReadHeader(file) == 0)
        src = OpenFile(file, probe.Info().nEncoding, probe.Info().codePage);
    FILE_SOURCE* p = src.get();
    m_included.emplace(name, std::move(src));
    return p;
}

int CDSLSource::ReadMeaning(std::u16string_view meaning, std::u16string& out)
{
    out.clear();
    uint64_t nOffset = 0, nLength = 0;
    std::u16string name;
    if (!m_pMain || !ParseMeaning(meaning, &nOffset, &nLength, &name))
        return 0;
    FILE_SOURCE* src = name.empty() ? m_pMain.get() : Included(name);
    return src ? ReadFrom(*src, nOffset, nLength, out) : 0;
}

int CDSLSource::ReadCard(uint64_t nOffset, uint64_t nLength, std::u16string& out)
{
    out.clear();
    return m_pMain ? ReadFrom(*m_pMain, nOffset, nLength, out) : 0;
}

int CDSLSource::ReadFrom(FILE_SOURCE& src, uint64_t nOffset, uint64_t nLength, std::u16string& out)
{
    out.clear();
    // Checked before the buffer is allocated, so a garbled length in a meaning cannot ask for an
    // arbitrary amount of memory.
    if (nLength == 0 || nLength >= kDslMaxCardBytes)
        return 0;
    std::string bytes(size_t(nLength), '\0');
    if (src.gz) {
        // The limit keeps the offset within z_off_t even where that has 32 bits. Seeking backwards
        // makes zlib inflate again from the start of the file.
        if (nOffset > uint64_t(INT32_MAX) || gzseek(src.gz, z_off_t(nOffset), SEEK_SET) != z_off_t(nOffset))
            return 0;
        // The inflated size is not known beforehand, so a short read is what reveals a range
        // running past the end.
        if (gzread(src.gz, bytes.data(), unsigned(nLength)) != int(nLength))
            return 0;
    } else {
        const uint64_t nSize = src.dz.Size();
        // Written as a subtraction because nOffset + nLength could wrap. With a size of 1000 and
        // offset 900, length 100 passes and 101 fails.
        if (nOffset > nSize || nSize - nOffset < nLength)
            return 0;
        if (!src.dz.Read(nOffset, size_t(nLength), reinterpret_cast<uint8_t*>(bytes.data())))
            return 0;
    }
    switch (src.nEncoding) {
    case kDslUtf16:
        out.resize(bytes.size() / 2);
        // Low byte first, whatever the machine's byte order. The uint8_t casts stop bytes from
        // 0x80 up being sign-extended where char is signed. An odd last byte is dropped.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
        if (!out.empty() && out[0] == 0xFEFF)
            out.erase(0, 1);
        break;
    case kDslUtf8:
        out = Utf8ToUtf16(bytes);
        break;
    case kDslCodePage:
        out = src.pCodePage->Decode(bytes);
        break;
    default:
        out = Cp932ToU16String(bytes);
        break;
    }
    return 1;
}

namespace {

constexpr size_t kStampBlock = 4096;

int64_t Fnv1a(const uint8_t* p, size_t n)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return int64_t(h);
}

}  // namespace

// The stamp holds the size, the modification time in nanoseconds and hashes of the first and last
// 4096 bytes, so a big source need not be read whole. It is left untouched on failure.
int DslSourceStamp(const std::filesystem::path& path, std::array<int64_t, 4>& stamp)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st = {};
    uint8_t head[kStampBlock], tail[kStampBlock];
    bool bOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const size_t nSize = bOk ? size_t(st.st_size) : 0;
    const size_t nHead = std::min(nSize, kStampBlock);
    // For 10000 bytes the tail starts at 5904. Up to 4096 bytes, head and tail are both the whole
    // file.
    const size_t nTailAt = nSize - nHead;
    // An empty file passes: both reads ask for 0 bytes and get 0.
    bOk = bOk && ::pread(fd, head, nHead, 0) == ssize_t(nHead) &&
          ::pread(fd, tail, nHead, off_t(nTailAt)) == ssize_t(nHead);
    ::close(fd);
    if (!bOk)
        return 0;
    stamp = {int64_t(nSize), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, Fnv1a(head, nHead),
             Fnv1a(tail, nHead)};
    return 1;
}
