// CEBGroupFile.cpp -- loading and saving the group file of CEBGroup.
// The line format is CGroupFile's. A save writes the whole file to a
// temporary file in the same folder and renames it over the old one, so a
// failed or interrupted save leaves the previous file as it was.
#include "library/CEBGroup.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "library/CGroupFile.h"
#include "library/DictEntry.h"
#include "library/PathText.h"
#include "library/TextLines.h"
#include "text/Cp932.h"
#include "text/JCode.h"

namespace fs = std::filesystem;

int CEBGroup::Load(const std::u16string& path)
{
    Clear();
    m_szGroupFile = path;
    std::string data;
    if (!ReadWholeFile(path, data))
        return 0;
    CGroupFile file;
    file.Parse(data, ExecutableFolder());
    m_nWordInflect = file.nWordInflect;
    m_nSearchType = file.nSearchType;
    m_nFindAllDict = file.nFindAllDict;
    for (const GROUP_LINE& line : file.Lines())
        AddDictionary(line.szPath, line.nDocId, line.szAbbr);
    m_bModified = false;
    return 1;
}

static std::string ToUtf8(const std::u16string& s)
{
    std::string out(s.size() * 3, '\0');
    int n = Utf16ToUtf8(s.data(), int(s.size()), out.data());
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
}

std::string CEBGroup::EntryLine(const DICT_ENTRY& e) const
{
    bool bEBG = e.pReader && e.pReader->IsEBG();
    std::string title;
    if (bEBG)
        title.assign(e.subbook.rawTitle, strnlen(e.subbook.rawTitle, sizeof(e.subbook.rawTitle) - 1));
    else
        title = ToUtf8(Cp932ToU16String(std::string_view(e.subbook.title, strnlen(e.subbook.title, sizeof(e.subbook.title) - 1))));
    std::string dir(e.subbook.dirName, strnlen(e.subbook.dirName, sizeof(e.subbook.dirName) - 1));
    return CGroupFile::DictionaryLine(ToUtf8(e.szPath), e.nDocId, bEBG, title, dir, ToUtf8(e.szAbbr));
}

int CEBGroup::Save(const std::u16string& path)
{
    m_szGroupFile = path;
    return Save();
}

int CEBGroup::Save()
{
    if (m_entries.empty())
        return 0;
    if (!m_bModified)
        return 1;

    std::string text = CGroupFile::HeaderLine();
    for (const auto& pEntry : m_entries)
        text += EntryLine(*pEntry);
    text += CGroupFile::SettingLine("bWordInflect", m_nWordInflect);
    text += CGroupFile::SettingLine("searchType", m_nSearchType);
    text += CGroupFile::SettingLine("bFindAllDict", m_nFindAllDict);

    fs::path target = ToFsPath(m_szGroupFile);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return 1;
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return 1;
    }
    m_bModified = false;
    return 1;
}
