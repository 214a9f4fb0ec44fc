// CDictdReader.cpp -- a dictd database: index, data and searches. The
// index is mapped and parsed whole at Open (CDictdIndex); its size bounds
// the entries' bodies by the data's size, so no body is read from outside
// the data. A suffix or word search walks every headword; the full-text
// search walks the bodies in the order they lie in the data, so the
// dictzip chunks are inflated once each.
#include "formats/CDictdReader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <system_error>

#include "formats/DictdHtml.h"
#include "formats/DictdMatch.h"

namespace {

constexpr int kProgressEvery = 512;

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
    std::error_code ec;
    std::filesystem::path dz = base, plain = base;
    dz += ".dict.dz";
    plain += ".dict";
    if (!std::filesystem::exists(dz, ec) && std::filesystem::exists(plain, ec))
        return plain;
    return dz;
}

int CDictdReader::Open(const std::filesystem::path& indexPath, const std::filesystem::path& data)
{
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
    m_index.Parse(text, m_bHaveData ? nDataSize : UINT64_MAX, indexPath.string());
    m_messages.insert(m_messages.end(), m_index.Messages().begin(), m_index.Messages().end());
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
            out += char(((b & 0x03) << 6) | (uint8_t(text[i + 1]) & 0x3F));
            ++i;
        } else {
            out += '\x01';   // matches nothing in the text
        }
    }
    return out;
}

std::string CDictdReader::Headword(uint32_t n) const
{
    return n < m_index.Count() ? ToUtf8(m_index.Word(n)) : std::string();
}

std::string CDictdReader::Body(uint32_t n) const
{
    if (n >= m_index.Count() || !m_bHaveData)
        return std::string();
    const DICTD_ENTRY& e = m_index.At(n);
    std::string bytes(e.nSize, '\0');
    if (e.nSize > 0 && !m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(bytes.data())))
        return std::string();
    return ToUtf8(bytes);
}

std::string CDictdReader::EntryHtml(uint32_t n) const
{
    return DictdBodyToHtml(Body(n));
}

std::string CDictdReader::SpecialBody(std::string body, std::string_view word, bool bFirstLineOnly)
{
    // The body starts with the entry's own name on a line of its own when
    // dictfmt wrote it; that line is not part of the text.
    const size_t nl = body.find('\n');
    const std::string first = Trimmed(std::string_view(body).substr(0, nl));
    if (first == word || first.rfind("00-database-", 0) == 0 || first.rfind("00database", 0) == 0)
        body.erase(0, nl == std::string::npos ? body.size() : nl + 1);
    if (!bFirstLineOnly)
        return body;
    std::string line;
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
    std::string name = indexPath.stem().string();
    for (std::string_view word : {std::string_view("00-database-short"), std::string_view("00databaseshort")}) {
        const std::string line = std::string(word) + "\t";
        size_t p = text.rfind(line, 0) == 0 ? 0 : text.find("\n" + line);
        if (p == std::string_view::npos)
            continue;
        p += p == 0 && text.rfind(line, 0) == 0 ? 0 : 1;
        // Only the lines of this one entry: parsed as an index of its own.
        const size_t e = text.find('\n', p);
        const std::string_view one = text.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
        CDictdIndex index;
        CDictzip data;
        const std::filesystem::path dataPath = DataPathOf(indexPath);
        if (!data.Open(dataPath, 1) || index.Parse(one, data.Size(), std::string()) != 1)
            break;
        const DICTD_ENTRY& entry = index.At(0);
        std::string body(entry.nSize, '\0');
        if (entry.nSize > 0 && !data.Read(entry.nOffset, entry.nSize, reinterpret_cast<uint8_t*>(body.data())))
            break;
        const bool bUtf8 = text.find("\n00-database-utf8\t") != std::string_view::npos ||
                           text.find("\n00databaseutf8\t") != std::string_view::npos;
        const std::string text1 = SpecialBody(bUtf8 ? body : Latin1ToUtf8(body), word, true);
        if (!text1.empty())
            name = text1;
        break;
    }
    return name;
}

