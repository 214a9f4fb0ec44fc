// CDslCodePage.cpp -- Windows code pages of 8-bit DSL sources. The names
// are those the DSL format uses for #SOURCE_CODE_PAGE; conversion is glibc
// iconv to UTF-16LE, one byte at a time past a byte it cannot convert.
#include "formats/CDslCodePage.h"

#include <cerrno>
#include <iconv.h>

#include "text/AsciiCase.h"

namespace {

struct CODE_PAGE
{
    std::u16string_view value;   // lower case
    const char* szIconv;
};

constexpr CODE_PAGE kCodePages[] = {
    {u"latin", "CP1252"},   {u"cyrillic", "CP1251"}, {u"easterneuropean", "CP1250"},
    {u"greek", "CP1253"},   {u"turkish", "CP1254"},  {u"hebrew", "CP1255"},
    {u"arabic", "CP1256"},  {u"baltic", "CP1257"},   {u"vietnamese", "CP1258"},
};

}  // namespace

std::string DslCodePageOf(std::u16string_view value)
{
    std::u16string low(value);
    for (char16_t& c : low)
        c = ToLowerAscii(c);
    for (const CODE_PAGE& p : kCodePages)
        if (low == p.value)
            return p.szIconv;
    return "";
}

CDslCodePage::CDslCodePage(const std::string& name)
    : m_cd(reinterpret_cast<void*>(iconv_open("UTF-16LE", name.c_str())))
{
}

CDslCodePage::~CDslCodePage()
{
    if (IsOpen())
        iconv_close(static_cast<iconv_t>(m_cd));
}

std::u16string CDslCodePage::Decode(std::string_view bytes)
{
    std::u16string out;
    if (!IsOpen())
        return out;
    iconv_t cd = static_cast<iconv_t>(m_cd);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string wide(bytes.size() * 4 + 4, '\0');
    char* pIn = const_cast<char*>(bytes.data());
    size_t nIn = bytes.size();
    char* pOut = wide.data();
    size_t nOut = wide.size();
    while (nIn > 0) {
        if (iconv(cd, &pIn, &nIn, &pOut, &nOut) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte the code page lacks: U+FFFD, then go on after it.
        if (nOut < 2)
            break;
        *pOut++ = char(0xFD);
        *pOut++ = char(0xFF);
        nOut -= 2;
        ++pIn;
        --nIn;
    }
    const size_t nBytes = wide.size() - nOut;
    out.resize(nBytes / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(wide[2 * i]) | (uint8_t(wide[2 * i + 1]) << 8));
    return out;
}
