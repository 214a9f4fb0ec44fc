// DictNames.cpp -- short names and kinds of the group's dictionaries.
#include "DictNames.h"

#include <filesystem>

#include "DictProtocol.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

// The engine's dictionary types.
enum : int
{
    kTypeEB = 0,
    kTypeEPWING = 1,
    kTypePDIC = 4,
    kTypeUser = 5,
    kTypeStarDict = 6,
    kTypeMDict = 7,
    kTypeDictd = 8,
};

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> DictionaryShortNames(Quillex::Dictionary& d)
{
    const int n = d.GetDictionaryCount();
    std::vector<std::string> shortNames, fallbacks;
    for (int i = 0; i < n; ++i) {
        shortNames.push_back(Utf16ToUtf8(d.GetShortName(i)));
        // The subbook folder names a book (types 0 and 1); the file name any
        // other dictionary (its directory name is only the name's first bytes).
        const int nType = d.GetEBType(i);
        std::string name = nType == kTypeEB || nType == kTypeEPWING ? Utf16ToUtf8(d.GetDirName(i)) : std::string();
        if (name.empty()) {
            name = std::filesystem::path(Utf16ToUtf8(d.GetCatalog(i))).filename().string();
            // "x.dsl.ebd", "x.ifo": the name without its extensions.
            name = name.substr(0, name.find('.'));
        }
        fallbacks.push_back(name);
    }
    return MakeDictDatabaseNames(shortNames, fallbacks);
}

std::string DictionaryKind(Quillex::Dictionary& d, int nDict)
{
    switch (d.GetEBType(nDict)) {
    case kTypeEB:
        return "EB";
    case kTypeEPWING:
        return "EPWING";
    case kTypePDIC:
        return "PDIC";
    case kTypeUser: {
        std::string file = Utf16ToUtf8(d.GetCatalog(nDict));
        for (char& c : file)
            c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return EndsWith(file, ".dsl.ebd") || EndsWith(file, ".dsl") || EndsWith(file, ".dsl.dz") ? "DSL" : "user";
    }
    case kTypeStarDict:
        return "StarDict";
    case kTypeMDict:
        return "MDict";
    case kTypeDictd:
        return "dictd";
    default:
        return "unknown";
    }
}
