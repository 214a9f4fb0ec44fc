// CBookPlaces.h -- where the headwords of a book's word indexes lead: the
// text and heading addresses of the entries listed under each, taken from
// the same walk of the index leaves that lists the headwords, so that the
// headwords a glob, a regular expression or a suggestion gives become hits
// without an index search each. Kept on disk beside the book's headword
// index (search/BookPlacesFile.cpp) and mapped back.
// Owns one pool of the headwords (UTF-16) and a record per entry, sorted by
// headword after Finish, or a mapped file holding them. After Finish or
// Load, Find may be called from several threads at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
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
    CBookPlaces(const CBookPlaces&) = delete;
    CBookPlaces& operator=(const CBookPlaces&) = delete;

    // An entry under headword h; one without a text address (page 0) is
    // not kept.
    void Add(std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head);
    // Sorts the records by headword, then by text and heading address, and
    // drops repeated ones.
    void Finish();
    // The entries under headword h (exactly as listed), in text-address
    // order; empty when h has none.
    std::vector<PLACE> Find(std::u16string_view h) const;
    size_t Count() const { return m_nRecords; }
    size_t MemoryBytes() const;

    // As a file with a stamp naming the book's state: Save writes it under
    // a temporary name and renames it (1/0); Load maps it and takes it when
    // its stamp is this one and its size the one its counts give (1/0; 0
    // leaves this object as it was). A finished object only.
    int Save(const std::filesystem::path& path, const std::string& stamp) const;
    int Load(const std::filesystem::path& path, const std::string& stamp);
    // The same from bytes in memory (for the fuzz target).
    int LoadBytes(const std::string& bytes, const std::string& stamp);

private:
    // Stored in files as it lies in memory (little-endian machines only).
    struct RECORD
    {
        uint32_t nAt;         // the headword in the pool
        uint32_t nLen;
        uint32_t nTextPage;
        uint32_t nHeadPage;
        int16_t nTextOffs;
        int16_t nHeadOffs;
    };
    static_assert(sizeof(RECORD) == 20, "records are stored as they lie in memory");
    std::u16string_view HeadOf(const RECORD& r) const
    {
        return r.nAt <= m_poolView.size() ? m_poolView.substr(r.nAt, r.nLen) : std::u16string_view();
    }
    int Take(std::shared_ptr<const char> pImage, size_t nSize, const std::string& stamp);
    void Bind();

    // Built here ...
    std::u16string m_pool;
    std::vector<RECORD> m_records;
    std::u16string m_last;      // the headword added last, shared by the entries that follow under it
    uint32_t m_nLastAt = 0;
    // ... or read from a file image that m_pImage keeps alive.
    std::shared_ptr<const char> m_pImage;
    const RECORD* m_pRecords = nullptr;
    size_t m_nRecords = 0;
    std::u16string_view m_poolView;
};
