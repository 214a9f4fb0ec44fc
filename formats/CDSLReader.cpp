// CDSLReader.cpp -- buffered reading of DSL sources line by line.
// A ".dz" source goes through zlib's gzip stream, which also reads a file
// that is not compressed at all; dictzip files are gzip files and read the
// same way here (random access to them is CDSLSource's business). The buffer
// is 64 KiB: indexing reads every byte once, and larger reads are fewer.
#include "formats/CDSLReader.h"

#include <system_error>
#include <zlib.h>


namespace {

constexpr size_t kBufferSize = size_t(1) << 16;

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

int CDSLReader::Fill()
{
    m_nHead = m_nFill = 0;
    if (m_bEnd)
        return 0;
    size_t n = 0;
    if (m_pFile) {
        n = std::fread(m_buf.data(), 1, m_buf.size(), m_pFile);
    } else if (m_pGz) {
        const int r = gzread(static_cast<gzFile>(m_pGz), m_buf.data(), unsigned(m_buf.size()));
        n = r > 0 ? size_t(r) : 0;
    }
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
        const z_off_t n = gzoffset(static_cast<gzFile>(m_pGz));
        return n > 0 ? uint64_t(n) : 0;
    }
    return m_nPos;
}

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
    while ((c = Peek()) == '\r' || c == '\n')
        Get();
    if (line.size() >= 3 && uint8_t(line[0]) == 0xEF && uint8_t(line[1]) == 0xBB &&
        uint8_t(line[2]) == 0xBF)
        line.erase(0, 3);
    return 1;
}

int CDSLReader::ReadLineW(std::u16string& line)
{
    line.clear();
    bool bAny = false;
    for (;;) {
        const int lo = Get();
        if (lo < 0)
            break;
        const int hi = Get();
        if (hi < 0)
            break;
        bAny = true;
        const char16_t u = char16_t(lo | (hi << 8));
        if (u == u'\r' || u == u'\n')
            break;
        if (!(u == 0xFEFF && line.empty()))
            line.push_back(u);
    }
    if (!bAny)
        return 0;
    // Consume the rest of a run of CR and LF units; the buffer may split a
    // unit, so look at two bytes only when both are at hand.
    for (;;) {
        if (m_nFill - m_nHead < 2 && m_nHead < m_nFill) {
            // Move the odd byte to the front and read more behind it.
            const uint8_t b = m_buf[m_nHead];
            size_t n = 0;
            m_buf[0] = b;
            if (m_pFile)
                n = std::fread(m_buf.data() + 1, 1, m_buf.size() - 1, m_pFile);
            else if (m_pGz) {
                const int r = gzread(static_cast<gzFile>(m_pGz), m_buf.data() + 1, unsigned(m_buf.size() - 1));
                n = r > 0 ? size_t(r) : 0;
            }
            m_nHead = 0;
            m_nFill = 1 + n;
        } else if (m_nHead == m_nFill && !Fill()) {
            break;
        }
        if (m_nFill - m_nHead < 2)
            break;
        const char16_t u = char16_t(m_buf[m_nHead] | (m_buf[m_nHead + 1] << 8));
        if (u != u'\r' && u != u'\n')
            break;
        m_nHead += 2;
        m_nPos += 2;
    }
    return 1;
}
