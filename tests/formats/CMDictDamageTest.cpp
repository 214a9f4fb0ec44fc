// CMDictDamageTest.cpp -- damaged MDict files: every count, size and offset
// the file claims is checked before use, so a damaged file fails to open or
// fails the one lookup that needs the damaged block, and never reads out of
// bounds, allocates what a number claims or loops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MDictTestFiles.h"
#include "formats/CMDict.h"

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildLayout;
using qxtest::MDictBuildOptions;

namespace {

// Damages well-formed MDict files at known places and checks how the reader reacts. A builder
// makes the good file and reports where its sections lie; each test copies it, changes some bytes,
// writes it out and opens it. Damage to the header or the block tables must stop the open, while
// damage inside one block must spoil just the lookups that use it. The last test drops the precise
// expectations and tries every cut and every changed byte.
std::vector<MDictBuildEntry> SmallEntries()
{
    std::vector<MDictBuildEntry> out;
    // Numbering from 10 keeps all keys the same length, so their text order, word10 to word21, is
    // also their numeric order.
    for (int i = 0; i < 12; ++i)
        out.push_back({"word" + std::to_string(10 + i), "text of word " + std::to_string(10 + i)});
    return out;
}

// Overwrites nWidth bytes in place, highest byte first: 0x7FFF with width 2 writes 7F FF. The
// buffer is not enlarged, so the whole field must already lie inside it.
void PutBE(std::vector<uint8_t>& b, size_t nAt, uint64_t v, int nWidth)
{
    for (int i = 0; i < nWidth; ++i)
        b[nAt + size_t(i)] = uint8_t(v >> (8 * (nWidth - 1 - i)));
}

struct OpenCase
{
    const char* szName;
    // Gets a private copy of the good file, which it may also shorten, and the layout that says
    // where each field starts.
    std::function<void(std::vector<uint8_t>&, const MDictBuildLayout&)> damage;
};

TEST(CMDictDamage, OpenFails)
{
    // The offsets follow the version 2 layout of 8-byte numbers. From the key section: block count
    // at 0, decompressed information size at 16, stored size at 24, key blocks total at 32. From
    // the record section: block count at 0, information size at 16, blocks total at 24, then the
    // first block's stored and decompressed sizes at 32 and 40.
    const OpenCase kCases[] = {
        {"empty file", [](auto& b, auto&) { b.clear(); }},
        {"cut inside the header length", [](auto& b, auto&) { b.resize(3); }},
        {"header length past the end", [](auto& b, auto&) { PutBE(b, 0, 0xFFFFFFF0u, 4); }},
        {"header checksum wrong", [](auto& b, auto& l) { b[l.nKeySection - 1] ^= 0x01; }},
        {"key block count beyond the information", [](auto& b, auto& l) { PutBE(b, l.nKeySection, 1u << 30, 8); }},
        {"key block count one too many", [](auto& b, auto& l) { PutBE(b, l.nKeySection, 4, 8); }},
        {"key information size past the end", [](auto& b, auto& l) { PutBE(b, l.nKeySection + 24, uint64_t(1) << 40, 8); }},
        {"key blocks total past the end", [](auto& b, auto& l) { PutBE(b, l.nKeySection + 32, uint64_t(1) << 40, 8); }},
        {"key blocks total too small for the blocks", [](auto& b, auto& l) { PutBE(b, l.nKeySection + 32, 20, 8); }},
        {"key information decompressed size huge", [](auto& b, auto& l) { PutBE(b, l.nKeySection + 16, uint64_t(1) << 40, 8); }},
        {"key information decompressed size one short", [](auto& b, auto& l) {
             // Reads the true size back, highest byte first, because being wrong by exactly one
             // needs the real value.
             uint64_t n = 0;
             for (int i = 0; i < 8; ++i)
                 n = (n << 8) | b[l.nKeySection + 16 + size_t(i)];
             PutBE(b, l.nKeySection + 16, n - 1, 8);
         }},
        {"key information of an unknown compression", [](auto& b, auto& l) { b[l.nKeyInfo] = 7; }},
        {"key information checksum wrong", [](auto& b, auto& l) { b[l.nKeyInfo + 4] ^= 0x10; }},
        {"key information data damaged", [](auto& b, auto& l) { b[l.nKeyInfo + 12] ^= 0xFF; }},
        {"record block count huge", [](auto& b, auto& l) { PutBE(b, l.nRecordSection, uint64_t(1) << 60, 8); }},
        {"record information size disagrees", [](auto& b, auto& l) { PutBE(b, l.nRecordSection + 16, 8, 8); }},
        {"record blocks total past the end", [](auto& b, auto& l) { PutBE(b, l.nRecordSection + 24, uint64_t(1) << 40, 8); }},
        {"record block stored size above 32 bits", [](auto& b, auto& l) { PutBE(b, l.nRecordSection + 32, uint64_t(1) << 33, 8); }},
        {"record block claims a huge decompressed size", [](auto& b, auto& l) { PutBE(b, l.nRecordSection + 40, uint64_t(1) << 40, 8); }},
        {"file cut inside the record blocks", [](auto& b, auto&) { b.resize(b.size() - 3); }},
    };
    MDictBuildOptions opt;
    // Twelve entries at four per block give three key blocks, which is why a stated count of 4 is
    // one too many.
    opt.nKeysPerBlock = 4;
    opt.nRecordBlockBytes = 64;
    MDictBuildLayout lay;
    // The layout describes this exact build; its offsets hold for the copies until a case changes
    // the length.
    const std::vector<uint8_t> good = qxtest::BuildMDict(SmallEntries(), opt, &lay);
    for (const OpenCase& c : kCases) {
        // A fresh copy for every row, so that damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes, lay);
        qxtest::CTempDir dir;
        qxtest::WriteFileBytes(dir.Path() / "bad.mdx", bytes);
        CMDict d;
        EXPECT_FALSE(d.Open(dir.Path() / "bad.mdx")) << c.szName;
        // A failed open must also leave a message for the caller.
        EXPECT_FALSE(d.Error().empty()) << c.szName;
    }
}

TEST(CMDictDamage, KeySectionFailuresAreNamed)
{
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 4;
    // Stored without compression, so a field inside the key information can be overwritten
    // directly at a known offset.
    opt.nCompression = 0;
    MDictBuildLayout lay;
    const std::vector<uint8_t> good = qxtest::BuildMDict(SmallEntries(), opt, &lay);
    struct Case { const char* szName; size_t nAt; uint64_t nValue; int nWidth; const char* szError; };
    // Stored key information starts 8 bytes into its block: entries (8), then
    // the first key's length (2).
    const Case kCases[] = {
        {"fewer blocks stated than listed", lay.nKeySection, 2, 8, " key_num_blocks != 2:\n"},
        {"first key past the information", lay.nKeyInfo + 8 + 8, 0x7FFF, 2, " error in read_keyword_sect; first_size : 32767:\n"},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = good;
        PutBE(bytes, c.nAt, c.nValue, c.nWidth);
        qxtest::CTempDir dir;
        qxtest::WriteFileBytes(dir.Path() / "bad.mdx", bytes);
        CMDict d;
        EXPECT_FALSE(d.Open(dir.Path() / "bad.mdx")) << c.szName;
        // The whole message is compared, including its leading space and final line break, so any
        // change of wording shows up here.
        EXPECT_EQ(d.Error(), c.szError) << c.szName;
    }
}

TEST(CMDictDamage, RegistrationKeyEncryptionIsRefused)
{
    // Both values have the lowest bit set; 3 adds the second bit, which must not hide the first.
    for (int nEncrypted : {1, 3}) {
        qxtest::CTempDir dir;
        MDictBuildOptions opt;
        opt.nEncrypted = nEncrypted;
        CMDict d;
        EXPECT_FALSE(d.Open(qxtest::WriteMDict(dir, "enc.mdx", SmallEntries(), opt))) << nEncrypted;
        // The message has to name the registration key, so that the user learns why an undamaged
        // file will not open.
        EXPECT_NE(d.Error().find("registration key"), std::string::npos) << nEncrypted;
    }
}

TEST(CMDictDamage, DamagedBlocksFailTheirLookupsOnly)
{
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 4;
    opt.nRecordBlockBytes = 64;
    MDictBuildLayout lay;
    const std::vector<uint8_t> good = qxtest::BuildMDict(SmallEntries(), opt, &lay);
    // The code below uses the first block's size and expects separate first, middle and last
    // blocks, so the build must really have been split.
    ASSERT_GE(lay.aKeyBlockSizes.size(), 3u);
    ASSERT_GE(lay.aRecordBlockSizes.size(), 2u);
    qxtest::CTempDir dir;

    // The second key block's checksum: its keys are not found, the others are.
    std::vector<uint8_t> bytes = good;
    // Skips the first block by its stored size, then 4 bytes of compression type, to reach the
    // second block's checksum.
    bytes[lay.nKeyBlocks + lay.aKeyBlockSizes[0] + 4] ^= 0x01;
    qxtest::WriteFileBytes(dir.Path() / "key.mdx", bytes);
    CMDict d;
    // The open succeeds because damage inside a key block does not show until a lookup needs that
    // block.
    ASSERT_TRUE(d.Open(dir.Path() / "key.mdx"));
    EXPECT_EQ(qxtest::SearchKeys(d, "word10", true).size(), 1u);
    // word15 is the sixth key and falls in the second block, word14 to word17; word10 and word21
    // lie in the blocks on either side.
    EXPECT_EQ(qxtest::SearchKeys(d, "word15", true).size(), 0u);
    EXPECT_EQ(qxtest::SearchKeys(d, "word21", true).size(), 1u);

    // The first record block's checksum: its records cannot be read.
    bytes = good;
    // The key blocks are intact in this copy, so the search still finds the word and the failure
    // comes when its text is read.
    bytes[lay.nRecordBlocks + 4] ^= 0x01;
    qxtest::WriteFileBytes(dir.Path() / "rec.mdx", bytes);
    CMDict r;
    ASSERT_TRUE(r.Open(dir.Path() / "rec.mdx"));
    std::vector<MDictHit> hits;
    ASSERT_EQ(r.Search("word10", true, 0, &hits, nullptr), 1);
    std::string text;
    EXPECT_FALSE(r.GetRecordText(hits[0].nRecord, &text));
    // A failed read must not leave partial text behind.
    EXPECT_TRUE(text.empty());
    // The search has to replace the earlier hits; if it added to them, hits[0] would still be
    // word10 and the next read would fail.
    ASSERT_EQ(r.Search("word21", true, 0, &hits, nullptr), 1);
    EXPECT_TRUE(r.GetRecordText(hits[0].nRecord, &text));
    // Positions far beyond the file's contents are refused, for records here and for keys below.
    EXPECT_FALSE(r.GetRecordText(uint64_t(1) << 40, &text));
    EXPECT_FALSE(r.GetKeyText(uint64_t(1) << 40, &text));
}

// Every cut of the file fails to open; every flipped byte gives a result
// (opened or not) without a fault. Run under the sanitizers this is the
// bounds check of every read.
TEST(CMDictDamage, EveryCutAndEveryFlippedByte)
{
    // Runs on both format versions, whose section layouts differ.
    for (double dVersion : {2.0, 1.2}) {
        MDictBuildOptions opt;
        opt.dVersion = dVersion;
        // Small blocks give the file many headers and boundaries, so more of the cuts and changes
        // fall on structure.
        opt.nKeysPerBlock = 5;
        opt.nRecordBlockBytes = 40;
        const std::vector<uint8_t> good = qxtest::BuildMDict(SmallEntries(), opt);
        qxtest::CTempDir dir;
        const auto path = dir.Path() / "cut.mdx";
        // Starts with the empty file and stops one byte short of the full length, so each of these
        // files lacks its end.
        for (size_t n = 0; n < good.size(); ++n) {
            qxtest::WriteFileBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
            CMDict d;
            EXPECT_FALSE(d.Open(path)) << "cut at " << n << " of version " << dVersion;
        }
        for (size_t n = 0; n < good.size(); ++n) {
            std::vector<uint8_t> bytes = good;
            // The mask is not zero, so the byte always changes, and it touches both high and low
            // bits.
            bytes[n] ^= 0xA5;
            qxtest::WriteFileBytes(path, bytes);
            CMDict d;
            // Either outcome is accepted, since a changed byte may land where it does no
            // structural harm.
            if (!d.Open(path))
                continue;
            std::vector<MDictHit> hits;
            // A prefix search for the letter all the keys start with, to reach as many key blocks
            // as the damaged file allows.
            d.Search("w", false, 0, &hits, nullptr);
            std::string s;
            for (const MDictHit& h : hits) {
                // Results are ignored on purpose: the calls are there to push damaged positions
                // and sizes through the reading code.
                d.GetKeyText(h.nKeyPos, &s);
                d.GetRecordText(h.nRecord, &s);
            }
        }
    }
}

}  // namespace
