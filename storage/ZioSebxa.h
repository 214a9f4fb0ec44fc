// ZioSebxa.h -- S-EBXA books in the block reader: an index file "SSEDINFO"
// listing components, each a data file "SSEDDATA" of compressed 16-page
// blocks. Page 1 is an index page built from the components.
#pragma once
#include <cstdint>
#include <filesystem>

#include "storage/ZioInfo.h"

// Reads the index file (already open in info.file) and finds the data files
// in folder. 0 on success, -1 when the header cannot be read.
int ZioSebxaOpen(ZIO_Info& info, const std::filesystem::path& folder);
// Page info.page into pOut: 2048, or 0 (no page).
int ZioSebxaRead(ZIO_Info& info, uint8_t* pOut);
