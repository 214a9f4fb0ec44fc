// IconvOracle.cpp -- see IconvOracle.h.
#include "text/IconvOracle.h"

#include <bit>
#include <cstring>
#include <vector>

namespace qxtest {

namespace {
// The byte order is named outright because plain "UTF-16" lets iconv add or expect a byte order
// mark, and the results are copied straight into char16_t units.
const char* const kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// iconv_open takes the target encoding first and the source second.
CIconvOracle::CIconvOracle(const char* szEncoding, bool bToUtf16)
    : cd(bToUtf16 ? iconv_open(kUtf16, szEncoding) : iconv_open(szEncoding, kUtf16))
{
}

CIconvOracle::~CIconvOracle()
{
    if (IsOpen())
        iconv_close(cd);
}

std::optional<std::string> CIconvOracle::Run(const char* pIn, size_t nIn)
{
    if (!IsOpen())
        return std::nullopt;
    // Resets the descriptor, so that a conversion that failed earlier can't affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> out(nIn * 4 + 16);
    char* in = const_cast<char*>(pIn);
    char* o = out.data();
    size_t nInLeft = nIn, nOutLeft = out.size();
    // Input that stops inside a character also makes iconv return -1, so a lone lead byte gives
    // nullopt.
    if (iconv(cd, &in, &nInLeft, &o, &nOutLeft) == size_t(-1) || nInLeft != 0)
        return std::nullopt;
    // A call without input writes out whatever the converter still holds back.
    if (iconv(cd, nullptr, nullptr, &o, &nOutLeft) == size_t(-1))
        return std::nullopt;
    return std::string(out.data(), o);
}

std::optional<std::u16string> CIconvOracle::Decode(std::string_view bytes)
{
    std::optional<std::string> r = Run(bytes.data(), bytes.size());
    if (!r)
        return std::nullopt;
    std::u16string s(r->size() / sizeof(char16_t), u'\0');
    std::memcpy(s.data(), r->data(), s.size() * sizeof(char16_t));
    return s;
}

std::optional<std::string> CIconvOracle::Encode(std::u16string_view text)
{
    return Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

}  // namespace qxtest
