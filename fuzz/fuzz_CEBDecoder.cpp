// fuzz_CEBDecoder.cpp -- arbitrary bytes as the text area of a book, decoded
// as entries, continuous text and headings from a start the input chooses,
// then the next and previous entries.
// Input: byte 0 the book (bit 0 EPWING, bits 1-2 the area id, bit 3 an EB
// narrow font of EBG codes, bit 4 stop at the entry end, bits 5-7 the page
// limit), byte 1 the start offset / 2, byte 2 the output capacity / 16,
// byte 3 the profile (bits 0-1 stop count, bit 2 a stop code, bit 3 escape
// rules, bit 4 half-width); the rest is the text. The book file (index table
// on page 1, the text area from page 2, a second area of graphic menus after
// it, the font) is written to a private temporary folder. Output buffers have
// their exact capacity so that any write past them is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "FuzzTempFile.h"
#include "reader/CodeRule.h"
#include "reader/CEBReader.h"

namespace {

constexpr size_t kPage = 2048;
constexpr size_t kMaxText = 6 * kPage;

const std::filesystem::path& Folder()
{
    return qxfuzz::TempFolder("qxfuzzdec");
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t n)
{
    v[at] = uint8_t(n >> 24);
    v[at + 1] = uint8_t(n >> 16);
    v[at + 2] = uint8_t(n >> 8);
    v[at + 3] = uint8_t(n);
}

void AddEntry(std::vector<uint8_t>& file, int k, uint8_t id, uint32_t first, uint32_t count)
{
    size_t at = 16 + 16 * size_t(k);
    file[at] = id;
    Put32(file, at + 2, first);
    Put32(file, at + 6, count);
}

// Decodes into a buffer of exactly nCap bytes and checks the result.
void Check(CEBReader& r, size_t nCap, int bHeading, int bStop, uint32_t nLimit)
{
    std::vector<char> buf(nCap);
    size_t nLen = 0;
    size_t n = bHeading ? r.Decoder().ReadHeading(buf.data(), nCap, &nLen)
                        : r.Decoder().ReadText(buf.data(), nCap, &nLen, bStop, nLimit);
    if (n != nLen || (nCap > 0 && (n >= nCap || buf[n] != 0)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kAreaIds[] = {0x00, 0x10, 0x01, 0x05};
    if (size < 4)
        return 0;
    const uint8_t book = data[0];
    const int bEpwing = book & 1;
    const uint8_t nAreaId = kAreaIds[(book >> 1) & 3];
    const int bEbgFont = (book >> 3) & 1;
    const int bStop = (book >> 4) & 1;
    const uint32_t nLimit = book >> 5;
    const int nStart = data[1] * 2;
    const size_t nCap = size_t(data[2]) * 16;
    const uint8_t profile = data[3];
    const size_t nText = std::min(size - 4, kMaxText);

    // Page 1: index table; pages 2..: text (half the pages the text area,
    // the rest a graphic-menu area); then a font page.
    const uint32_t nTextPages = uint32_t(nText / kPage + 1);
    const uint32_t nFirst = nTextPages > 1 ? nTextPages / 2 : 1;
    std::vector<uint8_t> file(kPage * (2 + nTextPages), 0);
    int nEntries = 0;
    AddEntry(file, nEntries++, nAreaId, 2, nFirst);
    if (nTextPages > nFirst)
        AddEntry(file, nEntries++, 0x10, 2 + nFirst, nTextPages - nFirst);
    AddEntry(file, nEntries++, 0x91, 2, 1);
    if (!bEpwing && bEbgFont) {
        uint32_t nFontPage = 2 + nTextPages;
        AddEntry(file, nEntries++, 0xF2, nFontPage, 1);
        uint8_t* f = &file[kPage * (nFontPage - 1) + 8];
        f[0] = 8;
        f[1] = 16;
        f[2] = 0x01;
        f[3] = 0x21;
        f[5] = 100;
    }
    file[1] = uint8_t(nEntries);
    std::memcpy(&file[kPage], data + 4, nText);

    std::filesystem::path path = Folder() / (bEpwing ? "HONMON" : "START");
    qxfuzz::WriteFile(path, file.data(), file.size());

    CEBReader r;
    if (r.OpenBook(path, 1, 0) != 1)
        std::abort();
    r.Decoder().SetStopCount(profile & 3);
    if (profile & 4)
        r.Decoder().SetStopCode(0x1F41, uint16_t(data[1]) << 8);
    static const CODE_RULE kRules[] = {{0x1F41, 2, 0}, {0x1F06, 0x1F42, 1}, {0x1FA5, 0x1F09, 1}, {0, 0, 0}};
    if (profile & 8)
        r.Decoder().SetCodeRules(kRules);
    r.Decoder().SetHalfWidth((profile >> 4) & 1);

    r.Cursor().SetPage(2 + uint32_t(nStart) / kPage);
    if (nStart % kPage)
        r.Cursor().SetOffset(int(nStart % kPage));
    Check(r, nCap, 0, bStop, nLimit);
    ADDRPTR next = r.Decoder().NextTextAddress();
    ADDRPTR prev = r.Decoder().PrevTextAddress();
    for (const ADDRPTR& at : {next, prev}) {
        if (at.page == 0)
            continue;
        r.Cursor().SetPage(at.page);
        if (at.offs > 0)
            r.Cursor().SetOffset(at.offs);
        Check(r, nCap, 0, bStop, nLimit);
    }
    r.Cursor().SetPage(2);
    Check(r, nCap, 1, 1, 0);
    r.Cursor().SetPage(2 + nFirst);
    Check(r, nCap, 0, 0, 0);
    return 0;
}
