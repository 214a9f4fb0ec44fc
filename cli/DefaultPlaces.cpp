// DefaultPlaces.cpp -- the default dictionary folders and the configuration
// file's switches.
#include "DefaultPlaces.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "DictNames.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

const CConfigFile& ToolConfig()
{
    static const CConfigFile config = [] {
        CConfigFile c;
        const std::string path = CConfigFile::DefaultPath();
        const char* szHome = std::getenv("HOME");
        if (!path.empty() && c.Load(path, szHome ? szHome : ""))
            for (const std::string& line : c.ProblemLines(path))
                std::fprintf(stderr, "quillex: %s\n", line.c_str());
        return c;
    }();
    return config;
}

std::vector<fs::path> DefaultDictFolders()
{
    std::vector<fs::path> candidates;
    const char* szData = std::getenv("XDG_DATA_HOME");
    const char* szHome = std::getenv("HOME");
    if (szData && szData[0] == '/')
        candidates.push_back(fs::path(szData) / "quillex" / "dicts");
    else if (szHome && szHome[0])
        candidates.push_back(fs::path(szHome) / ".local" / "share" / "quillex" / "dicts");
    if (szHome && szHome[0])
        candidates.push_back(fs::path(szHome) / ".stardict" / "dic");
    for (const char* szFolder : {"/usr/share/stardict/dic", "/usr/share/dictd", "/usr/share/quillex/dicts"})
        candidates.push_back(szFolder);
    std::vector<fs::path> folders;
    for (const fs::path& p : candidates) {
        std::error_code ec;
        if (fs::is_directory(p, ec))
            folders.push_back(p);
    }
    return folders;
}

std::vector<fs::path> DictionaryFolders()
{
    const CConfigFile& config = ToolConfig();
    if (config.Folders().empty())
        return DefaultDictFolders();
    std::vector<fs::path> folders;
    for (const std::string& f : config.Folders()) {
        std::error_code ec;
        if (fs::is_directory(f, ec))
            folders.push_back(f);
        else
            std::fprintf(stderr, "quillex: %s: no such folder (named in the configuration)\n", f.c_str());
    }
    return folders;
}

namespace {

// The dictionary name stands for: its unique short name first, then the
// first with that full name, or the one whose file is name; -1 for none.
int Find(Quillex::Dictionary& d, const std::string& name)
{
    const std::vector<std::string> shortNames = DictionaryShortNames(d);
    for (size_t i = 0; i < shortNames.size(); ++i)
        if (shortNames[i] == name)
            return int(i);
    for (int i = 0; i < int(shortNames.size()); ++i) {
        if (name.find('/') != std::string::npos ? Utf16ToUtf8(d.GetCatalog(i)) == name
                                                : Utf16ToUtf8(d.GetDictionaryName(i)) == name)
            return i;
    }
    return -1;
}

}  // namespace

int ApplyConfiguration(Quillex::Dictionary& d, const CConfigFile& config)
{
    // A name that stands for no dictionary is said: a misspelt one would
    // otherwise change nothing without a word.
    const auto unknown = [](const char* szKey, const std::string& name) {
        std::fprintf(stderr, "quillex: configuration: %s names no dictionary here: '%s'\n", szKey, name.c_str());
    };
    for (const std::string& name : config.Disabled()) {
        const int i = Find(d, name);
        if (i >= 0)
            d.DelDictionary(i);
        else
            unknown("disable", name);
    }
    // The last named goes to the front first, so the first named ends first.
    for (auto it = config.Order().rbegin(); it != config.Order().rend(); ++it) {
        const int i = Find(d, *it);
        if (i > 0)
            d.MoveDictionary(i, 0);
        else if (i < 0)
            unknown("order", *it);
    }
    return d.GetDictionaryCount();
}
