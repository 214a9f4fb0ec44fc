// CUserDslSource.cpp -- the DSL source and markup of a user dictionary.
// The header's file name field is "NAME" or "NAME:ENCODING"; the suffix is
// the text after the last ':' and is cut from the name. With the DSL reader
// of formats/ in the tree the work is done there; without it the source is
// only looked for, so that a DSL index whose source is missing still fails
// to open.
#include "reader/CUserDslSource.h"

#include <system_error>

#if __has_include("formats/DslText.h")
#include "formats/DslText.h"
#define QX_DSL_TEXT 1
#endif
#include "text/PathText.h"

namespace fs = std::filesystem;

#ifdef QX_DSL_TEXT

struct CUserDslSource::SOURCE
{
    CDSLSource source;
};

int CUserDslSource::Open(const fs::path& indexPath, std::u16string_view field)
{
    Close();
    auto p = std::make_unique<SOURCE>();
    if (!p->source.OpenForIndex(indexPath, field))
        return 0;
    m_nEncoding = p->source.Encoding();
    m_pSource = std::move(p);
    return 1;
}

int CUserDslSource::ReadMeaning(std::u16string_view meaning, std::u16string& out)
{
    out.clear();
    return m_pSource ? m_pSource->source.ReadMeaning(meaning, out) : 0;
}

void CUserDslSource::AppendDsl(std::u16string& out, std::u16string_view card)
{
    out += DslToTaggedText(card);
}

#else

struct CUserDslSource::SOURCE
{
    fs::path path;
};

int CUserDslSource::Open(const fs::path& indexPath, std::u16string_view field)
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
    const fs::path base = ToFsPath(name);
    if (base.empty() || base.has_parent_path() || base == "." || base == "..")
        return 0;
    std::error_code ec;
    fs::path path = indexPath.parent_path() / base;
    if (!fs::is_regular_file(path, ec)) {
        path += ".dz";
        if (!fs::is_regular_file(path, ec))
            return 0;
    }
    m_pSource = std::make_unique<SOURCE>();
    m_pSource->path = path;
    m_nEncoding = nEncoding;
    return 1;
}

int CUserDslSource::ReadMeaning(std::u16string_view, std::u16string& out)
{
    out.clear();
    return 0;   // not yet implemented: DSL source reader
}

void CUserDslSource::AppendDsl(std::u16string&, std::u16string_view)
{
    // not yet implemented: DSL markup conversion
}

#endif

CUserDslSource::CUserDslSource() = default;

CUserDslSource::~CUserDslSource() = default;

void CUserDslSource::Close()
{
    m_pSource.reset();
    m_nEncoding = kUtf16;
}
