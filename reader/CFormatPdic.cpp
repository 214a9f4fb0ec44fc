// CFormatPdic.cpp -- a PDIC dictionary (.DIC) behind the book reader. Queries
// arrive in UTF-16 and are handed to the format as UTF-16; the text at an
// address is addressed by index entry and record position (the PDIC block and
// position); the title is the headword of the side record. Every operation
// below but HaveSearchMethod is a placeholder that answers its failure value
// until the format's reader is built.
#include "reader/CFormatPdic.h"

CFormatPdic::CFormatPdic() = default;

CFormatPdic::~CFormatPdic() = default;

int CFormatPdic::ReadCatalogRecord(const std::filesystem::path&, SUBBOOK_INFO&)
{
    return 0;   // placeholder: the record is read once the format's reader exists
}

int CFormatPdic::Open(const std::filesystem::path&)
{
    return 0;   // placeholder: opening needs the format's reader
}

void CFormatPdic::Close()
{
    // placeholder: nothing is open until the format's reader exists
}

int CFormatPdic::IsOpen() const
{
    return 0;   // placeholder: never open yet
}

int CFormatPdic::WordSearch(const char16_t*, int, int)
{
    return 0;   // placeholder: no hits until the format's search is built
}

int CFormatPdic::FullTextSearch(const char16_t*, EB_PROGRESS, void*, int, const std::atomic<int>&)
{
    return 0;   // placeholder: no hits until the format's scan is built
}

int CFormatPdic::IsTruncated() const
{
    return 0;   // placeholder: no search ran
}

int CFormatPdic::DeliverHits(CItemList*)
{
    return 0;   // placeholder: no hits to deliver
}

int CFormatPdic::GetHitText(const CItemList&, uint32_t, char16_t*, int, int, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatPdic::GetTextAt(uint32_t, int, char16_t*, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatPdic::GetTitle(const CItemList&, uint32_t, char16_t*, int)
{
    return 0;   // placeholder: headwords come with the format's reader
}

int CFormatPdic::GetInformation(char16_t*, int)
{
    return 0;   // placeholder: the information dump comes with the format's reader
}

int CFormatPdic::GetCopyright(char16_t*, int)
{
    return 0;   // placeholder: the description comes with the format's reader
}

int CFormatPdic::GetMenu(char16_t*, int)
{
    return 0;   // placeholder: a menu page comes with the format's reader
}

int CFormatPdic::HaveSearchMethod(int nMethod) const
{
    // PDIC dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}
