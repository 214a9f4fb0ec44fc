// CGroupFile.h -- the text of a group file (TAVOLET.grp): one line per
// dictionary and "%%key=value" setting lines. Turns file text into the
// dictionaries and settings it names, and formats the lines that a save
// writes. Holds no file; CEBGroup reads and writes the file itself.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One dictionary line as read back.
struct GROUP_LINE
{
    std::filesystem::path szPath;   // absolute when the file gave a relative one
    int nDocId = 0;
    std::u16string szAbbr;     // empty when none
};

class CGroupFile
{
public:
    static constexpr size_t kMaxLine = 254;   // longest line, CR LF included
    static constexpr size_t kMaxPath = 260;   // UTF-16 units of a path field
    static constexpr size_t kMaxAbbr = 30;    // UTF-16 units of an abbreviation

    CGroupFile() = default;
    virtual ~CGroupFile() = default;

    // Reads group-file text. Paths beginning with ".." or "./" are made
    // absolute against baseFolder. Lines without a path or subbook number
    // are skipped; settings other than the known ones are ignored.
    void Parse(std::string_view text, const std::u16string& baseFolder);

    const std::vector<GROUP_LINE>& Lines() const { return m_lines; }
    // The settings read, -1 when the file gave none.
    short nWordInflect = -1;
    short nSearchType = -1;
    short nFindAllDict = -1;

    // The first line a save writes, CR LF included.
    static std::string HeaderLine();
    // One "%%key=value" line, CR LF included.
    static std::string SettingLine(const char* szKey, int nValue);
    // A dictionary line "path|docId|flag|title|dir|abbr|" with CR LF; empty
    // fields are written as "_". When the line would be longer than
    // kMaxLine, the title (which the reader ignores) is shortened at a
    // character boundary, then written as "_"; then the directory name (also
    // ignored) and the abbreviation give way. Empty when even the path and
    // number alone do not fit: such a line could not be read back.
    // All text arguments are UTF-8 except dir, which is copied as stored,
    // and an EBG book's raw title. Separators in the title and dir become
    // blanks and their bytes that are not UTF-8 '?' (the reader ignores
    // both); a '|' in the abbreviation is written as U+FF5C.
    static std::string DictionaryLine(const std::string& path, int nDocId, bool bEBG,
                                      const std::string& title, const std::string& dir,
                                      const std::string& abbr);

private:
    void ReadLine(const std::string& line, bool& bUtf8, const std::u16string& baseFolder);
    void ReadSetting(const std::string& line, bool& bUtf8);

    std::vector<GROUP_LINE> m_lines;
};
