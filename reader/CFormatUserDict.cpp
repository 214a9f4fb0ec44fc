// CFormatUserDict.cpp -- a user dictionary (.EBD, DSL dictionaries included)
// behind the book reader. Queries arrive in UTF-16 and are handed to the format
// as UTF-16; the text at an address is addressed by row id; the title is the
// headword of the side record. Every operation below but HaveSearchMethod is a
// placeholder that answers its failure value until the format's reader is
// built.
#include "reader/CFormatUserDict.h"

CFormatUserDict::CFormatUserDict() = default;

CFormatUserDict::~CFormatUserDict() = default;

int CFormatUserDict::ReadCatalogRecord(const std::filesystem::path&, SUBBOOK_INFO&)
{
    return 0;   // placeholder: the record is read once the format's reader exists
}

int CFormatUserDict::Open(const std::filesystem::path&)
{
    return 0;   // placeholder: opening needs the format's reader
}

void CFormatUserDict::Close()
{
    // placeholder: nothing is open until the format's reader exists
}

int CFormatUserDict::IsOpen() const
{
    return 0;   // placeholder: never open yet
}

int CFormatUserDict::WordSearch(const char16_t*, int, int)
{
    return 0;   // placeholder: no hits until the format's search is built
}

int CFormatUserDict::FullTextSearch(const char16_t*, EB_PROGRESS, void*, int, const std::atomic<int>&)
{
    return 0;   // placeholder: no hits until the format's scan is built
}

int CFormatUserDict::IsTruncated() const
{
    return 0;   // placeholder: no search ran
}

int CFormatUserDict::DeliverHits(CItemList*)
{
    return 0;   // placeholder: no hits to deliver
}

int CFormatUserDict::GetHitText(const CItemList&, uint32_t, char16_t*, int, int, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatUserDict::GetTextAt(uint32_t, int, char16_t*, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatUserDict::GetTitle(const CItemList&, uint32_t, char16_t*, int)
{
    return 0;   // placeholder: headwords come with the format's reader
}

int CFormatUserDict::GetInformation(char16_t*, int)
{
    return 0;   // placeholder: the information dump comes with the format's reader
}

int CFormatUserDict::GetCopyright(char16_t*, int)
{
    return 0;   // placeholder: the description comes with the format's reader
}

int CFormatUserDict::GetMenu(char16_t*, int)
{
    return 0;   // placeholder: a menu page comes with the format's reader
}

int CFormatUserDict::HaveSearchMethod(int nMethod) const
{
    // Forward and exact always; the other methods by the index mask of the
    // store's header, a placeholder until the store is built.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}
