// DefaultPlaces.h -- where a run without --dicts, --dict, --group or --data
// finds its dictionaries: the folders of the configuration file, else those
// of the default folders that exist; and the configuration's switches
// (dictionaries left out, the order of those named first, the default
// search method) applied to the group opened.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "CConfigFile.h"

namespace Quillex {
class Dictionary;
}

// The configuration of this run, read once; its problems were printed to
// standard error ("quillex: PATH:LINE: ...; line skipped") when it was read.
const CConfigFile& ToolConfig();

// $XDG_DATA_HOME/quillex/dicts, ~/.stardict/dic, /usr/share/stardict/dic,
// /usr/share/dictd, /usr/share/quillex/dicts: those that are folders.
std::vector<std::filesystem::path> DefaultDictFolders();

// The configuration's folders when it names any, else DefaultDictFolders().
std::vector<std::filesystem::path> DictionaryFolders();

// Removes the dictionaries the configuration disables and puts those its
// order names first, in that order. A name is a dictionary's unique short
// name (as list shows it), else its full name, else (holding '/') its
// file's path. Returns the number of dictionaries left.
int ApplyConfiguration(Quillex::Dictionary& d, const CConfigFile& config);
