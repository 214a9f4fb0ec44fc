// CConfigFile.cpp -- parsing the configuration file: one "key = value" a
// line, blanks around both ignored, CR LF line ends read as LF, a UTF-8 byte
// order mark at the start skipped. Values are taken as they are (no quoting);
// a list value (order) is split at commas.
#include "CConfigFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Counted in bytes after a closing CR is dropped but before blanks are trimmed: 4096 bytes pass,
// 4097 are reported.
constexpr size_t kMaxLine = 4096;
// Setting spells these words out again in its error message, so a change here must be made there
// too.
constexpr const char* kMethods[] = {"forward", "backward", "exact", "keyword", "cross", "fulltext", "combined"};

// Strips spaces and tabs only. The npos test matters: a string of blanks would otherwise reach
// substr with a start past its end, which throws.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

CConfigFile::CConfigFile() = default;
CConfigFile::~CConfigFile() = default;

std::string CConfigFile::DefaultPath()
{
    // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME, which only has to be
    // non-empty.
    const char* szConfig = std::getenv("XDG_CONFIG_HOME");
    if (szConfig && szConfig[0] == '/')
        return std::string(szConfig) + "/quillex/config";
    const char* szHome = std::getenv("HOME");
    if (szHome && szHome[0])
        return std::string(szHome) + "/.config/quillex/config";
    return std::string();
}

// True means the file could be opened, not that its lines were good; bad lines are found in
// Problems().
bool CConfigFile::Load(const std::string& path, const std::string& home)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    Parse(ss.str(), home);
    return true;
}

// Nothing is cleared first: a second call adds to the folders, disabled names and problems of the
// first, while line numbers start again at 1.
void CConfigFile::Parse(const std::string& text, const std::string& home)
{
    size_t nPos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int nLine = 0;
    while (nPos < text.size()) {
        size_t nEnd = text.find('\n', nPos);
        // A last line without a line feed still counts; nPos then lands one past the size and ends
        // the loop.
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string line = text.substr(nPos, nEnd - nPos);
        nPos = nEnd + 1;
        ++nLine;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine) {
            m_problems.push_back({nLine, "line longer than " + std::to_string(kMaxLine) + " bytes"});
            continue;
        }
        if (line.find('\0') != std::string::npos) {
            m_problems.push_back({nLine, "a NUL byte in the line"});
            continue;
        }
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' splits, so "folder = /a=b" gives the key "folder" and the value
        // "/a=b".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            m_problems.push_back({nLine, "not a setting (key = value): '" + line + "'"});
            continue;
        }
        Setting(nLine, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), home);
    }
}

void CConfigFile::Setting(int nLine, const std::string& key, const std::string& value, const std::string& home)
{
    // An empty order is let through because it has a meaning: it clears the list set by an earlier
    // line.
    if (value.empty() && key != "order") {
        m_problems.push_back({nLine, key + " needs a value"});
        return;
    }
    if (key == "folder") {
        // substr(1) keeps the slash: "~/dicts" with home "/home/u" becomes "/home/u/dicts". With
        // an empty home the value falls through and is reported as not absolute.
        if (value.compare(0, 2, "~/") == 0 && !home.empty())
            m_folders.push_back(home + value.substr(1));
        else if (value[0] == '/')
            m_folders.push_back(value);
        else
            m_problems.push_back({nLine, "folder must be an absolute path (or start with ~/): '" + value + "'"});
    } else if (key == "disable") {
        if (std::find(m_disabled.begin(), m_disabled.end(), value) == m_disabled.end())
            m_disabled.push_back(value);
    } else if (key == "enable") {
        // Lines act in file order, so an enable has no effect on a disable that comes after it.
        m_disabled.erase(std::remove(m_disabled.begin(), m_disabled.end(), value), m_disabled.end());
    } else if (key == "order") {
        // The last order line replaces earlier ones whole. Empty items are dropped, so "gcide,
        // ,wn" gives gcide and wn; repeated names stay.
        m_order.clear();
        std::stringstream ss(value);
        for (std::string item; std::getline(ss, item, ',');)
            if (!Trim(item).empty())
                m_order.push_back(Trim(item));
    } else if (key == "method") {
        // The comparison is case-sensitive, and a rejected word leaves the method set by an
        // earlier line in place.
        if (std::find_if(std::begin(kMethods), std::end(kMethods), [&](const char* m) { return value == m; }) ==
            std::end(kMethods))
            m_problems.push_back(
                {nLine, "method must be forward, backward, exact, keyword, cross, fulltext or combined: '" + value + "'"});
        else
            m_method = value;
    } else if (key == "fold") {
        if (value == "yes" || value == "no")
            m_nFold = value == "yes" ? 1 : 0;
        else
            m_problems.push_back({nLine, "fold must be yes or no: '" + value + "'"});
    } else {
        m_problems.push_back({nLine, "unknown setting '" + key + "'"});
    }
}

std::vector<std::string> CConfigFile::ProblemLines(const std::string& path) const
{
    std::vector<std::string> lines;
    for (const CONFIG_PROBLEM& p : m_problems)
        lines.push_back(path + ":" + std::to_string(p.nLine) + ": " + p.message + "; line skipped");
    return lines;
}
