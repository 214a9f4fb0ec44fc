// FileFind.h -- finding book files on a case-sensitive file system.
// Books come from CD-ROMs whose names are upper case, lower case or mixed,
// and copies often keep an ISO 9660 version suffix ";1" or a trailing "."
// ("HONMON.;1", "CATALOGS;1"). These helpers compare names ignoring ASCII
// case and such suffixes. They only look; nothing is created or changed.
// Every function returns an empty path when nothing matches.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// name without a trailing ";1" and then without trailing dots.
std::string StripCdromSuffix(std::string_view name);

// 1 when the two names are equal ignoring ASCII case and CD-ROM suffixes.
int SameBookName(std::string_view a, std::string_view b);

// The entry of folder whose name equals name (exact match first).
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

// path itself when it exists, else the existing path whose components each
// match ignoring case and CD-ROM suffixes (the root is taken as it is).
std::filesystem::path ResolvePathNoCase(const std::filesystem::path& path);

// The book file relative (e.g. "DATA/HONMON") below folder, looked for as
// named and then with ".ebz" appended, each through ResolvePathNoCase.
std::filesystem::path FindBookFile(const std::filesystem::path& folder, std::string_view relative);
