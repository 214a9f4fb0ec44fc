// IndexBuilder.cpp -- the layout of test index areas, menus, complex-search
// definitions and search names, as the book reader reads them (the byte
// diagrams are at the top of reader/CEBLeafScan.cpp, CEBTextScan.cpp and
// CEBComplexDef.cpp).
#include "support/IndexBuilder.h"
#include "text/CharBytes.h"

#include <algorithm>

namespace qxtest {

namespace {

// Encodes index areas and related test pages into byte vectors that a CTextFileBuilder can take as
// areas. Add and AddGroup turn their input into finished leaf entries at once, so the leaf key
// length and the grouped flag have to be set before the first of these calls. Build then sorts the
// records, packs them into leaf pages, derives the intermediate levels from the leaves upward, and
// numbers the pages from the root downward. The numbers come last because each intermediate entry
// stores the absolute page number of its child.
constexpr size_t kPageHeader = 4;

// High byte first: 0x1234 becomes 12 34. Put32 and PutAddr keep the same order.
void Put16(std::vector<uint8_t>& v, uint16_t n)
{
    v.push_back(uint8_t(n >> 8));
    v.push_back(uint8_t(n));
}

void Put32(std::vector<uint8_t>& v, uint32_t n)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(uint8_t(n >> s));
}

void PutAddr(std::vector<uint8_t>& v, BOOK_ADDR a)
{
    Put32(v, a.page);
    Put16(v, a.offset);
}

// A key cut or zero-padded to nFixed bytes, or with its length byte.
void PutKey(std::vector<uint8_t>& v, const std::vector<uint8_t>& key, int nFixed)
{
    // The length is a single byte, so a variable-length key may have at most 255 bytes.
    if (nFixed == 0) {
        v.push_back(uint8_t(key.size()));
        v.insert(v.end(), key.begin(), key.end());
        return;
    }
    // With nFixed 4, the key 24 22 is stored as 24 22 00 00, and a six-byte key loses its last two
    // bytes.
    for (int i = 0; i < nFixed; ++i)
        v.push_back(i < int(key.size()) ? key[size_t(i)] : 0);
}

int FamilyOf(uint8_t id)
{
    switch (id) {
    case 0x30: case 0x40: case 0x50: case 0x60:
        return 1;
    case 0x61: case 0x70: case 0x71: case 0x72: case 0x90: case 0x91: case 0x92:
        return 2;
    case 0x80: case 0x81:
        return 3;
    default:
        return 4;
    }
}

// One page: kind, key length, count, entries.
std::vector<uint8_t> Page(uint8_t kind, int nKeyLength, const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> page{kind, uint8_t(nKeyLength)};
    Put16(page, uint16_t(entries.size()));
    for (const auto& e : entries)
        page.insert(page.end(), e.begin(), e.end());
    // Pads a short page with zeros. It would also cut off entries past the page end, which is why
    // Pack counts the header and each entry size beforehand.
    page.resize(kBookPageSize, 0);
    return page;
}

// Splits items (encoded sizes) into pages of at most nMax items and the
// page's room; returns the item count of each page.
std::vector<size_t> Pack(const std::vector<size_t>& sizes, int nMax)
{
    std::vector<size_t> counts;
    size_t nUsed = kPageHeader, n = 0;
    for (size_t s : sizes) {
        // The n > 0 test lets an item open a page whatever its size, so no empty page is emitted
        // between others. Five small items with nMax 2 give the counts 2, 2, 1.
        if (n > 0 && (int(n) >= nMax || nUsed + s > kBookPageSize)) {
            counts.push_back(n);
            n = 0;
            nUsed = kPageHeader;
        }
        nUsed += s;
        ++n;
    }
    // No items still give one page with count 0, so an empty index has a leaf to serve as its
    // root.
    if (n > 0 || counts.empty())
        counts.push_back(n);
    return counts;
}

uint8_t Position(size_t i, size_t n)
{
    // A page alone on its level is both first and last and gets both bits, 0x60.
    return uint8_t((i == 0 ? CIndexBuilder::kFirstOfLevel : 0) | (i + 1 == n ? CIndexBuilder::kLastOfLevel : 0));
}

}  // namespace

