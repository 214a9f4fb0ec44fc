// Dictzip.cpp -- dzOpen, dzRead and dzClose over CDictzip.
// The buffer is grown only after the range has been checked against the
// file, so a forged size never allocates more than the file can hold.
#include "storage/Dictzip.h"

int dzOpen(const std::filesystem::path& path, DICTZIP* pState)
{
    if (!pState)
        return -1;
    dzClose(pState);
    auto pReader = std::make_unique<CDictzip>();
    if (!pReader->Open(path, 0))
        return -1;
    pState->pReader = std::move(pReader);
    return 0;
}

const char* dzRead(DICTZIP* pState, uint64_t nOffset, size_t nSize)
{
    if (!pState || !pState->pReader)
        return nullptr;
    const uint64_t nAll = pState->pReader->Size();
    if (nOffset > nAll || nAll - nOffset < nSize)
        return nullptr;
    if (pState->buffer.size() < nSize + 1)
        pState->buffer.resize(nSize + 1);
    if (!pState->pReader->Read(nOffset, nSize, reinterpret_cast<uint8_t*>(pState->buffer.data())))
        return nullptr;
    pState->buffer[nSize] = 0;
    return pState->buffer.data();
}

void dzClose(DICTZIP* pState)
{
    if (!pState)
        return;
    pState->pReader.reset();
    pState->buffer.clear();
    pState->buffer.shrink_to_fit();
}
