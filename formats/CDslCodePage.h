// CDslCodePage.h -- 8-bit DSL sources in a Windows code page: the code page
// a #SOURCE_CODE_PAGE value names, and its conversion to UTF-16 through
// glibc iconv.
// Owns one iconv descriptor; borrows nothing. Not shared between threads.
#pragma once
#include <string>
#include <string_view>

// The iconv name ("CP1251") of a #SOURCE_CODE_PAGE value ("Cyrillic"), or
// empty when the value names no code page known here.
std::string DslCodePageOf(std::u16string_view value);

class CDslCodePage
{
public:
    // szName: an iconv name such as "CP1251"; IsOpen() is 0 when iconv
    // does not know it.
    explicit CDslCodePage(const std::string& name);
    virtual ~CDslCodePage();
    CDslCodePage(const CDslCodePage&) = delete;
    CDslCodePage& operator=(const CDslCodePage&) = delete;

    int IsOpen() const { return m_cd != reinterpret_cast<void*>(-1) ? 1 : 0; }
    // bytes as UTF-16; a byte the code page lacks becomes U+FFFD.
    std::u16string Decode(std::string_view bytes);

private:
    void* m_cd;   // iconv_t, (iconv_t)-1 when not open
};
