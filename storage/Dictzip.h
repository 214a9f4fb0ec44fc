// Dictzip.h -- the standalone dictzip reader for compressed sources read by
// byte range (.dsl.dz): dzOpen, dzRead, dzClose over one DICTZIP state.
// The state owns its reader and the buffer dzRead returns; a pointer from
// dzRead stays valid until the next dzRead or dzClose on the same state.
// A file that is not gzip does not open; gzip without a chunk table opens
// and is inflated whole at the first read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "storage/CDictzip.h"

struct DICTZIP
{
    std::unique_ptr<CDictzip> pReader;   // null when not open
    std::vector<char> buffer;            // the last range read, NUL-terminated
};

// 0 on success; -1 when the file is missing, cannot be opened, is not gzip
// or has a damaged header.
int dzOpen(const std::filesystem::path& path, DICTZIP* pState);

// Pointer to nSize uncompressed bytes from nOffset followed by a NUL, or
// null when the state is not open or the range cannot be read whole.
const char* dzRead(DICTZIP* pState, uint64_t nOffset, size_t nSize);

// Closes the file and frees the tables, the cache and the buffer.
void dzClose(DICTZIP* pState);
