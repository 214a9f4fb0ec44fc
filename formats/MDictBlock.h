// MDictBlock.h -- the compressed blocks of an MDict file (key block
// information, key blocks, record blocks) and the scrambling of the key
// block information. Stateless; thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CMDictFile;

inline constexpr size_t kMDictBlockHead = 8;   // type (4 bytes) + Adler-32 (4 bytes)
enum : uint32_t
{
    kMDictBlockNone = 0,
    kMDictBlockLzo = 1,
    kMDictBlockZlib = 2,
};

// Decodes the block of nSize stored bytes at p into exactly nDecomp bytes
// in *pOut. 1 on success; 0 for an unknown type, a size the block cannot
// hold (checked before anything is allocated), failed decompression or a
// checksum mismatch (LZO and zlib blocks). *pOut is cleared on failure.
int MDictDecodeBlock(const uint8_t* p, size_t nSize, size_t nDecomp, std::vector<uint8_t>* pOut);

// Reads the nStored bytes of a block at nOffset of the file and decodes
// them as MDictDecodeBlock does. 1 on success; 0 when the range does not lie
// in the file or the block does not decode (*pOut cleared).
int MDictReadBlock(const CMDictFile& file, uint64_t nOffset, uint64_t nStored, uint64_t nDecomp,
                   std::vector<uint8_t>* pOut);

// Undoes the scrambling of a key block information block in place: bytes
// from offset 8 on. Blocks shorter than 8 bytes are left alone.
void MDictUnscramble(uint8_t* p, size_t nSize);