std::string CDictdReader::ShortName() const
{
    std::string name = SpecialText("short", true);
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

int CDictdReader::AddHit(uint32_t n, int nMax, int* pbLimit)
{
    if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
        if (pbLimit)
            *pbLimit = 1;
        return 0;
    }
    m_hits.push_back(n);
    return 1;
}

int CDictdReader::Search(std::string_view query, int nMethod, int nMax, int* pbLimit)
{
    m_hits.clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!m_bOpen || query.empty())
        return 0;
    if (nMethod == kSearchMatchNprefix)
        return SearchNprefix(query, nMax, pbLimit);
    if (nMethod == kSearchMatchLev)
        return SearchLev(FromUtf8(query), nMax, pbLimit);
    const std::string q = FromUtf8(query);
    const DICTD_KEY_RULES& rules = m_index.Rules();
    const size_t nCount = m_index.Count();
    if (nMethod == kSearchExact || nMethod == kSearchForward) {
        for (size_t i = m_index.LowerBound(q); i < nCount; ++i) {
            const std::string_view w = m_index.Word(i);
            const bool bMatch = nMethod == kSearchExact ? CompareDictdKeys(w, q, rules) == 0
                                                         : DictdKeyHasPrefix(w, q, rules) != 0;
            if (!bMatch || !AddHit(uint32_t(i), nMax, pbLimit))
                break;
        }
        return int(m_hits.size());
    }
    std::unique_ptr<CDictdRegex> pRegex;
    if (nMethod == kSearchMatchRe || nMethod == kSearchMatchRegexp) {
        pRegex = std::make_unique<CDictdRegex>(std::string(query), nMethod == kSearchMatchRe, rules.bCaseSensitive);
        if (!pRegex->IsValid())
            return 0;
    } else if (nMethod != kSearchBackward && nMethod != kSearchKeyword && nMethod != kSearchMatchSubstring &&
               nMethod != kSearchMatchSoundex && nMethod != kSearchMatchFirst &&
               nMethod != kSearchMatchLast) {
        return 0;
    }
    const std::string key = DictdKey(q, rules);
    // Words are told apart in the headword as stored, letters folded.
    DICTD_KEY_RULES whole = rules;
    whole.bAllChars = true;
    const bool bWords = nMethod == kSearchKeyword || nMethod == kSearchMatchFirst || nMethod == kSearchMatchLast;
    const std::string wordKey = bWords ? DictdKey(q, whole) : std::string();
    const std::string code = nMethod == kSearchMatchSoundex ? DictdSoundex(key) : std::string();
    if (key.empty() || (nMethod == kSearchMatchSoundex && code.empty()))
        return 0;
    for (size_t i = 0; i < nCount; ++i) {
        const std::string_view raw = m_index.Word(i);
        bool bMatch = false;
        if (pRegex) {
            bMatch = pRegex->Matches(ToUtf8(raw));
        } else {
            const std::string w = DictdKey(raw, bWords ? whole : rules);
            switch (nMethod) {
            case kSearchBackward:
                bMatch = w.size() >= key.size() && w.compare(w.size() - key.size(), key.size(), key) == 0;
                break;
            case kSearchKeyword: bMatch = DictdHasWord(w, wordKey) != 0; break;
            case kSearchMatchSubstring: bMatch = w.find(key) != std::string::npos; break;
            case kSearchMatchSoundex: bMatch = DictdSoundex(w) == code; break;
            case kSearchMatchFirst: bMatch = DictdFirstWord(w) == wordKey; break;
            case kSearchMatchLast: bMatch = DictdLastWord(w) == wordKey; break;
            default: break;
            }
        }
        if (bMatch && !AddHit(uint32_t(i), nMax, pbLimit))
            break;
    }
    return int(m_hits.size());
}

