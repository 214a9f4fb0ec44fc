// CDictdReader.cpp -- a dictd database: index, data, special entries and
// texts (its searches: CDictdSearch.cpp). The index is mapped and parsed
// whole at Open (CDictdIndex); its size bounds the entries' bodies by the
// data's size, so no body is read from outside the data.
#include "formats/CDictdReader.h"

#include <algorithm>
#include <cstdio>
#include <system_error>


namespace {

// Narrows the half-open range [b, e) from both ends. Text that is all blanks leaves b == e and
// gives an empty string, because the second loop stops at b.
std::string Trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

CDictdReader::~CDictdReader() = default;

std::filesystem::path CDictdReader::DataPathOf(const std::filesystem::path& indexPath)
{
    std::filesystem::path base = indexPath;
    base.replace_extension();
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // checked counts as absent.
    std::error_code ec;
    std::filesystem::path dz = base, plain = base;
    // += appends where replace_extension would replace, so a dot inside the name survives:
    // "a.b.index" becomes "a.b", then "a.b.dict.dz".
    dz += ".dict.dz";
    plain += ".dict";
    if (!std::filesystem::exists(dz, ec) && std::filesystem::exists(plain, ec))
        return plain;
    return dz;
}

int CDictdReader::Open(const std::filesystem::path& indexPath, const std::filesystem::path& data)
{
    // Drops the former database first, so a failed Open leaves the reader closed and the messages
    // below start from an empty list.
    Close();
    if (!m_indexFile.Open(indexPath))
        return 0;
    m_indexPath = indexPath;
    m_dataPath = data.empty() ? DataPathOf(indexPath) : data;
    m_bHaveData = m_data.Open(m_dataPath, 1) != 0;
    uint64_t nDataSize = 0;
    if (m_bHaveData)
        nDataSize = m_data.Size();
    else
        m_messages.push_back(m_dataPath.string() + ": the data file cannot be read; entries have no text");
    const std::string_view text(reinterpret_cast<const char*>(m_indexFile.Data()), m_indexFile.Size());
    // Without data there is no size to check bodies against. UINT64_MAX lifts the bound; a size of
    // 0 would refuse each entry with a non-empty body, and its headword could no longer be
    // searched.
    m_index.Parse(text, m_bHaveData ? nDataSize : UINT64_MAX, indexPath.string());
    m_messages.insert(m_messages.end(), m_index.Messages().begin(), m_index.Messages().end());
    // The index keeps at most kMaxMessages texts but counts every refused line: with 25 bad lines,
    // 20 are listed and this adds the total.
    if (m_index.BadLines() > m_index.Messages().size())
        m_messages.push_back(indexPath.string() + ": " + std::to_string(m_index.BadLines()) +
                             " lines left out in all");
    for (const std::string& m : m_messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    m_bOpen = true;
    return 1;
}

void CDictdReader::Close()
{
    m_bOpen = false;
    m_hits.clear();
    m_messages.clear();
    // Parsing empty text makes the index let go of its view into the mapped file. This must come
    // before m_indexFile.Close(), or the entries would point into memory that is no longer mapped.
    m_index.Parse(std::string_view(), 0, std::string());
    m_data.Close();
    m_bHaveData = false;
    m_indexFile.Close();
}

std::string CDictdReader::ToUtf8(std::string_view text) const
{
    return m_index.Rules().bUtf8 ? std::string(text) : Latin1ToUtf8(text);
}

std::string CDictdReader::FromUtf8(std::string_view text) const
{
    if (m_index.Rules().bUtf8)
        return std::string(text);
    // Latin-1 databases: characters past U+00FF cannot occur in them.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (b < 0x80) {
            out += char(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size()) {
            // The lead byte's low two bits become the top bits of the Latin-1 byte. For C3 A9 (é):
            // 03 << 6 is C0, A9 & 3F is 29, together E9.
            out += char(((b & 0x03) << 6) | (uint8_t(text[i + 1]) & 0x3F));
            ++i;
        } else {
            // Runs once per byte, so a three-byte character such as E2 82 AC leaves three of
            // these.
            out += '\x01';   // matches nothing in the text
        }
    }
    return out;
}

std::string CDictdReader::Headword(uint32_t n) const
{
    return n < m_index.Count() ? ToUtf8(m_index.Word(n)) : std::string();
}

std::string CDictdReader::Body(uint32_t n, bool* pbRead) const
{
    // Cleared first, so each early return below reports failure. An entry of length 0 skips the
    // read and still counts as read, which lets a caller tell an empty body from a lost one.
    if (pbRead)
        *pbRead = false;
    if (n >= m_index.Count() || !m_bHaveData)
        return std::string();
    const DICTD_ENTRY& e = m_index.At(n);
    std::string bytes(e.nSize, '\0');
    if (e.nSize > 0 && !m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(bytes.data()))) {
        // Later failures do not replace the first message.
        if (m_sDamage.empty())
            m_sDamage = m_data.Message();
        return std::string();
    }
    if (pbRead)
        *pbRead = true;
    return ToUtf8(bytes);
}

