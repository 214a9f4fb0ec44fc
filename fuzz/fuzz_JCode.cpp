// fuzz_JCode.cpp -- every conversion of text/JCode.h, jclib and the code
// page 932 converter over arbitrary bytes, read both as 8-bit text and as
// UTF-16 units. Inputs are exact-size copies, so a read past the given
// length is an overflow. Traps when counting and writing disagree or when a
// conversion that must round-trip does not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/Cp932.h"
#include "text/JCode.h"
#include "text/jclib.h"

namespace {

void Check(bool b)
{
    if (!b)
        __builtin_trap();
}

void Bytes(const std::vector<char>& in)
{
    const char* p = in.data();
    int n = int(in.size());

    std::vector<char16_t> u(in.size() + 1);
    int nU = _mbstowcs(u.data(), p, n);
    Check(nU >= 0 && nU <= n && u[size_t(nU)] == 0);
    // Whatever _mbstowcs produces, _wcstombs writes back to the same text.
    std::vector<char> s(2 * size_t(nU) + 1);
    int nS = _wcstombs(s.data(), u.data(), nU);
    std::vector<char16_t> u2(size_t(nS) + 1);
    Check(_mbstowcs(u2.data(), s.data(), nS) == nU);
    Check(nU == 0 || std::memcmp(u.data(), u2.data(), size_t(nU) * 2) == 0);

    std::vector<char> j(in.size() + 1);
    SjisStrToJis(j.data(), p, n);
    JisStrToSjis(j.data(), p, n);

    std::vector<char16_t> w(in.size() + 1);
    int nCount = Utf8ToUtf16(p, n, nullptr);
    int nWritten = Utf8ToUtf16(p, n, w.data());
    Check(nWritten == -1 || nWritten == nCount);
    Check(nCount >= 0 && nCount <= n);

    for (auto fn : {GbkStrToUtf16, Big5StrToUtf16}) {
        int nNeed = fn(nullptr, p, n);
        Check(fn(w.data(), p, n) == nNeed && nNeed <= n && w[size_t(nNeed)] == 0);
    }
    IsUtf8Text(p, n);

    std::vector<char16_t> c(in.size() % 7 + 1);
    size_t nC = Cp932ToUtf16(c.data(), c.size(), p, in.size());
    Check(nC < c.size() && c[nC] == 0);

    for (size_t i = 0; i + 1 < in.size(); ++i) {
        char16_t unit;
        JisToUnicode(&unit, reinterpret_cast<const uint8_t*>(p + i), int(in.size() - i));
    }
}

void Terminated(std::vector<char> in)
{
    in.push_back(0);
    for (size_t i = 0; i + 1 < in.size(); ++i)
        SjisCharClass(in.data() + i);
    if (in.size() > 1) {
        uint16_t nCode = uint16_t(uint8_t(in[0]) << 8 | uint8_t(in[1]));
        jclib::StrChr(static_cast<const char*>(in.data()), nCode);
        jclib::StrChr(static_cast<const char*>(in.data()), uint16_t(uint8_t(in[0])));
    }
    // The first bytes up to a 0x01 are the delimiters, the rest the text.
    char* pSplit = static_cast<char*>(std::memchr(in.data(), 1, in.size()));
    if (pSplit == nullptr)
        return;
    *pSplit = 0;
    jclib jc;
    for (char* t = jc.StrTok(pSplit + 1, in.data()); t != nullptr; t = jc.StrTok(nullptr, in.data()))
        Check(t > pSplit && t < in.data() + in.size());
}

void Units(const uint8_t* data, size_t size)
{
    std::vector<char16_t> u(size / 2);
    if (!u.empty())
        std::memcpy(u.data(), data, u.size() * 2);
    int n = int(u.size());

    std::vector<char> s(2 * u.size() + 1);
    int nS = _wcstombs(s.data(), u.data(), n);
    Check(nS >= 0 && nS <= 2 * n && s[size_t(nS)] == 0);

    std::vector<char> b(3 * u.size() + 1);
    int nB = Utf16ToUtf8(u.data(), n, b.data());
    Check(nB == Utf16ToUtf8(u.data(), n, nullptr));
    // UTF-8 written here reads back as the units up to the first 0.
    int nUnits = 0;
    while (nUnits < n && u[size_t(nUnits)] != 0)
        ++nUnits;
    std::vector<char16_t> back(size_t(nB) + 1);
    Check(Utf8ToUtf16(b.data(), nB, back.data()) == nUnits);
    Check(nUnits == 0 || std::memcmp(back.data(), u.data(), size_t(nUnits) * 2) == 0);

    for (auto fn : {Utf16ToGbk, Utf16ToBig5}) {
        int nNeed = fn(nullptr, u.data(), n);
        Check(fn(s.data(), u.data(), n) == nNeed && nNeed <= 2 * n && s[size_t(nNeed)] == 0);
    }

    std::vector<char> c(size % 11 + 1);
    size_t nC = Utf16ToCp932(c.data(), c.size(), u.data(), u.size());
    Check(nC < c.size() && c[nC] == 0);

    for (char16_t unit : u) {
        uint8_t jis[2];
        if (UnicodeToJis(jis, unit, 2) == 2) {
            char16_t again = 0;
            Check(JisToUnicode(&again, jis, 2) == 2 && again == unit);
        }
        uint8_t single;
        UnicodeToSingleByte(&single, unit);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> in(data, data + size);
    Bytes(in);
    Terminated(in);
    Units(data, size);
    return 0;
}