int CDictdReader::SearchLev(const std::string& q, int nMax, int* pbLimit)
{
    const bool bUtf8 = m_index.Rules().bUtf8;
    std::string letters = "abcdefghijklmnopqrstuvwxyz";
    const int64_t nAlphabet = m_index.FindSpecial("alphabet");
    if (nAlphabet >= 0) {
        // The body as stored (not as UTF-8): the characters one per place.
        const DICTD_ENTRY& e = m_index.At(size_t(nAlphabet));
        std::string body(e.nSize, '\0');
        if (m_bHaveData && e.nSize > 0 && m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(body.data()))) {
            const size_t nl = body.find('\n');
            if (nl != std::string::npos && body.compare(0, nl, m_index.Word(size_t(nAlphabet))) == 0)
                body.erase(0, nl + 1);
            while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
                body.pop_back();
            if (!body.empty())
                letters = body;
        }
    }
    const std::vector<std::string> alphabet = DictdChars(letters, bUtf8);
    // One entry for each word found: the first of those that compare equal.
    std::vector<bool> seen(m_index.Count(), false);
    for (const std::string& v : DictdLevVariants(DictdChars(q, bUtf8), alphabet, bUtf8)) {
        size_t first = 0, end = 0;
        m_index.EqualRange(v, &first, &end);
        if (first == end || seen[first])
            continue;
        seen[first] = true;
        if (!AddHit(uint32_t(first), nMax, pbLimit))
            break;
    }
    return int(m_hits.size());
}

int CDictdReader::SearchNprefix(std::string_view query, int nMax, int* pbLimit)
{
    // "SKIP#COUNT#PREFIX"; a query without the two numbers is a prefix.
    size_t nSkip = 0, nTake = SIZE_MAX;
    std::string_view prefix = query;
    const size_t h1 = query.find('#');
    const size_t h2 = h1 == std::string_view::npos ? h1 : query.find('#', h1 + 1);
    if (h2 != std::string_view::npos) {
        const std::string_view a = query.substr(0, h1), b = query.substr(h1 + 1, h2 - h1 - 1);
        auto number = [](std::string_view s, size_t* pn) {
            if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            *pn = size_t(std::stoul(std::string(s)));
            return true;
        };
        if (!number(a, &nSkip) || !number(b, &nTake))
            return 0;
        prefix = query.substr(h2 + 1);
    }
    Search(prefix, kSearchForward, 0, nullptr);
    std::vector<uint32_t> all;
    all.swap(m_hits);
    for (size_t i = nSkip; i < all.size() && i - nSkip < nTake; ++i)
        if (!AddHit(all[i], nMax, pbLimit))
            break;
    return int(m_hits.size());
}

int CDictdReader::FullTextSearch(std::string_view query, int nMax, int* pbLimit,
                                 const std::atomic<int>* pStop, EB_PROGRESS pfnProgress, void* pContext)
{
    m_hits.clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!m_bOpen || query.empty() || !m_bHaveData)
        return 0;
    const std::string q = FromUtf8(query);
    const size_t nCount = m_index.Count();
    std::vector<uint32_t> order(nCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        return m_index.At(a).nOffset < m_index.At(b).nOffset;
    });
    std::string bytes;
    for (size_t k = 0; k < nCount; ++k) {
        if (pStop && pStop->load()) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
        const DICTD_ENTRY& e = m_index.At(order[k]);
        bytes.resize(e.nSize);
        if (e.nSize >= q.size() && m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(bytes.data())) &&
            bytes.find(q) != std::string::npos && !AddHit(order[k], nMax, pbLimit))
            break;
        if (pfnProgress && (k % kProgressEvery == 0 || k + 1 == nCount))
            pfnProgress(pContext, int(m_hits.size()), int(nCount), int(k + 1));
    }
    return int(m_hits.size());
}
