// DictNames.h -- the names the tool gives the dictionaries of a group: one
// unique short name each, used alike by list, search messages, the
// configuration file and the DICT server (a short name the user set in the
// group file wins when it is a usable name; otherwise the subbook folder of
// a book or the file name of any other dictionary, without extensions, made
// safe; a name taken already gets "-2", "-3"), and the kind of each
// dictionary by name.
#pragma once
#include <string>
#include <vector>

namespace Quillex {
class Dictionary;
}

std::vector<std::string> DictionaryShortNames(Quillex::Dictionary& d);

// "EB", "EPWING", "PDIC", "DSL", "user", "StarDict", "MDict", "dictd";
// "unknown".
std::string DictionaryKind(Quillex::Dictionary& d, int nDict);
