// PDicBuilder.cpp -- the test dictionaries' writer. The BOCU-1 encoder
// follows the published description of the encoding (difference to the
// previous character's block middle, lead byte ranges, 243 trail values).
#include "formats/PDicBuilder.h"

#include <algorithm>
#include <cstring>

#include "text/Cp932.h"

namespace qxtest {
namespace {

// Builds complete PDIC dictionaries in memory from a list of records. BuildPDic encodes the
// records group by group into data blocks, adds an index entry for each group, and then puts
// header, index, extension and data together. Text is written as BOCU-1 or code page 932, and
// headwords are shortened by comparing encoded bytes. PDicBlockOffset reads the finished header
// back to find a block, so both rely on the field positions from PDicFieldsAt.
constexpr char kSignature[] = "=============== Dictionary for PDIC ===============";

// Gives the value the next character is measured from. Hiragana, the Han range and Hangul each
// have one fixed middle, so text within them keeps small differences; others use the middle of
// their 128-character block, such as 0x40 for the letter a.
int32_t NextPrev(int32_t c)
{
    if (c >= 0x3040 && c <= 0x309F)
        return 0x3070;
    if (c >= 0x4E00 && c <= 0x9FA5)
        return 0x4E00 + 10513;
    if (c >= 0xAC00 && c <= 0xD7A3)
        return (0xD7A3 + 0xAC00) / 2;
    return (c & ~0x7F) + 0x40;
}

// Maps 0 to 242 onto the bytes allowed as trails: the first 20 come from the table, and from there
// t + 13 gives 0x21 to 0xFF. Zero is not among them, so a trail byte cannot end a zero-terminated
// string.
uint8_t TrailByte(int32_t t)
{
    static const uint8_t kLow[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10, 0x11, 0x12, 0x13,
                                     0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1C, 0x1D, 0x1E, 0x1F};
    return t < 20 ? kLow[t] : uint8_t(t + 13);
}

// Small differences take one byte, larger ones a lead byte and one to three trails. For U+3042
// after the start value 0x40 the difference is 12290, beyond the two-byte limit of 10512. Taking
// off 10513 leaves 1777 = 7 * 243 + 76, which gives FB 11 59.
void EncodeDiff(int32_t diff, std::vector<uint8_t>* pOut)
{
    constexpr int32_t T = 243;
    constexpr int32_t kPos2 = 63 + 43 * T, kNeg2 = -64 - 43 * T;
    constexpr int32_t kPos3 = kPos2 + 3 * T * T, kNeg3 = kNeg2 - 3 * T * T;
    if (diff >= -64 && diff <= 63) {
        pOut->push_back(uint8_t(0x90 + diff));
        return;
    }
    int32_t lead, count;
    if (diff > 0) {
        if (diff <= kPos2) { diff -= 64; lead = 0xD0; count = 1; }
        else if (diff <= kPos3) { diff -= kPos2 + 1; lead = 0xFB; count = 2; }
        else { diff -= kPos3 + 1; lead = 0xFE; count = 3; }
    } else {
        if (diff >= kNeg2) { diff -= -64; lead = 0x50; count = 1; }
        else if (diff >= kNeg3) { diff -= kNeg2; lead = 0x25; count = 2; }
        else { diff -= kNeg3; lead = 0x22; count = 3; }
    }
    uint8_t trails[3];
    // Filled from the back, since each division yields the lowest digit first.
    for (int i = count - 1; i >= 0; --i) {
        int32_t m = diff % T;
        diff /= T;
        // C++ division rounds toward zero, so negative values need a correction to get a digit
        // from 0 to 242. A difference of -65 becomes -1 after the offset, then digit 242 and
        // quotient -1, written as 4F FF.
        if (m < 0) {
            --diff;
            m += T;
        }
        trails[i] = TrailByte(m);
    }
    pOut->push_back(uint8_t(lead + diff));
    pOut->insert(pOut->end(), trails, trails + count);
}

// Overwrites bytes in place and does not grow the vector, so the caller must have sized it to
// cover nAt + nBytes.
void PutLE(std::vector<uint8_t>& v, size_t nAt, uint64_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        v[nAt + i] = uint8_t(nValue >> (8 * i));
}

void AppendLE(std::vector<uint8_t>& v, uint64_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        v.push_back(uint8_t(nValue >> (8 * i)));
}

std::vector<uint8_t> Encode(std::u16string_view s, bool bBocu)
{
    if (bBocu)
        return EncodeBocu1(s);
    const std::string b = U16ToCp932String(s);
    return std::vector<uint8_t>(b.begin(), b.end());
}

}  // namespace

std::vector<uint8_t> EncodeBocu1(std::u16string_view text)
{
    std::vector<uint8_t> out;
    int32_t prev = 0x40;
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 1F600. A surrogate without
        // its partner is encoded as it stands.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        // Control characters and the blank are written as themselves. A control character resets
        // the state, while a blank leaves it alone, so the next word is still measured from the
        // script before it.
        if (c <= 0x20) {
            if (c != 0x20)
                prev = 0x40;
            out.push_back(uint8_t(c));
            continue;
        }
        EncodeDiff(c - prev, &out);
        prev = NextPrev(c);
    }
    return out;
}