std::vector<uint8_t> JisKey(const std::string& sjis)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t s1 = uint8_t(sjis[i]);
        bool bLead = IsSjisLead(uint8_t(s1));
        // A lead byte at the very end of the string has no partner and is kept as a single byte.
        if (!bLead || i + 1 >= sjis.size()) {
            out.push_back(s1);
            continue;
        }
        uint8_t s2 = uint8_t(sjis[++i]);
        // Each lead byte covers two JIS rows; leads from 0xE0 are moved down by 0x40 to close the
        // gap after 0x9F. For 82 A0 this gives 0x23, and the trail byte, being at least 0x9F,
        // selects the second row: 24 22.
        int j1 = ((s1 >= 0xE0 ? s1 - 0x40 : s1) - 0x81) * 2 + 0x21;
        int j2;
        if (s2 >= 0x9F) {
            ++j1;
            j2 = s2 - 0x7E;
        } else {
            // Trail bytes skip 0x7F, so those from 0x80 on are one lower: 0x7E gives 0x5F and 0x80
            // gives 0x60.
            j2 = s2 - 0x1F - (s2 >= 0x80 ? 1 : 0);
        }
        out.push_back(uint8_t(j1));
        out.push_back(uint8_t(j2));
    }
    return out;
}

std::vector<uint8_t> ReverseJis(const std::vector<uint8_t>& jis)
{
    std::vector<uint8_t> out;
    // Walks back in whole pairs, so 24 22 24 24 becomes 24 24 24 22. The key must hold two-byte
    // characters only; with an odd length the first byte is dropped.
    for (size_t i = jis.size(); i >= 2; i -= 2) {
        out.push_back(jis[i - 2]);
        out.push_back(jis[i - 1]);
    }
    return out;
}

CIndexBuilder::CIndexBuilder(uint8_t id) : m_id(id), m_nFamily(FamilyOf(id)) {}

CIndexBuilder::~CIndexBuilder() = default;

// Entry uses this value when a record is added and Build writes it into the leaf page header, so
// changing it in between would make the two disagree.
CIndexBuilder& CIndexBuilder::LeafKeyLength(int n) { m_nLeafKey = n; return *this; }
CIndexBuilder& CIndexBuilder::NodeKeyLength(int n) { m_nNodeKey = n; return *this; }
CIndexBuilder& CIndexBuilder::EntriesPerLeaf(int n) { m_nPerLeaf = n; return *this; }
CIndexBuilder& CIndexBuilder::EntriesPerNode(int n) { m_nPerNode = n; return *this; }
CIndexBuilder& CIndexBuilder::Grouped(bool b) { m_bGrouped = b; return *this; }

std::vector<uint8_t> CIndexBuilder::Entry(uint8_t type, const std::vector<uint8_t>& key, BOOK_ADDR text,
                                          BOOK_ADDR head) const
{
    std::vector<uint8_t> e;
    if (m_bGrouped)
        e.push_back(type);
    switch (type) {
    case 0x00:
        PutKey(e, key, m_nLeafKey);
        PutAddr(e, text);
        if (m_nFamily != 1)
            PutAddr(e, head);
        break;
    case 0x80:
        // The length byte is separated from the key by zero bytes, two in families 1 and 2 and
        // four in 3 and 4, so PutKey cannot write this form.
        e.push_back(uint8_t(key.size()));
        Put16(e, 0);
        if (m_nFamily >= 3)
            Put16(e, 0);
        e.insert(e.end(), key.begin(), key.end());
        if (m_nFamily == 3)
            PutAddr(e, head);
        break;
    default:   // 0xC0
        // Passing 0 gives a member key its length byte even when the leaves use a fixed key
        // length.
        if (m_nFamily <= 2)
            PutKey(e, key, 0);
        PutAddr(e, text);
        if (m_nFamily == 2 || m_nFamily == 4)
            PutAddr(e, head);
        break;
    }
    return e;
}

