// MDictBuilder.h -- writes small MDict files (.mdx and .mdd) for tests,
// fuzz corpora and benchmarks: versions 2.0 and 1.2, blocks stored, LZO or
// zlib, any number of keys per block, UTF-8, UTF-16, GBK or BIG5, key block
// information scrambled or not. It records where each section starts so
// that tests can damage the file on purpose.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qxtest {

struct MDictBuildEntry
{
    std::string sKey;      // UTF-8 (or GBK/BIG5 bytes for those encodings)
    std::string sRecord;   // UTF-8 text (raw bytes for .mdd files)
};

struct MDictBuildOptions
{
    double dVersion = 2.0;           // 2.0 or 1.2
    uint32_t nCompression = 2;       // 0 stored, 1 LZO, 2 zlib
    size_t nKeysPerBlock = 32;
    size_t nRecordBlockBytes = 65536;
    std::string sEncoding = "UTF-8"; // "UTF-16", "GBK", "BIG5", ...
    bool bMdd = false;               // a resource file: UTF-16 keys, raw records
    bool bScramble = false;          // Encrypted="2"
    int nEncrypted = -1;             // written as given when >= 0 (else 0 or 2)
    bool bSort = true;               // sort keys with ASCII case folded
    bool bSortStripped = false;      // ... and space, '-' and '.' removed first
    std::string sExtraAttributes;    // more header attributes, written as given
    std::string sTitle = "Test dictionary";
};

// Where the sections of the last built file start (byte offsets).
struct MDictBuildLayout
{
    size_t nKeySection = 0;     // key section header
    size_t nKeyInfo = 0;        // key block information
    size_t nKeyInfoSize = 0;
    size_t nKeyBlocks = 0;      // first key block
    std::vector<size_t> aKeyBlockSizes;
    size_t nRecordSection = 0;  // record section header
    size_t nRecordBlocks = 0;   // first record block
    std::vector<size_t> aRecordBlockSizes;
};

// The file's bytes; *pLayout (when given) tells where its parts lie.
std::vector<uint8_t> BuildMDict(std::vector<MDictBuildEntry> entries, const MDictBuildOptions& opt,
                                MDictBuildLayout* pLayout = nullptr);

// n distinct random lowercase words of 3-12 letters with HTML records of
// 80-400 bytes, in order; the same seed gives the same entries.
std::vector<MDictBuildEntry> MakeRandomMDictEntries(size_t n, uint32_t nSeed);

// The ASCII-case-folded order the builder sorts keys in, and the same
// with space, '-' and '.' removed first (bSortStripped).
bool MDictBuildKeyLess(const std::string& a, const std::string& b);
bool MDictBuildStrippedKeyLess(const std::string& a, const std::string& b);

}  // namespace qxtest
