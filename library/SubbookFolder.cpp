// SubbookFolder.cpp -- locating a subbook's folder beside its catalog.
// Directory names in catalogs are Shift_JIS (in practice ASCII, often upper
// case while the copy on disk is lower case), padded with blanks.
#include "library/SubbookFolder.h"
#include <cstring>
#include "text/PathText.h"
#include "storage/FileFind.h"
#include "text/JCode.h"

std::string TrimmedDirName(const char* szDir, size_t nMax)
{
    std::string s(szDir, strnlen(szDir, nMax));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool IsPlainFileName(const std::string& name)
{
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

std::filesystem::path SubbookFolder(const std::filesystem::path& catalogPath, const SUBBOOK_INFO& subbook)
{
    std::string dir = TrimmedDirName(subbook.dirName, sizeof(subbook.dirName) - 1);
    if (!IsPlainFileName(dir))
        return std::filesystem::path();
    char16_t wide[sizeof(subbook.dirName) + 1] = {};
    _mbstowcs(wide, dir.c_str(), int(dir.size()));
    // The directory name is Shift_JIS text of the catalog.
    std::filesystem::path folder = catalogPath.parent_path() / ToFsPath(std::u16string(wide));
    std::filesystem::path found = ResolvePathNoCase(folder);
    return found.empty() ? folder : found;
}
