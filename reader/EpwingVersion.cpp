// EpwingVersion.cpp -- EpwingVersion: the compression version of an
// EPWING text file, from the record of its subbook in the book's CATALOGS.
// The file must be <root>/<subbook>/DATA/HONMON*; the subbook's record is
// the first whose directory name begins with the subbook folder's name
// (case ignored). The version is the record's character-code byte, replaced
// by 4 when the file's data kind is 0x11 and by 6 when it is 0x12. The data
// kind is the record's dataKind for the file named in extName1, extKind for
// the one in extName2, textKind for any other.
// The compressor asks for it before it opens a text file; it lives with the
// book reader because it reads the book's catalog.
#include "reader/EpwingVersion.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "reader/CCatalog.h"
#include "storage/FileFind.h"
#include "text/JCode.h"
#include "text/PathText.h"
#include "text/AsciiCase.h"

namespace {

constexpr uint8_t kKindVersion4 = 0x11;
constexpr uint8_t kKindVersion6 = 0x12;

// A catalog name field (NUL-terminated, blank-padded) without its blanks.
std::string FieldName(const char* p, size_t nMax)
{
    std::string s(p, strnlen(p, nMax));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The file name without a CD-ROM suffix and without ".ebz".
std::string PlainFileName(const std::filesystem::path& name)
{
    std::string s = StripCdromSuffix(name.native());
    if (s.size() > 4 && StartsWithNoCaseAscii(s.substr(s.size() - 4), ".EBZ"))
        s.resize(s.size() - 4);
    return s;
}

int VersionOf(const std::filesystem::path& path)
{
    const std::filesystem::path name = path.filename();
    const std::filesystem::path dataDir = path.parent_path();
    if (name.native().size() < 6 || !StartsWithNoCaseAscii(name.native(), "HONMON") ||
        !EqualsNoCaseAscii(dataDir.filename().native(), "DATA"))
        return 0;
    const std::filesystem::path subbookDir = dataDir.parent_path();
    // The folder name is matched against the catalog's Shift_JIS text.
    const std::u16string subbook = ToU16Path(subbookDir.filename());
    if (subbook.empty() || subbook.size() > 8)
        return 0;
    const std::filesystem::path root = subbookDir.parent_path();

    CCatalog catalog;
    if (catalog.ReadCatalog(root.empty() ? std::filesystem::path(".") : root, 1) <= 0)
        return 0;
    char sjis[2 * 8 + 1];
    _wcstombs(sjis, subbook.c_str(), int(subbook.size()));
    const std::string dir(sjis);
    if (dir.empty())
        return 0;
    const std::string file = PlainFileName(name);
    for (int i = 0; i < catalog.GetCount(); ++i) {
        const SUBBOOK_INFO* p = catalog.GetSubbook(i);
        if (!p || !StartsWithNoCaseAscii(FieldName(p->dirName, sizeof(p->dirName)), dir))
            continue;
        uint8_t nKind = p->textKind;
        if (SameBookName(file, FieldName(p->extName1, sizeof(p->extName1))))
            nKind = p->dataKind;
        else if (SameBookName(file, FieldName(p->extName2, sizeof(p->extName2))))
            nKind = p->extKind;
        if (nKind == kKindVersion4)
            return 4;
        if (nKind == kKindVersion6)
            return 6;
        return p->charCode;
    }
    return 0;
}

}  // namespace

int EpwingVersion(const std::filesystem::path& infname)
{
    try {
        return VersionOf(infname);
    } catch (const std::bad_alloc&) {
        return 0;     // no memory for the names and the catalog
    }
}
