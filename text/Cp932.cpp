// Cp932.cpp -- code page 932 through glibc iconv.
// Each thread keeps its own pair of conversion descriptors (an iconv_t must
// not be used by two threads at once); they are opened at first use and
// closed when the thread ends. Conversions reset the state before starting.
// An input sequence iconv rejects is stepped over: one byte of 8-bit input or
// one unit of UTF-16 input. An incomplete sequence at the end of the input is
// dropped. Output that does not fit ends the conversion; iconv never writes
// part of a character.
#include "text/Cp932.h"

#include <bit>
#include <cerrno>
#include <iconv.h>

namespace {

const char* const kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class CIconvPair
{
public:
    CIconvPair()
        : toUtf16(iconv_open(kUtf16Native, "CP932")), fromUtf16(iconv_open("CP932", kUtf16Native))
    {
    }
    virtual ~CIconvPair()
    {
        if (toUtf16 != kInvalid)
            iconv_close(toUtf16);
        if (fromUtf16 != kInvalid)
            iconv_close(fromUtf16);
    }
    CIconvPair(const CIconvPair&) = delete;
    CIconvPair& operator=(const CIconvPair&) = delete;

    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    iconv_t toUtf16;
    iconv_t fromUtf16;
};

CIconvPair& Converters()
{
    thread_local CIconvPair pair;
    return pair;
}

// Runs cd over nInBytes of pIn into nOutBytes of pOut; returns the bytes
// written. nSkip is the size of one source unit, stepped over on EILSEQ.
size_t Run(iconv_t cd, const char* pIn, size_t nInBytes, char* pOut, size_t nOutBytes, size_t nSkip)
{
    if (cd == CIconvPair::kInvalid)
        return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(pIn);
    char* out = pOut;
    size_t nInLeft = nInBytes, nOutLeft = nOutBytes;
    while (nInLeft > 0) {
        if (iconv(cd, &in, &nInLeft, &out, &nOutLeft) != size_t(-1))
            break;
        if (errno != EILSEQ || nInLeft < nSkip)
            break;
        in += nSkip;
        nInLeft -= nSkip;
    }
    return nOutBytes - nOutLeft;
}

template <typename T>
size_t LengthToZero(const T* p, size_t n)
{
    size_t i = 0;
    while (i < n && p[i] != 0)
        ++i;
    return i;
}

// ASCII is the same in code page 932 and UTF-16 (the converter maps 0x5C
// and 0x7E to themselves): such text, the common case of file names and
// titles, is copied without starting a converter. Returns false, writing
// nothing, when the text holds anything else.
template <typename TIn, typename TOut>
bool CopyAscii(const TIn* pIn, size_t nIn, TOut* pOut, size_t nCap, size_t* pnWritten)
{
    for (size_t i = 0; i < nIn; ++i)
        if (uint32_t(pIn[i]) >= 0x80)
            return false;
    const size_t n = nIn < nCap - 1 ? nIn : nCap - 1;
    for (size_t i = 0; i < n; ++i)
        pOut[i] = TOut(pIn[i]);
    *pnWritten = n;
    return true;
}

}  // namespace

size_t Cp932ToUtf16(char16_t* pOut, size_t nCap, const char* pIn, size_t nIn)
{
    if (pOut == nullptr || nCap == 0)
        return 0;
    size_t nWritten = 0;
    if (pIn != nullptr) {
        const size_t nLen = LengthToZero(pIn, nIn);
        if (!CopyAscii(reinterpret_cast<const unsigned char*>(pIn), nLen, pOut, nCap, &nWritten)) {
            size_t nBytes = Run(Converters().toUtf16, pIn, nLen, reinterpret_cast<char*>(pOut),
                                (nCap - 1) * sizeof(char16_t), 1);
            nWritten = nBytes / sizeof(char16_t);
        }
    }
    pOut[nWritten] = 0;
    return nWritten;
}

size_t Utf16ToCp932(char* pOut, size_t nCap, const char16_t* pIn, size_t nIn)
{
    if (pOut == nullptr || nCap == 0)
        return 0;
    size_t nWritten = 0;
    if (pIn != nullptr) {
        const size_t nLen = LengthToZero(pIn, nIn);
        if (!CopyAscii(pIn, nLen, pOut, nCap, &nWritten))
            nWritten = Run(Converters().fromUtf16, reinterpret_cast<const char*>(pIn), nLen * sizeof(char16_t),
                           pOut, nCap - 1, sizeof(char16_t));
    }
    pOut[nWritten] = 0;
    return nWritten;
}

std::u16string Cp932ToU16String(std::string_view s)
{
    // Every code page 932 character is one UTF-16 unit, so s.size() + 1 is room enough.
    std::u16string out(s.size() + 1, u'\0');
    out.resize(Cp932ToUtf16(out.data(), out.size(), s.data(), s.size()));
    return out;
}

std::string U16ToCp932String(std::u16string_view s)
{
    std::string out(s.size() * 2 + 1, '\0');
    out.resize(Utf16ToCp932(out.data(), out.size(), s.data(), s.size()));
    return out;
}
