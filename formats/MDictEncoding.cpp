// MDictEncoding.cpp -- MDict text encodings through the engine's own
// converters (text/JCode.h).
#include "formats/MDictEncoding.h"

#include "formats/CMDictHeader.h"
#include "text/JCode.h"

namespace {

constexpr size_t kMaxQueryBytes = 255;   // of the UTF-8 query, for UTF-16 files

// Converts in two passes: the call with a null output only yields the byte count, which sizes the
// string that the second call fills.
std::string Utf16ToUtf8String(const char16_t* p, size_t n)
{
    std::string s(size_t(Utf16ToUtf8(p, int(n), nullptr)), '\0');
    Utf16ToUtf8(p, int(n), s.data());
    return s;
}

// Sizes the result by a first call without output; a count of zero or below, or a negative result
// from the second call, gives an empty string.
std::u16string Utf8ToUtf16String(const std::string& s)
{
    const int n = Utf8ToUtf16(s.data(), int(s.size()), nullptr);
    std::u16string u(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0 && Utf8ToUtf16(s.data(), int(s.size()), u.data()) < 0)
        u.clear();
    return u;
}

}  // namespace

void MDictTextToUtf8(int nEncoding, const uint8_t* p, size_t n, std::string* pOut)
{
    pOut->clear();
    switch (nEncoding) {
    case kMDictEncUtf16: {
        // Halving drops an odd last byte: 5 bytes give 2 units.
        std::u16string u(n / 2, u'\0');
        // Units are built byte by byte, low byte first, so neither the alignment of p nor the
        // host's byte order matters: 41 30 becomes 0x3041.
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        *pOut = Utf16ToUtf8String(u.data(), u.size());
        return;
    }
    case kMDictEncGbk:
    case kMDictEncBig5: {
        const std::string in(reinterpret_cast<const char*>(p), n);
        std::u16string u(n + 1, u'\0');
        const int nUnits = nEncoding == kMDictEncGbk ? GbkStrToUtf16(u.data(), in.c_str(), int(n))
                                                     : Big5StrToUtf16(u.data(), in.c_str(), int(n));
        *pOut = Utf16ToUtf8String(u.data(), size_t(nUnits));
        return;
    }
    // UTF-8, like any encoding value not handled above, is copied byte for byte without
    // validation.
    default:
        pOut->assign(reinterpret_cast<const char*>(p), n);
    }
}

std::string MDictQueryToFile(int nEncoding, const std::string& query)
{
    switch (nEncoding) {
    case kMDictEncUtf16: {
        std::string out;
        for (char16_t c : Utf8ToUtf16String(query.substr(0, kMaxQueryBytes))) {
            // Low byte first, the order in which MDictCompareKey reads UTF-16 units.
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    }
    case kMDictEncGbk:
    case kMDictEncBig5: {
        const std::u16string u = Utf8ToUtf16String(query);
        const bool bGbk = nEncoding == kMDictEncGbk;
        const int n = bGbk ? Utf16ToGbk(nullptr, u.c_str(), int(u.size())) : Utf16ToBig5(nullptr, u.c_str(), int(u.size()));
        std::string s(size_t(n) + 1, '\0');
        if (bGbk)
            Utf16ToGbk(s.data(), u.c_str(), int(u.size()));
        else
            Utf16ToBig5(s.data(), u.c_str(), int(u.size()));
        // Drops the spare byte allocated above; left in, it would be compared with the keys as one
        // more unit.
        s.resize(size_t(n));
        return s;
    }
    default:
        return query;
    }
}