std::string CDictdReader::SpecialBody(std::string body, std::string_view word, bool bFirstLineOnly)
{
    // The body starts with the entry's own name on a line of its own when
    // dictfmt wrote it; that line is not part of the text.
    const size_t nl = body.find('\n');
    const std::string first = Trimmed(std::string_view(body).substr(0, nl));
    // The prefix tests catch a name line spelled differently from the index. With word
    // "00databaseshort" and body "00-database-short\n  Name\n", the first 18 bytes go and "
    // Name\n" stays. A body that is only the name line becomes empty.
    if (first == word || first.rfind("00-database-", 0) == 0 || first.rfind("00database", 0) == 0)
        body.erase(0, nl == std::string::npos ? body.size() : nl + 1);
    if (!bFirstLineOnly)
        return body;
    std::string line;
    // p may equal body.size() after a final line end; substr then gives an empty piece, find gives
    // npos and the loop ends. A body of blank lines thus returns an empty string.
    for (size_t p = 0; p <= body.size() && line.empty();) {
        size_t e = body.find('\n', p);
        line = Trimmed(std::string_view(body).substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return line;
}

std::string CDictdReader::SpecialText(std::string_view name, bool bFirstLineOnly) const
{
    const int64_t n = m_index.FindSpecial(name);
    if (n < 0)
        return std::string();
    return SpecialBody(Body(uint32_t(n)), m_index.Word(size_t(n)), bFirstLineOnly);
}

std::string CDictdReader::ReadShortName(const std::filesystem::path& indexPath)
{
    CMappedFile file;
    if (!file.Open(indexPath))
        return std::string();
    const std::string_view text(reinterpret_cast<const char*>(file.Data()), file.Size());
    // The fallback result: it stands when there is no such entry, the data does not open, the line
    // is refused, the read fails or the text is blank.
    std::string name = indexPath.stem().string();
    for (std::string_view word : {std::string_view("00-database-short"), std::string_view("00databaseshort")}) {
        // The tab makes the whole headword match, not just its beginning. The entry must also
        // start a line: either the very first, or one after a line end.
        const std::string line = std::string(word) + "\t";
        size_t p = text.rfind(line, 0) == 0 ? 0 : text.find("\n" + line);
        if (p == std::string_view::npos)
            continue;
        // find() stops on the line end before the entry, so one byte is skipped. Position 0 alone
        // does not decide it: an index that begins with an empty line also matches at 0, hence the
        // second test.
        p += p == 0 && text.rfind(line, 0) == 0 ? 0 : 1;
        // Only the lines of this one entry: parsed as an index of its own.
        const size_t e = text.find('\n', p);
        const std::string_view one = text.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
        CDictdIndex index;
        CDictzip data;
        const std::filesystem::path dataPath = DataPathOf(indexPath);
        // Parse applies its usual checks to this line, with the body bounded by the data's size.
        // Any count but 1 means it was refused.
        if (!data.Open(dataPath, 1) || index.Parse(one, data.Size(), std::string()) != 1)
            break;
        const DICTD_ENTRY& entry = index.At(0);
        std::string body(entry.nSize, '\0');
        if (entry.nSize > 0 && !data.Read(entry.nOffset, entry.nSize, reinterpret_cast<uint8_t*>(body.data())))
            break;
        // The one-line index holds no character set entry, so its rules cannot tell UTF-8 from
        // Latin-1; the full text is searched instead.
        const bool bUtf8 = text.find("\n00-database-utf8\t") != std::string_view::npos ||
                           text.find("\n00databaseutf8\t") != std::string_view::npos;
        const std::string text1 = SpecialBody(bUtf8 ? body : Latin1ToUtf8(body), word, true);
        if (!text1.empty())
            name = text1;
        // The first spelling found decides, even when it gave no text.
        break;
    }
    return name;
}

std::string CDictdReader::ShortName() const
{
    std::string name = SpecialText("short", true);
    // Also taken when the entry exists but its body is blank or cannot be read.
    return name.empty() ? m_indexPath.stem().string() : name;
}

std::string CDictdReader::Information() const
{
    return SpecialText("info", false);
}

std::string CDictdReader::Url() const
{
    return SpecialText("url", true);
}

std::string CDictdReader::DumpInfo() const
{
    const DICTD_KEY_RULES& r = m_index.Rules();
    std::string text = "name: " + ShortName() + "\n";
    text += "index: " + m_indexPath.string() + "\n";
    text += "data: " + m_dataPath.string() + (m_bHaveData ? "" : " (missing)") + "\n";
    // Special entries are ordinary index lines and are included in this count.
    text += "headwords: " + std::to_string(m_index.Count()) + "\n";
    text += std::string("characters: ") + (r.bUtf8 ? "UTF-8" : "Latin-1") +
            (r.bAllChars ? ", all compared" : ", letters, digits and spaces compared") +
            (r.bCaseSensitive ? ", case kept" : ", case ignored") + "\n";
    const std::string url = Url();
    if (!url.empty())
        text += "url: " + url + "\n";
    for (const std::string& m : m_messages)
        text += m + "\n";
    return text;
}
