// CUserDslSource.cpp -- the DSL source and markup of a user dictionary.
// The header's file name field is "NAME" or "NAME:ENCODING"; the suffix is
// the text after the last ':' and is cut from the name. The DSL reader of
// formats/ finds the source (the file, else the same name with ".dz"),
// reads a card's bytes and converts its markup.
#include "reader/CUserDslSource.h"

#include "formats/DslText.h"

namespace fs = std::filesystem;

struct CUserDslSource::SOURCE
{
    CDSLSource source;
};

int CUserDslSource::Open(const fs::path& indexPath, std::u16string_view field,
                         const std::array<int64_t, 4>* pStamp)
{
    Close();
    auto p = std::make_unique<SOURCE>();
    if (!p->source.OpenForIndex(indexPath, field))
        return 0;
    std::array<int64_t, 4> now{};
    if (pStamp && (!DslSourceStamp(p->source.MainPath(), now) || now != *pStamp))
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

CUserDslSource::CUserDslSource() = default;

CUserDslSource::~CUserDslSource() = default;

void CUserDslSource::Close()
{
    m_pSource.reset();
    m_nEncoding = kUtf16;
}
