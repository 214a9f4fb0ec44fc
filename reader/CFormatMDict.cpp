// CFormatMDict.cpp -- an MDict dictionary (.mdx with its .mdd files) behind the
// book reader. Queries arrive in UTF-16 and are handed to the format as UTF-8;
// the text at an address is addressed by record position; the title is the
// headword of the side record. Every operation below but HaveSearchMethod is a
// placeholder that answers its failure value until the format's reader is
// built.
#include "reader/CFormatMDict.h"

CFormatMDict::CFormatMDict() = default;

CFormatMDict::~CFormatMDict() = default;

int CFormatMDict::ReadCatalogRecord(const std::filesystem::path&, SUBBOOK_INFO&)
{
    return 0;   // placeholder: the record is read once the format's reader exists
}

int CFormatMDict::Open(const std::filesystem::path&)
{
    return 0;   // placeholder: opening needs the format's reader
}

void CFormatMDict::Close()
{
    // placeholder: nothing is open until the format's reader exists
}

int CFormatMDict::IsOpen() const
{
    return 0;   // placeholder: never open yet
}

int CFormatMDict::WordSearch(const char16_t*, int, int)
{
    return 0;   // placeholder: no hits until the format's search is built
}

int CFormatMDict::FullTextSearch(const char16_t*, EB_PROGRESS, void*, int, const std::atomic<int>&)
{
    return 0;   // placeholder: no hits until the format's scan is built
}

int CFormatMDict::IsTruncated() const
{
    return 0;   // placeholder: no search ran
}

int CFormatMDict::DeliverHits(CItemList*)
{
    return 0;   // placeholder: no hits to deliver
}

int CFormatMDict::GetHitText(const CItemList&, uint32_t, char16_t*, int, int, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatMDict::GetTextAt(uint32_t, int, char16_t*, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatMDict::GetTitle(const CItemList&, uint32_t, char16_t*, int)
{
    return 0;   // placeholder: headwords come with the format's reader
}

int CFormatMDict::GetInformation(char16_t*, int)
{
    return 0;   // placeholder: the information dump comes with the format's reader
}

int CFormatMDict::GetCopyright(char16_t*, int)
{
    return 0;   // placeholder: the description comes with the format's reader
}

int CFormatMDict::GetMenu(char16_t*, int)
{
    return 0;   // placeholder: a menu page comes with the format's reader
}

int CFormatMDict::HaveSearchMethod(int nMethod) const
{
    // MDict dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}
