// CDSLReader.cpp -- buffered reading of DSL sources line by line.
// A ".dz" source goes through zlib's gzip stream, which also reads a file
// that is not compressed at all; dictzip files are gzip files and read the
// same way here (random access to them is CDSLSource's business). The buffer
// is 64 KiB: indexing reads every byte once, and larger reads are fewer.
#include "formats/CDSLReader.h"

#include <cstring>
#include <system_error>
#include <zlib.h>


namespace {

// Size of m_buf and also of zlib's own read buffer. Ensure can never provide more than this many
// bytes; its callers here ask for one or two.
constexpr size_t kBufferSize = size_t(1) << 16;

// Setting bit 0x20 folds an ASCII capital to lower case: 'D' is 0x44 and becomes 0x64, 'd'. The
// length test comes first so that the three indexes stay inside the name.
bool EndsWithDz(const std::filesystem::path& path)
{
    const std::string s = path.filename().string();
    return s.size() >= 3 && s[s.size() - 3] == '.' && (s[s.size() - 2] | 0x20) == 'd' &&
           (s[s.size() - 1] | 0x20) == 'z';
}

}  // namespace

CDSLReader::~CDSLReader() { Close(); }

int CDSLReader::Open(const std::filesystem::path& path)
{
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    const uintmax_t nSize = std::filesystem::file_size(path, ec);
    m_nFileSize = ec ? 0 : uint64_t(nSize);
    if (EndsWithDz(path)) {
        gzFile gz = gzopen(path.c_str(), "rb");
        if (!gz)
            return 0;
        // zlib accepts a new buffer size only before the first read, so this has to follow gzopen
        // directly.
        gzbuffer(gz, unsigned(kBufferSize));
        m_pGz = gz;
    } else {
        m_pFile = std::fopen(path.c_str(), "rb");
        if (!m_pFile)
            return 0;
    }
    m_buf.resize(kBufferSize);
    return 1;
}

// Nulls both handles, so a repeated call, such as the destructor's after an explicit Close, closes
// nothing twice.
void CDSLReader::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    if (m_pGz)
        gzclose(static_cast<gzFile>(m_pGz));
    m_pFile = nullptr;
    m_pGz = nullptr;
    m_nHead = m_nFill = 0;
    m_nPos = 0;
    m_nFileSize = 0;
    m_bEnd = false;
}

// Overwrites the buffer from its start, so it may run only when every buffered byte is used up, as
// Get and Peek check. Ensure is the refill that keeps unread bytes.
int CDSLReader::Fill()
{
    m_nHead = m_nFill = 0;
    const size_t n = ReadMore(m_buf.data(), m_buf.size());
    if (n == 0) {
        m_bEnd = true;
        return 0;
    }
    m_nFill = n;
    return 1;
}

size_t CDSLReader::ReadBytes(uint8_t* p, size_t n)
{
    size_t i = 0;
    int c;
    while (i < n && (c = Get()) >= 0)
        p[i++] = uint8_t(c);
    return i;
}

int CDSLReader::IsEOF() { return Peek() < 0 ? 1 : 0; }

uint64_t CDSLReader::FilePos() const
{
    if (m_pGz) {
        // gzoffset counts compressed bytes, the same measure as m_nFileSize; m_nPos counts
        // inflated bytes and could exceed the file's size.
        const z_off_t n = gzoffset(static_cast<gzFile>(m_pGz));
        return n > 0 ? uint64_t(n) : 0;
    }
    return m_nPos;
}

// With "ab\r\ncd", Get takes 'a', the inner scan copies 'b', Get takes the CR and SkipLineEnds the
// LF, leaving m_nPos at 4, the offset of 'c'. A line longer than the buffer goes round the outer
// loop again, where Get refills.
int CDSLReader::ReadLine(std::string& line)
{
    line.clear();
    int c = Get();
    if (c < 0)
        return 0;
    while (c >= 0 && c != '\r' && c != '\n') {
        line.push_back(char(c));
        // Copy the rest of the line straight out of the buffer.
        size_t i = m_nHead;
        while (i < m_nFill && m_buf[i] != '\r' && m_buf[i] != '\n')
            ++i;
        line.append(reinterpret_cast<const char*>(m_buf.data() + m_nHead), i - m_nHead);
        m_nPos += i - m_nHead;
        m_nHead = i;
        c = Get();
    }
    SkipLineEnds(false);
    // The three bytes leave only the text; m_nPos has already counted them, so offsets stay true
    // to the stream.
    if (line.size() >= 3 && uint8_t(line[0]) == 0xEF && uint8_t(line[1]) == 0xBB &&
        uint8_t(line[2]) == 0xBF)
        line.erase(0, 3);
    return 1;
}

