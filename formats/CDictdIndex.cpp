// CDictdIndex.cpp -- reading a dictd .index file.
//
// .index layout: text lines ended by LF (a CR before it is dropped), no
// header; each line is
//   headword  bytes up to the first TAB (UTF-8 or Latin-1, see DictdKey.h)
//   TAB
//   offset    base-64 digits: start of the body in the uncompressed .dict
//   TAB
//   length    base-64 digits: length of the body
// A further TAB and text after the length (written by some tools) is
// ignored. Refused lines: no TAB, one TAB only, an empty or bad number, a
// body that ends past the data, a headword or length past 32 bits. Empty
// lines are skipped without a message.
// The special entries "00-database-allchars", "00-database-utf8" and
// "00-database-case-sensitive" (or their forms without the dashes, which
// dictfmt writes when it keeps only letters and digits) set the rules by
// which the lines are ordered; a file in another order is sorted once.
#include "formats/CDictdIndex.h"

#include <algorithm>

namespace {

constexpr char kTab = '\t';

bool IsSpecial(std::string_view word, std::string_view name)
{
    const std::string_view kDashed = "00-database-", kPlain = "00database";
    if (word.size() == kDashed.size() + name.size() && word.substr(0, kDashed.size()) == kDashed &&
        word.substr(kDashed.size()) == name)
        return true;
    std::string plain;
    for (char c : name)
        if (c != '-')
            plain += c;
    return word.size() == kPlain.size() + plain.size() && word.substr(0, kPlain.size()) == kPlain &&
           word.substr(kPlain.size()) == plain;
}

}  // namespace

CDictdIndex::~CDictdIndex() = default;

std::string_view CDictdIndex::Word(size_t i) const
{
    const DICTD_ENTRY& e = m_entries[i];
    return m_text.substr(e.nWord, e.nWordLen);
}

void CDictdIndex::Message(const std::string& text)
{
    ++m_nBadLines;
    if (m_messages.size() < kMaxMessages)
        m_messages.push_back(m_szName + ":" + text);
}

int CDictdIndex::ParseLine(std::string_view line, size_t nStart, uint32_t nLine, uint64_t nDataSize,
                           DICTD_ENTRY* pEntry)
{
    const std::string at = std::to_string(nLine) + ": ";
    const size_t t1 = line.find(kTab);
    if (t1 == std::string_view::npos) {
        Message(at + "no tab after the headword");
        return 0;
    }
    const size_t t2 = line.find(kTab, t1 + 1);
    if (t2 == std::string_view::npos) {
        Message(at + "no tab between the offset and the length");
        return 0;
    }
    size_t nEnd = line.find(kTab, t2 + 1);
    if (nEnd == std::string_view::npos)
        nEnd = line.size();
    uint64_t nOffset = 0, nSize = 0;
    if (!DecodeDictdNumber(line.data() + t1 + 1, t2 - t1 - 1, &nOffset)) {
        Message(at + "the offset is not a base-64 number");
        return 0;
    }
    if (!DecodeDictdNumber(line.data() + t2 + 1, nEnd - t2 - 1, &nSize) || nSize > UINT32_MAX) {
        Message(at + "the length is not a base-64 number of 32 bits");
        return 0;
    }
    if (nOffset > nDataSize || nSize > nDataSize - nOffset) {
        Message(at + "the body ends past the end of the data");
        return 0;
    }
    if (nStart > UINT32_MAX || t1 > UINT32_MAX) {
        Message(at + "the line lies past 4 GB of index");
        return 0;
    }
    pEntry->nWord = uint32_t(nStart);
    pEntry->nWordLen = uint32_t(t1);
    pEntry->nOffset = nOffset;
    pEntry->nSize = uint32_t(nSize);
    pEntry->nLine = nLine;
    return 1;
}

size_t CDictdIndex::Parse(std::string_view text, uint64_t nDataSize, const std::string& szName)
{
    m_text = text;
    m_szName = szName;
    m_rules = DICTD_KEY_RULES();
    m_entries.clear();
    m_messages.clear();
    m_nBadLines = 0;
    m_entries.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    uint32_t nLine = 0;
    for (size_t nPos = 0; nPos < text.size();) {
        size_t nEol = text.find('\n', nPos);
        if (nEol == std::string_view::npos)
            nEol = text.size();
        std::string_view line = text.substr(nPos, nEol - nPos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (nLine < UINT32_MAX)
            ++nLine;
        DICTD_ENTRY e;
        if (!line.empty() && ParseLine(line, nPos, nLine, nDataSize, &e))
            m_entries.push_back(e);
        nPos = nEol + 1;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const std::string_view w = Word(i);
        if (w.size() < 10 || w[0] != '0' || w[1] != '0')
            continue;
        m_rules.bAllChars = m_rules.bAllChars || IsSpecial(w, "allchars");
        m_rules.bUtf8 = m_rules.bUtf8 || IsSpecial(w, "utf8");
        m_rules.bCaseSensitive = m_rules.bCaseSensitive || IsSpecial(w, "case-sensitive");
    }
    auto less = [this](const DICTD_ENTRY& a, const DICTD_ENTRY& b) {
        return CompareDictdKeys(m_text.substr(a.nWord, a.nWordLen), m_text.substr(b.nWord, b.nWordLen),
                                m_rules) < 0;
    };
    for (size_t i = 1; i < m_entries.size(); ++i) {
        if (less(m_entries[i], m_entries[i - 1])) {
            if (m_messages.size() < kMaxMessages)
                m_messages.push_back(m_szName + ":" + std::to_string(m_entries[i].nLine) +
                                     ": out of order; the index is sorted in memory");
            std::stable_sort(m_entries.begin(), m_entries.end(), less);
            break;
        }
    }
    return m_entries.size();
}

size_t CDictdIndex::LowerBound(std::string_view query) const
{
    size_t lo = 0, hi = m_entries.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (CompareDictdKeys(Word(mid), query, m_rules) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void CDictdIndex::EqualRange(std::string_view query, size_t* pFirst, size_t* pEnd) const
{
    size_t i = LowerBound(query);
    *pFirst = i;
    while (i < m_entries.size() && CompareDictdKeys(Word(i), query, m_rules) == 0)
        ++i;
    *pEnd = i;
}

int64_t CDictdIndex::FindSpecial(std::string_view name) const
{
    std::string dashed = "00-database-" + std::string(name);
    size_t first = 0, end = 0;
    EqualRange(dashed, &first, &end);
    for (size_t i = first; i < end; ++i)
        if (IsSpecial(Word(i), name))
            return int64_t(i);
    return -1;
}
