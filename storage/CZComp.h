// CZComp.h -- turns one book file into an EBZip file and back, checks the
// checksum of an EBZip file and finds the EPWING compression version of a
// book's text file from its catalog.
// Each operation starts by clearing the result record, opens one block
// reader on its input, closes it before returning and writes at most one
// output file. The result record stays valid until the next operation or the
// object's destruction. Paths are UTF-16 (at most 260 units); on this
// platform they are handed to the file system as UTF-8.
#pragma once
#include <cstdint>

// Most keep-plain ranges one compression collects.
inline constexpr int kZCompMaxRanges = 64;

// One page range kept uncompressed by the optimisation of zCompress: first
// and last page, both included.
struct ZCOMP_Range
{
    uint32_t first = 0;
    uint32_t last = 0;
};

// Outcome of one operation (GetInfo).
struct ZCOMP_Info
{
    int32_t sliceSize = 0;          // 2048 << level
    uint8_t level = 0;              // zip level 0-5
    uint8_t indexWidth = 0;         // bytes per slice-index entry, 2-5
    uint32_t crc = 0;               // Adler-32 of the uncompressed content (compression)
    int64_t orgSize = 0;            // size of the uncompressed content
    int64_t fileSize = 0;           // compression: file written; uncompression: input file
    char16_t outPath[260] = {};     // path of the file written, NUL-terminated
    int32_t error = 0;              // outcome code, kZComp* below
    const ZCOMP_Range* pRanges = nullptr;  // keep-plain ranges, owned by the CZComp
    int32_t nRanges = 0;
};

// Outcome codes (ZCOMP_Info::error).
enum : int32_t
{
    kZCompDone = 0,
    kZCompCannotRead = 1,       // input attributes unreadable or the block reader cannot open it
    kZCompNothingToDo = 2,      // compression: already EBZip, or no content
    kZCompBadChecksum = 3,      // uncompression: content checksum differs from the stored one
    kZCompBadLevel = 4,         // compression: level outside 0-5
    kZCompOnCdrom = 5,          // the output lies on a CD-ROM file system
    kZCompBadIndex = 6,         // no memory, or the slice index did not reach its computed size
    kZCompCannotWrite = 7,      // the output cannot be created or written
    kZCompSameFile = 8,         // the file would be copied or written onto itself
};

// Flags of zCompress's optimize argument: index areas left uncompressed.
enum : int
{
    kZCompKeepIndexPage = 1,    // page 1
    kZCompKeepWordIndex = 2,    // ids 0x90, 0x91, 0x92
    kZCompKeepEndIndex = 4,     // ids 0x70, 0x71, 0x72
    kZCompKeepCrossIndex = 8,   // id 0x80
    kZCompKeepKeywordIndex = 16,// id 0x81
    kZCompKeepComplex = 32,     // id 0xFF and the areas its page lists (0x71, 0x91, 0xA1)
};

class CZComp
{
public:
    CZComp();
    virtual ~CZComp();
    CZComp(const CZComp&) = delete;
    CZComp& operator=(const CZComp&) = delete;

    // Compresses infname at level (0-5) into outfname (a folder, or null for
    // the input's own folder). ver is handed to the block reader's zOpen.
    // keep non-zero keeps the input; copytree non-zero repeats the input's
    // folders below outfname; optimize is a set of kZCompKeep* flags.
    // -1 when the output was not written correctly (outcomes 6, 7, 8 or a
    // failed copy); otherwise 0, with the outcome in GetInfo()->error.
    int zCompress(const char16_t* infname, const char16_t* outfname, int level, int ver,
                  int keep, int copytree, int optimize);
    // Writes the uncompressed content of infname (any form the block reader
    // reads) as a plain file ".org", or copies a plain input. -1 on outcome
    // 3, 7 or 8, an unreadable page, or a failed copy; otherwise 0.
    int zUncompress(const char16_t* infname, const char16_t* outfname, int ver, int keep,
                    int tree);
    // 0 when infname is an EBZip file whose checksum is right; -1 otherwise.
    int zCheckCRC(const char16_t* infname);
    // The record of the last operation; valid while this object lives.
    ZCOMP_Info* GetInfo();

    // Number of threads that deflate slices; 0 (the default) uses one per
    // core. The output does not depend on it.
    void SetThreadCount(int nThreads);

private:
    ZCOMP_Info m_info;
    ZCOMP_Range m_ranges[kZCompMaxRanges];
    int m_nThreads = 0;
};
