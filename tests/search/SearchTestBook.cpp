// SearchTestBook.cpp -- writes the search tests' books. Leaf pages are
// single pages of kind 0x80 with key length 0 (each key has its length
// byte), entries sorted by key bytes, each key followed by the text and the
// heading address (families 2 and 3 alike). End-word keys are stored with
// their characters reversed, as the end-word areas keep them.
#include "SearchTestBook.h"

#include <algorithm>

#include "text/JCode.h"

namespace qxtest {

namespace {

// Builds small EPWING books in memory and writes them to disk, reporting where the entries landed
// so that a test can compare search results with real addresses. For each subbook, WriteSearchBook
// composes the text first, places it as an area, and only then turns the recorded byte positions
// into addresses, because the index pages need them. LeafPage converts and sorts the keys and
// joins each to the addresses of its entries.
constexpr uint8_t kStyle[3] = {0, 0, 0};
constexpr size_t kKeyStart = 4;   // 1F09 0001 before the heading's 1F41
constexpr uint8_t kPlaceId = 0x3F;  // areas that only hold the pages of complex fields
constexpr size_t kTitleBytes = 30;

// The complex-search definition of one group whose fields search the leaf
// pages at pages[i].
std::vector<uint8_t> ComplexDefinition(const std::vector<COMPLEX_FIELD>& fields,
                                       const std::vector<uint32_t>& pages)
{
    // The layout is a 16-byte head (the field count and 14 zeros) followed by 48 bytes per field:
    // 2, then 30 for the title, then 16. Field 1 therefore starts at byte 64. pages must hold a
    // page number for every field.
    CTextBytes d;
    d.Word(uint16_t(fields.size()));
    for (int i = 0; i < 14; ++i)
        d.Byte(0);
    for (size_t f = 0; f < fields.size(); ++f) {
        d.Byte(1).Byte(0);
        std::vector<uint8_t> title = CTextBytes().Ascii(fields[f].title).Data();
        // Shorter titles are filled with zeros and longer ones cut, since a field record has a
        // fixed length.
        title.resize(kTitleBytes, 0);
        d.Bytes(title);
        d.Byte(fields[f].nId).Byte(0).Long(pages[f]).Long(1);
        for (int i = 0; i < 6; ++i)
            d.Byte(0);
    }
    std::vector<uint8_t> out = d.Data();
    out.resize(kBookPageSize, 0);
    return out;
}

std::vector<uint8_t> JisKey(const std::u16string& key, bool bReverse)
{
    // Reversal happens on characters, before conversion, so the two bytes of each JIS code keep
    // their order: AB becomes the code of B and then the code of A.
    std::u16string k = key;
    if (bReverse)
        std::reverse(k.begin(), k.end());
    std::vector<uint8_t> out;
    for (char16_t c : k) {
        uint8_t jis[2] = {0x21, 0x26};
        UnicodeToJis(jis, c, 2);
        out.push_back(jis[0]);
        out.push_back(jis[1]);
    }
    return out;
}

void PutAddr(std::vector<uint8_t>& out, const ADDRPTR& a)
{
    // Six bytes, high byte first: page 3 with offset 0x0124 gives 00 00 00 03 01 24.
    out.push_back(uint8_t(a.page >> 24));
    out.push_back(uint8_t(a.page >> 16));
    out.push_back(uint8_t(a.page >> 8));
    out.push_back(uint8_t(a.page));
    out.push_back(uint8_t(uint16_t(a.offs) >> 8));
    out.push_back(uint8_t(a.offs));
}

std::vector<uint8_t> LeafPage(const std::vector<SEARCH_KEY>& keys, const std::vector<ADDRPTR>& addr,
                              bool bReverse)
{
    // A key with several entries takes one row for each. The stable sort keeps such equal keys in
    // the order the caller listed their entries.
    std::vector<std::pair<std::vector<uint8_t>, int>> rows;
    for (const SEARCH_KEY& k : keys)
        for (int e : k.entries)
            rows.push_back({JisKey(k.key, bReverse), e});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint8_t> page = {0x80, 0x00, uint8_t(rows.size() >> 8), uint8_t(rows.size())};
    for (const auto& r : rows) {
        // One byte holds the length, so a key may have at most 127 characters of two bytes each. A
        // three-character key takes 1 + 6 + 12 = 19 bytes.
        page.push_back(uint8_t(r.first.size()));
        page.insert(page.end(), r.first.begin(), r.first.end());
        PutAddr(page, addr[size_t(r.second)]);
        PutAddr(page, addr[size_t(r.second)]);
    }
    // This only pads: rows beyond one page are kept, not cut, so a caller wanting a single page
    // must keep its keys few.
    page.resize(std::max<size_t>(page.size(), kBookPageSize), 0);
    return page;
}

void Entry(CTextBytes& t, const std::string& head, const std::string& body)
{
    // kKeyStart depends on this order: the first escape and its argument take the 4 bytes ahead of
    // 1F41.
    t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
    t.Ascii(body).Esc(0x0A);
}

}  // namespace

std::vector<SEARCH_BOOK_INFO> WriteSearchBook(const std::filesystem::path& root,
                                              const std::vector<SEARCH_SUBBOOK>& subbooks)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    std::vector<SEARCH_BOOK_INFO> info;
    for (const SEARCH_SUBBOOK& sb : subbooks) {
        CSubbookBuilder& b = book.AddSubbook(sb.dir, sb.dir);
        CTextBytes t;
        t.Esc(0x02);
        std::vector<size_t> pos, fill;
        for (size_t i = 0; i < sb.entries.size(); ++i) {
            pos.push_back(t.Size());
            Entry(t, sb.entries[i], i < sb.bodies.size() ? sb.bodies[i] : sb.entries[i] + " TEXT");
        }
        for (int i = 0; i < sb.nFillerPages; ++i) {
            t.PadToPage();
            fill.push_back(t.Size());
            Entry(t, sb.fillerHead, sb.fillerHead + " TEXT");
        }
        t.Esc(0x03);
        uint32_t nText = b.Text().AddArea(0x00, t.Data());
        SEARCH_BOOK_INFO bi;
        for (size_t p : pos) {
            BOOK_ADDR a = AddressOf(nText, p);
            bi.entries.push_back(ADDRPTR{a.page, int16_t(a.offset)});
            a = AddressOf(nText, p + kKeyStart);
            bi.keys.push_back(ADDRPTR{a.page, int16_t(a.offset)});
        }
        for (size_t p : fill) {
            BOOK_ADDR a = AddressOf(nText, p);
            bi.filler.push_back(ADDRPTR{a.page, int16_t(a.offset)});
        }
        const std::array<uint8_t, 3> style = {kStyle[0], kStyle[1], kStyle[2]};
        if (!sb.word.empty())
            b.Text().AddArea(0x91, LeafPage(sb.word, bi.entries, false), 0, style);
        if (!sb.kana.empty())
            b.Text().AddArea(0x90, LeafPage(sb.kana, bi.entries, false), 0, style);
        if (!sb.endword.empty())
            b.Text().AddArea(0x71, LeafPage(sb.endword, bi.entries, true), 0, style);
        if (!sb.keyword.empty())
            b.Text().AddArea(0x81, LeafPage(sb.keyword, bi.entries, false), 0, style);
        if (!sb.complex.empty()) {
            std::vector<uint32_t> pages;
            // The leaf pages go in first because the definition stores the page numbers that
            // AddArea returns.
            for (const COMPLEX_FIELD& f : sb.complex)
                pages.push_back(b.Text().AddArea(kPlaceId, LeafPage(f.keys, bi.entries, false)));
            b.Text().AddArea(0xFF, ComplexDefinition(sb.complex, pages));
        }
        info.push_back(bi);
    }
    if (!book.Write(root))
        return {};
    return info;
}

}  // namespace qxtest
