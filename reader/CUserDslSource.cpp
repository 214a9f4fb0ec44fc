// CUserDslSource.cpp -- finding and reading the DSL source of a DSL index.
// The header's file name field is "NAME" or "NAME:ENCODING"; the suffix is
// the text after the last ':' and is cut from the name.
#include "reader/CUserDslSource.h"

#include <system_error>

#include "text/PathText.h"

namespace fs = std::filesystem;

int CUserDslSource::Open(const fs::path& folder, std::u16string_view field)
{
    Close();
    std::u16string name(field);
    int nEncoding = kUtf16;
    const size_t nColon = name.rfind(u':');
    if (nColon != std::u16string::npos) {
        const std::u16string suffix = name.substr(nColon + 1);
        nEncoding = suffix == u"utf-16" ? kUtf16 : suffix == u"utf-8" ? kUtf8 : kCp932;
        name.resize(nColon);
    }
    const fs::path base = ToFsPath(name).filename();
    if (base.empty() || base == "." || base == "..")
        return 0;
    std::error_code ec;
    fs::path path = folder / base;
    bool bDictzip = false;
    if (!fs::is_regular_file(path, ec)) {
        path += ".dz";
        bDictzip = true;
        if (!fs::is_regular_file(path, ec))
            return 0;
    }
    m_path = path;
    m_nEncoding = nEncoding;
    m_bDictzip = bDictzip;
    return 1;
}

void CUserDslSource::Close()
{
    m_path.clear();
    m_nEncoding = kUtf16;
    m_bDictzip = false;
}

std::u16string CUserDslSource::ReadCard(uint64_t, uint64_t)
{
    return std::u16string();  // not yet implemented: DSL source reader
}
