// CFormatStarDict.cpp -- a StarDict dictionary (.ifo) behind the book reader.
// Queries arrive in UTF-16 and are handed to the format as UTF-8; the text at
// an address is addressed by data offset and size; the title is the headword of
// the side record. Every operation below but HaveSearchMethod is a placeholder
// that answers its failure value until the format's reader is built.
#include "reader/CFormatStarDict.h"

CFormatStarDict::CFormatStarDict() = default;

CFormatStarDict::~CFormatStarDict() = default;

int CFormatStarDict::ReadCatalogRecord(const std::filesystem::path&, SUBBOOK_INFO&)
{
    return 0;   // placeholder: the record is read once the format's reader exists
}

int CFormatStarDict::Open(const std::filesystem::path&)
{
    return 0;   // placeholder: opening needs the format's reader
}

void CFormatStarDict::Close()
{
    // placeholder: nothing is open until the format's reader exists
}

int CFormatStarDict::IsOpen() const
{
    return 0;   // placeholder: never open yet
}

int CFormatStarDict::WordSearch(const char16_t*, int, int)
{
    return 0;   // placeholder: no hits until the format's search is built
}

int CFormatStarDict::FullTextSearch(const char16_t*, EB_PROGRESS, void*, int, const std::atomic<int>&)
{
    return 0;   // placeholder: no hits until the format's scan is built
}

int CFormatStarDict::IsTruncated() const
{
    return 0;   // placeholder: no search ran
}

int CFormatStarDict::DeliverHits(CItemList*)
{
    return 0;   // placeholder: no hits to deliver
}

int CFormatStarDict::GetHitText(const CItemList&, uint32_t, char16_t*, int, int, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatStarDict::GetTextAt(uint32_t, int, char16_t*, int)
{
    return 0;   // placeholder: entry text comes with the format's reader
}

int CFormatStarDict::GetTitle(const CItemList&, uint32_t, char16_t*, int)
{
    return 0;   // placeholder: headwords come with the format's reader
}

int CFormatStarDict::GetInformation(char16_t*, int)
{
    return 0;   // placeholder: the information dump comes with the format's reader
}

int CFormatStarDict::GetCopyright(char16_t*, int)
{
    return 0;   // placeholder: the copyright page will be the dictionary's name (.ifo bookname)
}

int CFormatStarDict::GetMenu(char16_t*, int)
{
    return 0;   // placeholder: a menu page comes with the format's reader
}

int CFormatStarDict::HaveSearchMethod(int nMethod) const
{
    // StarDict dictionaries offer forward and exact searches only.
    return nMethod == kSearchForward || nMethod == kSearchExact ? 1 : 0;
}
