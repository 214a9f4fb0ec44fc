// CEBGroupFile.cpp -- loading and saving the group file of CEBGroup.
// The line format is CGroupFile's. A save writes the whole file to a
// temporary file in the same folder, flushes it to the disk and renames it
// over the old one, so a failed or interrupted save (or a crash right after
// it) leaves either the previous file or the new one, never a part of one.
#include "library/CEBGroup.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include "library/CGroupFile.h"
#include "library/DictEntry.h"
#include "text/PathText.h"
#include "library/TextLines.h"
#include "storage/CFileLock.h"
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
    else if (!e.subbook.szName.empty())
        title = ToUtf8(e.subbook.szName);   // a dictionary of another format: its whole name
    else
        title = ToUtf8(Cp932ToU16String(std::string_view(e.subbook.title, strnlen(e.subbook.title, sizeof(e.subbook.title) - 1))));
    std::string dir(e.subbook.dirName, strnlen(e.subbook.dirName, sizeof(e.subbook.dirName) - 1));
    return CGroupFile::DictionaryLine(ToUtf8(ToU16Path(e.szPath)), e.nDocId, bEBG, title, dir, ToUtf8(e.szAbbr));
}

// Writes text to temp and flushes it to the disk, with the permissions of
// the file it will replace (when that exists): true when all went well.
static bool WriteFileDurably(const fs::path& temp, const fs::path& target, const std::string& text)
{
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
    size_t nDone = 0;
    bool bOk = true;
    while (bOk && nDone < text.size()) {
        ssize_t n = ::write(fd, text.data() + nDone, text.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        bOk = n > 0;
        if (bOk)
            nDone += size_t(n);
    }
    bOk = bOk && ::fsync(fd) == 0;
    return ::close(fd) == 0 && bOk;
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
    // The default folder is made only now, when a file is written into it.
    std::error_code ec;
    if (target.parent_path().lexically_normal() == ToFsPath(m_szFolder).lexically_normal().parent_path())
        fs::create_directories(target.parent_path(), ec);
    // A name of this writer's own: engines of one process may save one
    // group file at once.
    const fs::path temp = UniqueTempName(fs::path(target) += ".tmp");
    if (!WriteFileDurably(temp, target, text)) {
        ::unlink(temp.c_str());
        return 1;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 1;
    }
    m_bModified = false;
    return 1;
}