CIndexBuilder& CIndexBuilder::Add(const std::vector<uint8_t>& key, BOOK_ADDR text, BOOK_ADDR head)
{
    m_records.push_back({key, {Entry(0x00, key, text, head)}});
    return *this;
}

CIndexBuilder& CIndexBuilder::AddGroup(const std::vector<uint8_t>& groupKey, BOOK_ADDR groupHead,
                                       const std::vector<MEMBER>& members)
{
    // Header and members form one record, so sorting moves the group as a whole and the members
    // stay in the order given.
    RECORD r{groupKey, {Entry(0x80, groupKey, {}, groupHead)}};
    for (const MEMBER& m : members)
        r.entries.push_back(Entry(0xC0, m.key, m.text, m.head));
    m_records.push_back(r);
    return *this;
}

std::vector<uint8_t> CIndexBuilder::Build(uint32_t nFirstPage) const
{
    std::vector<RECORD> records = m_records;
    // The sort is stable: records with equal keys keep the order in which they were added.
    std::stable_sort(records.begin(), records.end(),
                     [](const RECORD& a, const RECORD& b) { return a.sortKey < b.sortKey; });
    // Leaves.
    std::vector<const std::vector<uint8_t>*> entries, keys;
    std::vector<size_t> sizes;
    for (const RECORD& r : records)
        for (const auto& e : r.entries) {
            // These pointers refer into the local records vector, which must not change from here
            // on.
            entries.push_back(&e);
            // Members stand under their group's key, so a page that ends inside a group still
            // reports the group key as its largest.
            keys.push_back(&r.sortKey);
            sizes.push_back(e.size());
        }
    std::vector<std::vector<uint8_t>> levelMax;                   // max key of each page of the level below
    std::vector<std::vector<uint8_t>> leafPages;
    {
        std::vector<size_t> counts = Pack(sizes, m_nPerLeaf);
        size_t at = 0;
        for (size_t p = 0; p < counts.size(); ++p) {
            std::vector<std::vector<uint8_t>> onPage;
            for (size_t k = 0; k < counts[p]; ++k)
                onPage.push_back(*entries[at + k]);
            at += counts[p];
            uint8_t kind = uint8_t(kLeaf | (m_bGrouped ? kGrouped : 0) | Position(p, counts.size()));
            leafPages.push_back(Page(kind, m_nLeafKey, onPage));
            // The index at is already past this page, so at - 1 is its last and largest entry. It
            // is 0 only for the single page of an empty index.
            levelMax.push_back(at > 0 ? *keys[at - 1] : std::vector<uint8_t>());
        }
    }
    // Intermediate levels, bottom up: each entry the largest key of a child
    // and the child's index in the level below.
    std::vector<std::vector<std::pair<std::vector<uint8_t>, std::vector<size_t>>>> levels;
    std::vector<std::vector<uint8_t>> childMax = levelMax;
    // Stops when one page is left, the root; a single leaf needs no intermediate level.
    // EntriesPerNode must be at least 2, or the levels would never shrink.
    while (childMax.size() > 1) {
        std::vector<size_t> nodeSizes;
        // Must match what is written below: the key as PutKey stores it plus a four-byte page
        // number, so 9 bytes for a variable key of 4.
        for (const auto& k : childMax)
            nodeSizes.push_back((m_nNodeKey ? size_t(m_nNodeKey) : k.size() + 1) + 4);
        std::vector<size_t> counts = Pack(nodeSizes, m_nPerNode);
        std::vector<std::pair<std::vector<uint8_t>, std::vector<size_t>>> level;
        std::vector<std::vector<uint8_t>> nextMax;
        size_t at = 0;
        for (size_t c : counts) {
            std::vector<size_t> children;
            for (size_t k = 0; k < c; ++k)
                children.push_back(at + k);
            at += c;
            level.push_back({childMax[at - 1], children});
            nextMax.push_back(childMax[at - 1]);
        }
        levels.push_back(level);
        childMax = nextMax;
    }
    // Page numbers, top down: the root level first, the leaves last.
    m_levels.clear();
    uint32_t nPage = nFirstPage;
    for (size_t l = levels.size(); l-- > 0;)
        m_levels.push_back(uint32_t(levels[l].size()));
    // starts[0] belongs to the leaves and starts[l + 1] to levels[l]. With five leaves, two
    // entries per node and first page 10, the root is page 10, the next levels start at 11 and 13,
    // and the leaves at 16; m_levels becomes 1, 2, 3, 5.
    std::vector<uint32_t> starts(levels.size() + 1);
    for (size_t l = levels.size(); l-- > 0;) {
        starts[l + 1] = nPage;
        nPage += uint32_t(levels[l].size());
    }
    starts[0] = nPage;   // leaves
    m_levels.push_back(uint32_t(leafPages.size()));
    std::vector<uint8_t> out;
    // Pages must be appended in the order in which they were numbered, or the child pointers would
    // miss.
    for (size_t l = levels.size(); l-- > 0;) {
        const auto& level = levels[l];
        for (size_t p = 0; p < level.size(); ++p) {
            std::vector<std::vector<uint8_t>> onPage;
            for (size_t child : level[p].second) {
                std::vector<uint8_t> e;
                const std::vector<uint8_t>& key = l == 0 ? levelMax[child] : levels[l - 1][child].first;
                PutKey(e, key, m_nNodeKey);
                // Because of the shift by one, starts[l] is the first page of the level below
                // levels[l].
                Put32(e, starts[l] + uint32_t(child));
                onPage.push_back(e);
            }
            std::vector<uint8_t> page = Page(Position(p, level.size()), m_nNodeKey, onPage);
            out.insert(out.end(), page.begin(), page.end());
        }
    }
    for (const auto& page : leafPages)
        out.insert(out.end(), page.begin(), page.end());
    return out;
}

