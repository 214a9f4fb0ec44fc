// CDictdIndex.h -- the headword index of a dictd database (NAME.index):
// one entry per line, in the order its database compares headwords.
// Borrows the index bytes given to Parse, which must outlive the object
// (CDictdReader keeps them mapped). Entries and messages stay valid until
// the next Parse. Not for concurrent use while Parse runs; the lookups are
// const and may run on several threads at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/DictdKey.h"

struct DICTD_ENTRY
{
    uint32_t nWord = 0;      // start of the headword in the index bytes
    uint32_t nWordLen = 0;   // its length in bytes
    uint64_t nOffset = 0;    // start of the body in the uncompressed data
    uint32_t nSize = 0;      // length of the body
    uint32_t nLine = 0;      // line of the index it comes from, from 1
};

class CDictdIndex
{
public:
    CDictdIndex() = default;
    virtual ~CDictdIndex();
    CDictdIndex(const CDictdIndex&) = delete;
    CDictdIndex& operator=(const CDictdIndex&) = delete;

    // Reads every line of text. A line that cannot be read, or whose body
    // ends past nDataSize bytes (UINT64_MAX: no bound), is left out with a
    // message "NAME:LINE: ..." (NAME is szName). The database's rules come
    // from its special entries; lines out of their order are sorted, with
    // one message. Returns the number of entries.
    size_t Parse(std::string_view text, uint64_t nDataSize, const std::string& szName);

    size_t Count() const { return m_entries.size(); }
    // Entry i in the database's order; i < Count().
    const DICTD_ENTRY& At(size_t i) const { return m_entries[i]; }
    std::string_view Word(size_t i) const;
    const DICTD_KEY_RULES& Rules() const { return m_rules; }
    // Messages of the last Parse, and how many lines they are about in all
    // (only the first kMaxMessages are kept).
    const std::vector<std::string>& Messages() const { return m_messages; }
    size_t BadLines() const { return m_nBadLines; }
    static constexpr size_t kMaxMessages = 20;

    // The first entry whose headword sorts at or after query.
    size_t LowerBound(std::string_view query) const;
    // Entries whose headword equals query under the rules: [*pFirst, *pEnd).
    void EqualRange(std::string_view query, size_t* pFirst, size_t* pEnd) const;
    // The entry of special name NAME ("short" for "00-database-short" or,
    // in a database that compares letters only, "00databaseshort"), or -1.
    int64_t FindSpecial(std::string_view name) const;

private:
    void Message(const std::string& text);
    int ParseLine(std::string_view line, size_t nStart, uint32_t nLine, uint64_t nDataSize, DICTD_ENTRY* pEntry);

    std::string_view m_text;
    std::string m_szName;
    DICTD_KEY_RULES m_rules;
    std::vector<DICTD_ENTRY> m_entries;
    std::vector<std::string> m_messages;
    size_t m_nBadLines = 0;
};
