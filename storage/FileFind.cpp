// FileFind.cpp -- case- and suffix-blind lookup of book file names.
// Only ASCII letters are folded: book names are ASCII, and folding other
// bytes of a UTF-8 name could match the wrong file.
#include "storage/FileFind.h"
#include "text/AsciiCase.h"

#include <system_error>

std::string StripCdromSuffix(std::string_view name)
{
    // The version suffix goes first because it can hide a dot: "HONMON.;1" becomes "HONMON." and
    // then "HONMON".
    if (name.size() >= 2 && name.substr(name.size() - 2) == ";1")
        name.remove_suffix(2);
    while (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    return std::string(name);
}

int SameBookName(std::string_view a, std::string_view b)
{
    std::string sa = StripCdromSuffix(a);
    std::string sb = StripCdromSuffix(b);
    // Names such as "." or ";1" strip to nothing; without the empty test they would match each
    // other.
    return !sa.empty() && EqualsNoCaseAscii(sa, sb) ? 1 : 0;
}

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name)
{
    std::error_code ec;
    if (name.empty())
        return {};
    std::filesystem::path exact = folder / std::string(name);
    if (std::filesystem::exists(exact, ec))
        return exact;
    // An empty folder cannot be iterated, so "." is scanned instead, while results are still built
    // on folder and stay relative.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec)
        return {};
    for (; it != end; it.increment(ec)) {
        if (ec)
            return {};
        std::string entry = it->path().filename().string();
        // Directory order is unspecified, so which of several matching entries wins is too.
        if (SameBookName(entry, name))
            return folder / entry;
    }
    return {};
}

std::filesystem::path ResolvePathNoCase(const std::filesystem::path& path)
{
    std::error_code ec;
    if (path.empty())
        return {};
    if (std::filesystem::exists(path, ec))
        return path;
    // Empty for a relative path, which makes the first lookup scan the current directory.
    std::filesystem::path cur = path.root_path();
    for (const std::filesystem::path& part : path.relative_path()) {
        std::string s = part.string();
        if (s.empty() || s == ".")
            continue;
        if (s == "..") {
            cur /= part;
            continue;
        }
        // There is no backtracking: once a directory is chosen for a component, a similarly named
        // sibling is not tried if a later component fails.
        std::filesystem::path next = FindFileNoCase(cur, s);
        if (next.empty())
            return {};
        cur = next;
    }
    return cur;
}

std::filesystem::path FindBookFile(const std::filesystem::path& folder, std::string_view relative)
{
    std::filesystem::path found = ResolvePathNoCase(folder / std::string(relative));
    if (!found.empty())
        return found;
    // Reached only when the plain name fails, so "HONMON" wins over "HONMON.ebz" when both exist.
    return ResolvePathNoCase(folder / (std::string(relative) + ".ebz"));
}
