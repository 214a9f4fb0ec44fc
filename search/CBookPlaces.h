// CBookPlaces.h -- where the headwords of a book's word indexes lead: the
// text and heading addresses of the entries listed under each, taken from
// the same walk of the index leaves that lists the headwords, so that the
// headwords a glob, a regular expression or a suggestion gives become hits
// without an index search each.
// Owns one pool of the headwords (UTF-16) and a record per entry, sorted by
// headword after Finish. After Finish, Find may be called from several
// threads at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/SharedTypes.h"

class CBookPlaces
{
public:
    struct PLACE
    {
        ADDRPTR text;
        ADDRPTR head;
    };

    CBookPlaces();
    virtual ~CBookPlaces();

    // An entry under headword h; one without a text address (page 0) is
    // not kept.
    void Add(std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head);
    // Sorts the records by headword, then by text and heading address, and
    // drops repeated ones.
    void Finish();
    // The entries under headword h (exactly as listed), in text-address
    // order; empty when h has none.
    std::vector<PLACE> Find(std::u16string_view h) const;
    size_t Count() const { return m_records.size(); }
    size_t MemoryBytes() const;

private:
    struct RECORD
    {
        uint32_t nAt;       // the headword in m_pool
        uint32_t nLen;
        PLACE place;
    };
    std::u16string_view HeadOf(const RECORD& r) const { return std::u16string_view(m_pool).substr(r.nAt, r.nLen); }

    std::u16string m_pool;
    std::vector<RECORD> m_records;
    std::u16string m_last;      // the headword added last, shared by the entries that follow under it
    uint32_t m_nLastAt = 0;
};
