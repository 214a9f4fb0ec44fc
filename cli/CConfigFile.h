// CConfigFile.h -- the tool's configuration file,
// $XDG_CONFIG_HOME/quillex/config (else ~/.config/quillex/config): where to
// look for dictionaries and what is switched off. The group itself stays in
// the library's group file; this only names folders, dictionaries left out,
// the order of those named first, and the default search method and folding.
//
//   # a comment (a line whose first non-blank is '#'); blank lines are skipped
//   folder = ~/dicts            a folder searched for dictionaries (repeatable)
//   disable = jargon            a dictionary left out, by short name, name or file
//   enable = jargon             undoes an earlier disable
//   order = gcide, wn           dictionaries put first, in this order
//   method = exact              forward, backward, exact, keyword, cross, fulltext, combined
//   fold = yes                  yes or no
//
// A line that is not one of these is reported with its number and skipped;
// the rest of the file still counts.
#pragma once
#include <string>
#include <vector>

struct CONFIG_PROBLEM
{
    int nLine = 0;            // from 1
    std::string message;      // "unknown setting 'colour'"
};

class CConfigFile
{
public:
    CConfigFile();
    virtual ~CConfigFile();

    // Reads text (the file's bytes); home replaces a leading "~/" of folders.
    void Parse(const std::string& text, const std::string& home);
    // Reads the file at path; false when there is none (nothing set).
    bool Load(const std::string& path, const std::string& home);

    // The file's path from the environment; empty without XDG_CONFIG_HOME or HOME.
    static std::string DefaultPath();

    const std::vector<std::string>& Folders() const { return m_folders; }
    const std::vector<std::string>& Disabled() const { return m_disabled; }
    const std::vector<std::string>& Order() const { return m_order; }
    const std::string& Method() const { return m_method; }   // empty: not set
    int Fold() const { return m_nFold; }                     // -1 not set, 0 no, 1 yes
    const std::vector<CONFIG_PROBLEM>& Problems() const { return m_problems; }
    // "PATH:LINE: message" of each problem.
    std::vector<std::string> ProblemLines(const std::string& path) const;

private:
    void Setting(int nLine, const std::string& key, const std::string& value, const std::string& home);

    std::vector<std::string> m_folders;
    std::vector<std::string> m_disabled;
    std::vector<std::string> m_order;
    std::string m_method;
    int m_nFold = -1;
    std::vector<CONFIG_PROBLEM> m_problems;
};
