// IndexBuilder.h -- writes the index areas of test books: B-tree indexes
// (intermediate pages with fixed or variable key length and the last-page
// bit, leaf pages of the four families in plain and grouped form), menu
// pages, complex-search definitions and search-name pages, as the areas of
// a CTextFileBuilder (BookBuilder.h).
//
// Keys are given as they are stored: JIS X 0208 bytes (JisKey turns a
// Shift_JIS string into them; ReverseJis reverses the characters for the
// end-word areas). Leaf records are sorted by key (a group by its group
// key) before they are laid out; intermediate pages hold the largest key
// of each child. The root is the area's first page, the levels follow top
// down, the leaves come last. Example:
//   CIndexBuilder ix(0x91);
//   ix.Add(JisKey(sjis), text, head);
//   uint32_t nFirst = AddIndexArea(file, ix);
// Nothing is checked: damaged indexes are made by putting bytes over them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BookBuilder.h"

namespace qxtest {

// Shift_JIS text -> JIS X 0208 bytes (single bytes are kept as they are).
std::vector<uint8_t> JisKey(const std::string& sjis);
// The two-byte characters of a JIS key in reverse order.
std::vector<uint8_t> ReverseJis(const std::vector<uint8_t>& jis);

class CIndexBuilder
{
public:
    // Leaf page kinds (bit 4: grouped) and the page position bits.
    static constexpr uint8_t kLeaf = 0x80;
    static constexpr uint8_t kGrouped = 0x10;
    static constexpr uint8_t kFirstOfLevel = 0x40;
    static constexpr uint8_t kLastOfLevel = 0x20;

    // The leaf family follows the area id: 1 for 0x30-0x60, 2 for 0x61,
    // 0x70-0x72, 0x90-0x92, 3 for 0x80-0x81, 4 otherwise.
    explicit CIndexBuilder(uint8_t id);
    virtual ~CIndexBuilder();

    // Key length of the leaves and of the intermediate pages (0: each key
    // carries its length byte; otherwise keys are cut or zero-padded to it).
    CIndexBuilder& LeafKeyLength(int n);
    CIndexBuilder& NodeKeyLength(int n);
    // At most this many entries per leaf and per intermediate page.
    CIndexBuilder& EntriesPerLeaf(int n);
    CIndexBuilder& EntriesPerNode(int n);
    // Grouped leaves (type byte first in every entry).
    CIndexBuilder& Grouped(bool b = true);

    // A plain entry (in grouped leaves: a type 0x00 entry).
    CIndexBuilder& Add(const std::vector<uint8_t>& key, BOOK_ADDR text, BOOK_ADDR head = {});
    // A group: its header (with the group heading in family 3), then the
    // members with their own keys (families 1 and 2) or without (3 and 4).
    struct MEMBER
    {
        std::vector<uint8_t> key;
        BOOK_ADDR text;
        BOOK_ADDR head;
    };
    CIndexBuilder& AddGroup(const std::vector<uint8_t>& groupKey, BOOK_ADDR groupHead,
                            const std::vector<MEMBER>& members);

    uint8_t Id() const { return m_id; }
    int Family() const { return m_nFamily; }
    // The area's pages with the root at nFirstPage.
    std::vector<uint8_t> Build(uint32_t nFirstPage) const;
    // Levels of intermediate pages above the leaves, and pages per level
    // (top first, leaves last), of the last Build.
    const std::vector<uint32_t>& Levels() const { return m_levels; }

private:
    struct RECORD
    {
        std::vector<uint8_t> sortKey;
        std::vector<std::vector<uint8_t>> entries;   // encoded leaf entries
    };
    std::vector<uint8_t> Entry(uint8_t type, const std::vector<uint8_t>& key, BOOK_ADDR text,
                               BOOK_ADDR head) const;

    uint8_t m_id;
    int m_nFamily;
    int m_nLeafKey = 0;
    int m_nNodeKey = 0;
    int m_nPerLeaf = 200;
    int m_nPerNode = 200;
    bool m_bGrouped = false;
    std::vector<RECORD> m_records;
    mutable std::vector<uint32_t> m_levels;
};

// Adds the index as an area of the file (style and validity as given) and
// returns its first page.
uint32_t AddIndexArea(CTextFileBuilder& file, const CIndexBuilder& index, uint8_t validity = 0,
                      std::array<uint8_t, 3> style = {0, 0, 0});

// A menu: candidates, each with a heading text and a target address.
struct MENU_ITEM
{
    std::string ascii;
    BOOK_ADDR target;
};
// Menu text: per candidate 0x1F43, the text, 0x1F63 and the target; then 0x1F03.
std::vector<uint8_t> MenuBytes(const std::vector<MENU_ITEM>& items);

// A complex-search definition page.
struct COMPLEX_CONDITION
{
    uint8_t id;
    uint32_t firstPage;
    uint32_t pageCount;
};
struct COMPLEX_GROUP
{
    std::vector<uint8_t> titleJis;   // up to 30 bytes
    std::vector<COMPLEX_CONDITION> conditions;
};
std::vector<uint8_t> ComplexDefinition(const std::vector<COMPLEX_GROUP>& groups);

// The search-name page of the area 0x16: ten 70-byte records from offset
// 350; a name of up to 16 JIS bytes goes to offset 2, a longer one (up to
// 32) to offset 18. An empty name leaves its record unused.
std::vector<uint8_t> SearchNamesPage(const std::vector<std::vector<uint8_t>>& namesJis);

}  // namespace qxtest