uint32_t AddIndexArea(CTextFileBuilder& file, const CIndexBuilder& index, uint8_t validity,
                      std::array<uint8_t, 3> style)
{
    // Asked before Build because the child pointers depend on it; no other area may be added in
    // between.
    uint32_t nFirst = file.NextFreePage();
    return file.AddArea(index.Id(), index.Build(nFirst), validity, style);
}

std::vector<uint8_t> MenuBytes(const std::vector<MENU_ITEM>& items)
{
    CTextBytes t;
    for (const MENU_ITEM& m : items) {
        t.Esc(0x43).Ascii(m.ascii).Esc(0x63).Address(m.target.page, m.target.offset);
        t.Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

std::vector<uint8_t> ComplexDefinition(const std::vector<COMPLEX_GROUP>& groups)
{
    std::vector<uint8_t> v;
    Put16(v, uint16_t(groups.size()));
    // The count is followed by zeros up to a 16-byte header. A group adds 32 bytes and each
    // condition 16, so one group with two conditions takes 80 bytes.
    v.resize(16, 0);
    for (const COMPLEX_GROUP& g : groups) {
        v.push_back(uint8_t(g.conditions.size()));
        v.push_back(0);
        for (size_t i = 0; i < 30; ++i)
            v.push_back(i < g.titleJis.size() ? g.titleJis[i] : 0);
        for (const COMPLEX_CONDITION& c : g.conditions) {
            v.push_back(c.id);
            v.push_back(0);
            Put32(v, c.firstPage);
            Put32(v, c.pageCount);
            v.resize(v.size() + 6, 0);
        }
    }
    return v;
}

std::vector<uint8_t> SearchNamesPage(const std::vector<std::vector<uint8_t>>& namesJis)
{
    std::vector<uint8_t> page(kBookPageSize, 0);
    for (size_t i = 0; i < namesJis.size() && i < 10; ++i) {
        const std::vector<uint8_t>& name = namesJis[i];
        if (name.empty())
            continue;
        size_t rec = 350 + 70 * i;
        page[rec + 1] = 2;
        // A name of 16 bytes at offset 2 ends just before offset 18. A longer one, cut at 32
        // bytes, ends before offset 50 and stays inside its 70-byte record.
        size_t at = name.size() > 16 ? 18 : 2;
        for (size_t k = 0; k < name.size() && k < 32; ++k)
            page[rec + at + k] = name[k];
    }
    return page;
}

}  // namespace qxtest