size_t CDSLReader::ReadMore(uint8_t* p, size_t n)
{
    if (m_bEnd)
        return 0;
    if (m_pFile)
        return std::fread(p, 1, n, m_pFile);
    if (m_pGz) {
        const int r = gzread(static_cast<gzFile>(m_pGz), p, unsigned(n));
        // A gzread error (-1) is reported like the end of the stream.
        return r > 0 ? size_t(r) : 0;
    }
    return 0;
}

size_t CDSLReader::Ensure(size_t n)
{
    if (m_nFill - m_nHead >= n)
        return m_nFill - m_nHead;
    // Moves the unread tail to the front before reading on, so a UTF-16 unit split between two
    // reads becomes contiguous. Pointers into m_buf taken before this call no longer point at the
    // same bytes.
    const size_t nKept = m_nFill - m_nHead;
    std::memmove(m_buf.data(), m_buf.data() + m_nHead, nKept);
    m_nHead = 0;
    m_nFill = nKept;
    while (m_nFill < n) {
        const size_t nGot = ReadMore(m_buf.data() + m_nFill, m_buf.size() - m_nFill);
        if (nGot == 0) {
            m_bEnd = true;
            break;
        }
        m_nFill += nGot;
    }
    return m_nFill - m_nHead;
}

void CDSLReader::SkipLineEnds(bool bWide)
{
    const size_t nUnit = bWide ? 2 : 1;
    while (Ensure(nUnit) >= nUnit) {
        const uint8_t* p = m_buf.data() + m_nHead;
        // In wide mode the high byte must be 0 too: the bytes 0A 01 are the letter U+010A, not a
        // line feed.
        const bool bEnd = (p[0] == '\r' || p[0] == '\n') && (!bWide || p[1] == 0);
        if (!bEnd)
            break;
        m_nHead += nUnit;
        m_nPos += nUnit;
    }
}

int CDSLReader::PeekFirst(bool bWide)
{
    const size_t nUnit = bWide ? 2 : 1;
    if (Ensure(nUnit) < nUnit)
        return -1;
    const uint8_t* p = m_buf.data() + m_nHead;
    return bWide ? int(p[0] | (p[1] << 8)) : int(p[0]);
}

int CDSLReader::SkipLine(bool bWide)
{
    const size_t nUnit = bWide ? 2 : 1;
    if (Ensure(nUnit) < nUnit) {
        m_nPos += m_nFill - m_nHead;   // an odd last byte
        m_nHead = m_nFill;
        return 0;
    }
    for (;;) {
        if (Ensure(nUnit) < nUnit)
            break;
        const uint8_t* p = m_buf.data() + m_nHead;
        // Rounds down to whole units: of 5 wide bytes 4 are scanned, and the fifth waits for
        // Ensure to join it to its other half.
        const size_t nAvail = (m_nFill - m_nHead) / nUnit * nUnit;
        size_t i = 0;
        if (bWide) {
            while (i < nAvail && !((p[i] == '\r' || p[i] == '\n') && p[i + 1] == 0))
                i += 2;
        } else {
            // Two vectorised scans beat one byte loop on long lines.
            const void* pLf = std::memchr(p, '\n', nAvail);
            const size_t nLf = pLf ? size_t(static_cast<const uint8_t*>(pLf) - p) : nAvail;
            // Searching for CR only up to the LF finds whichever comes first: in "ab\r\n" nLf is 3
            // and i becomes 2.
            const void* pCr = std::memchr(p, '\r', nLf);
            i = pCr ? size_t(static_cast<const uint8_t*>(pCr) - p) : nLf;
        }
        m_nHead += i;
        m_nPos += i;
        // Stopping short of nAvail means a line end was found; otherwise the line goes on in the
        // next buffer load.
        if (i < nAvail)
            break;
    }
    SkipLineEnds(bWide);
    return 1;
}

int CDSLReader::ReadLineW(std::u16string& line)
{
    line.clear();
    bool bAny = false;
    for (;;) {
        if (Ensure(2) < 2)
            break;
        const uint8_t* p = m_buf.data() + m_nHead;
        m_nHead += 2;
        m_nPos += 2;
        bAny = true;
        const char16_t u = char16_t(p[0] | (p[1] << 8));
        if (u == u'\r' || u == u'\n')
            break;
        if (!(u == 0xFEFF && line.empty()))
            line.push_back(u);
    }
    // Tells the end of the stream from an empty first line, which has consumed a unit and returns
    // 1.
    if (!bAny)
        return 0;
    SkipLineEnds(true);
    return 1;
}