// Version 4 has its own field positions and any other number gets the second set. Writer and
// reader must both take them from here.
PDIC_FIELD_AT PDicFieldsAt(int nMajor)
{
    if (nMajor == 4)
        return {171, 182, 198, 190, 194};
    return {167, 184, 182, 192, 196};
}

// nBlock counts physical blocks, not index entries. With a block size of 64, one index block and
// no extension, block 2 starts 192 bytes after the header.
uint64_t PDicBlockOffset(const std::vector<uint8_t>& file, uint32_t nBlock)
{
    // The version is stored low byte first at 140, so the major number is the byte at 141.
    const int nMajor = file[141];
    const PDIC_FIELD_AT at = PDicFieldsAt(nMajor);
    const uint64_t nBlockSize = file[146] | (file[147] << 8);
    const uint64_t nIndexBlocks = file[148] | (file[149] << 8);
    const uint64_t nHeader = file[150] | (file[151] << 8);
    uint64_t nExt = 0;
    for (int i = 0; i < 4; ++i)
        nExt |= uint64_t(file[at.extheader + i]) << (8 * i);
    return nHeader + nExt + nIndexBlocks * nBlockSize + nBlock * nBlockSize;
}

std::vector<uint8_t> BuildPDic(const std::vector<PDIC_BUILD_RECORD>& records, const PDIC_BUILD_OPTIONS& o,
                               uint32_t* pnIndexEntries)
{
    const int nLenWidth = o.bWideLengths ? 4 : 2;
    const size_t nBs = o.nBlockSize;
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    uint32_t nEntries = 0;
    uint32_t nPhysical = 0;
    // nRecordsPerBlock must not be 0, or the loop would not advance.
    for (size_t first = 0; first < records.size(); first += o.nRecordsPerBlock) {
        const size_t last = std::min(records.size(), first + o.nRecordsPerBlock);
        // Two bytes are kept free for the block count, which is known only once all records of the
        // group are in.
        std::vector<uint8_t> block(2, 0);
        // Starts empty for each group, so the first headword is stored in full and a group can be
        // read without the one before it.
        std::vector<uint8_t> prev;
        for (size_t k = first; k < last; ++k) {
            const PDIC_BUILD_RECORD& r = records[k];
            const std::vector<uint8_t> head = Encode(r.head, o.bBocu);
            size_t c = 0;
            // Counts the leading bytes shared with the headword before, up to 255 because the
            // count is stored in one byte. For ab followed by abc it is 2, and only c is stored.
            while (c < prev.size() && c < head.size() && c < 255 && prev[c] == head[c])
                ++c;
            if (k == first) {
                // The index holds the physical number of the group's first block, followed by its
                // first headword and a zero.
                AppendLE(index, nPhysical, o.bBlock32 ? 4 : 2);
                index.insert(index.end(), head.begin(), head.end());
                index.push_back(0);
            }
            std::vector<uint8_t> body = Encode(r.trans, o.bBocu);
            if (r.bExtended) {
                body.push_back(0);
                if (r.nBinaryField > 0) {
                    // This field carries its length in front instead of a closing zero, in the
                    // same width as the record lengths.
                    body.push_back(0x14);
                    AppendLE(body, r.nBinaryField, nLenWidth);
                    body.insert(body.end(), r.nBinaryField, 0xAB);
                }
                for (int nType : {1, 2}) {
                    const std::u16string& t = nType == 1 ? r.example : r.pron;
                    if (t.empty())
                        continue;
                    body.push_back(uint8_t(nType));
                    const std::vector<uint8_t> b = Encode(t, o.bBocu);
                    body.insert(body.end(), b.begin(), b.end());
                    body.push_back(0);
                }
                if (r.bEndMark)
                    body.push_back(0x80);
            }
            const uint8_t attr = uint8_t((r.nLevel & 0x0F) | (r.bExtended ? 0x10 : 0));
            const size_t nTail = head.size() - c;
            std::vector<uint8_t> rec;
            if (o.bBocu) {
                // The length leaves out itself, the shared count and the attribute byte. For abc
                // after ab with a body of 10 bytes it is 1 + 1 + 10 = 12.
                AppendLE(rec, nTail + 1 + body.size(), nLenWidth);
                rec.push_back(uint8_t(c));
                rec.push_back(attr);
                rec.insert(rec.end(), head.begin() + long(c), head.end());
                rec.push_back(0);
            } else {
                // Here the attribute follows the headword's zero and is counted, hence the second
                // + 1: the same record has length 13.
                AppendLE(rec, nTail + 1 + 1 + body.size(), nLenWidth);
                rec.push_back(uint8_t(c));
                rec.insert(rec.end(), head.begin() + long(c), head.end());
                rec.push_back(0);
                rec.push_back(attr);
            }
            rec.insert(rec.end(), body.begin(), body.end());
            block.insert(block.end(), rec.begin(), rec.end());
            prev = head;
        }
        // A length of zero marks the end of the records in this group.
        AppendLE(block, 0, nLenWidth);
        // Rounds up to whole blocks: 70 bytes at a block size of 64 need 2 blocks and are padded
        // to 128.
        const size_t nCount = (block.size() + nBs - 1) / nBs;
        // The top bit tells of four-byte lengths, which leaves 15 bits for the count.
        PutLE(block, 0, nCount | (o.bWideLengths ? 0x8000 : 0), 2);
        block.resize(nCount * nBs, 0);
        data.insert(data.end(), block.begin(), block.end());
        // Moves on by the blocks really used, so the next index entry points behind a group that
        // spans several.
        nPhysical += uint32_t(nCount);
        ++nEntries;
    }
    // Even an empty record list gets one index block, filled with zeros.
    const size_t nIndexBlocks = std::max<size_t>(1, (index.size() + nBs - 1) / nBs);
    index.resize(nIndexBlocks * nBs, 0);

    // nHeaderSize must reach past the last field written below, because neither PutLE nor the
    // direct writes check the size.
    std::vector<uint8_t> file(o.nHeaderSize, 0);
    std::memset(file.data(), ' ', 13);
    std::memcpy(file.data() + (o.bSignatureAt24 ? 24 : 13), kSignature, sizeof(kSignature) - 1);
    const PDIC_FIELD_AT at = PDicFieldsAt(o.nMajor);
    PutLE(file, 140, (uint32_t(o.nMajor) << 8) | uint32_t(o.nMinor), 2);
    PutLE(file, 142, 248, 2);
    PutLE(file, 144, 10000, 2);
    PutLE(file, 146, nBs, 2);
    PutLE(file, 148, nIndexBlocks, 2);
    PutLE(file, 150, o.nHeaderSize, 2);
    PutLE(file, 160, records.size(), 4);
    file[165] = o.bBocu ? 0x08 : 0x00;
    file[166] = 1;
    file[at.os] = o.bBocu ? 0x20 : 0x00;
    PutLE(file, at.extheader, o.nExtHeader, 4);
    file[at.blkbit] = o.bBlock32 ? 1 : 0;
    PutLE(file, at.nindex2, nEntries, 4);
    PutLE(file, at.nblock2, nPhysical, 4);
    // The data must come last: PDicBlockOffset adds up header, extension and index to find its
    // start.
    file.insert(file.end(), index.begin(), index.end());
    file.insert(file.end(), o.nExtHeader, 0);
    file.insert(file.end(), data.begin(), data.end());
    if (pnIndexEntries)
        *pnIndexEntries = nEntries;
    return file;
}

}  // namespace qxtest
