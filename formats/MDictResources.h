// MDictResources.h -- finding the resources an MDict entry refers to and
// writing them as files. Stateless.
// References: <img src="...">, <a href="sound://...">, <link href="...">
// with quoted values ("file://" is dropped before image names). A value
// that names a scheme (holds ':') is not a resource.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct MDictResourceRef
{
    std::string sKey;    // key in the .mdd: "\" + name, every '/' as '\'
    std::string sFile;   // file name: the name with every '/' and '\' as '_'
};

// Finds the references in *pText and rewrites each reference's value to its
// file name, so the text points at the written files: with an empty
// sUrlPrefix the name replaces the value after any "file://"; otherwise the
// whole value, scheme included, becomes sUrlPrefix + the name written for a
// URL (see MDictUrlName). References whose name is empty, holds a ".."
// component or a control character are left alone and not returned.
std::vector<MDictResourceRef> MDictFindResources(std::string* pText, const std::string& sUrlPrefix = std::string());

// A file name as it stands in a URL inside a quoted HTML attribute: '%',
// '#', '?' and blanks percent-encoded; '&', '"', '\'', '<', '>' as entities.
std::string MDictUrlName(const std::string& name);

// The name reduced to a single safe file name ('/' and '\' become '_'), or
// empty when it is empty, ".", holds a ".." component or a control byte.
std::string MDictSafeFileName(const std::string& name);

// Writes the bytes to folder/name through a temporary name in the same
// folder and a rename, creating the folder when needed. name must be a
// plain file name (MDictSafeFileName). 1 on success; 0 otherwise, with
// nothing left behind.
int MDictWriteFile(const std::filesystem::path& folder, const std::string& name, const uint8_t* p, size_t n);
